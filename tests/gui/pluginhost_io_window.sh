#!/usr/bin/env bash
# The I/O configuration window of the running program's plug-in host: with the
# demo chain as its graph and the host page open, the Gain PlugIn's node menu
# (right click) offers "Configure Audio I/O", which opens the window. Takes a
# screenshot of it and checks that both its input and its output section show
# their selected bus button.
#   pluginhost_io_window.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=pluginhost_io_window
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/pluginhost.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

open_plugin_host
xdotool mousemove --window "$win" "$gain_node_x" "$gain_node_y" click 3 || fail "no right click"
wait_other_window "node menu"
# "Configure Audio I/O" is the menu's eighth item.
xdotool key --delay 100 Down Down Down Down Down Down Down Down Return || fail "no menu keys"
find_window '^Gain PlugIn$' "I/O window"
# The selected bus buttons: one in the upper (input) half, one in the lower.
sections_shown() {
    local half upper lower
    half=$(( $(identify -format '%h' "$1") / 2 ))
    upper=$(wire_pixels "$1" '#1ad0ff'); lower=$(convert "$1" -crop "x$half+0+$half" +repage png:- | wire_pixels png:- '#1ad0ff')
    echo "$name: selected bus button pixels $upper in all, $lower in the lower half"
    [ "$lower" -gt 500 ] && [ $((upper - lower)) -gt 500 ]
}
capture_until "$found" "$shots/pluginhost_io_window.png" "the I/O window's sections are not on screen" sections_shown
finish_app
echo "$name: ok"
