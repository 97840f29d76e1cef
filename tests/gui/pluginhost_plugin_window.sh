#!/usr/bin/env bash
# A plug-in window of the running program's plug-in host: with the demo chain
# as its graph and the host page open, a double click on the Gain PlugIn's box
# opens the plug-in's editor window. Takes a screenshot of that window and
# checks that it shows the editor's gain slider (its orange thumb).
#   pluginhost_plugin_window.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=pluginhost_plugin_window
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/pluginhost.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

open_plugin_host
xdotool mousemove --window "$win" "$gain_node_x" "$gain_node_y" click --repeat 2 --delay 80 1 || fail "no double click"
find_window '^Gain PlugIn$' "plug-in window"
slider_shown() {
    local thumb
    echo "$name: plug-in window $(identify -format '%wx%h' "$1")"
    thumb=$(convert "$1" -crop +0+30 +repage png:- | wire_pixels png:- '#ffb608')
    echo "$name: slider thumb pixels $thumb"
    [ "$thumb" -gt 30 ]
}
capture_until "$found" "$shots/pluginhost_plugin_window.png" "the plug-in window shows no slider" slider_shown
finish_app
echo "$name: ok"
