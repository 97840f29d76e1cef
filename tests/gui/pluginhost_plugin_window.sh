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
sleep 1
capture "$found" "$shots/pluginhost_plugin_window.png" "plug-in window"
finish_app

size=$(identify -format '%wx%h' "$shots/pluginhost_plugin_window.png")
echo "$name: plug-in window $size"
thumb=$(convert "$shots/pluginhost_plugin_window.png" -crop +0+30 +repage png:- | wire_pixels png:- '#ffb608')
echo "$name: slider thumb pixels $thumb"
[ "$thumb" -gt 30 ] || fail "the plug-in window shows no slider"
echo "$name: ok"
