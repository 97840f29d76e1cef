#!/usr/bin/env bash
# The MIDI monitor window comes back where it was, on a bare X server and under
# a window manager: with a monitor stored shown at 600,300 and never moved, the
# program is started, quits by itself and is started again twice. At each start
# the monitor's content is at one place on the screen, and at each quit the
# stored place is the one that was there before.
#   monitor_restore_place.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=monitor_restore_place
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

stored_x=600; stored_y=300

stored() {
    grep -o "name=\"$1\" val=\"[^\"]*\"" "$home/.Lumenstation/Lumenstation.settings" | sed 's/.*val="\(.*\)"/\1/'
}

# The monitor's content on the screen once it is shown: sets place to "x,y" of its
# top-left corner.
monitor_place() {
    local id="" state="" last=""
    for _ in $(seq 1 20); do
        id=$(timeout 5 xdotool search --name '^Midi Monitor$' 2>/dev/null | head -1)
        state=$([ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | awk '/Map State/ { print $3 }')
        [ "$state" = IsViewable ] && break
        sleep 0.5
    done
    [ "$state" = IsViewable ] || fail "($wm) the monitor stored shown is not on screen"
    # A window manager frames the window after it is mapped: the place is taken once
    # the frame is told (under one) and the place has held still for a moment.
    for _ in $(seq 1 20); do
        [ "$wm" = none ] || xprop -id "$id" _NET_FRAME_EXTENTS | grep -q = || { sleep 0.5; continue; }
        place=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }')
        [ "$place" = "$last" ] && return 0
        last=$place; sleep 0.5
    done
    fail "($wm) the monitor's place never held still"
}

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager

    fresh_home
    mkdir -p "$home/.Lumenstation"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="ShowMidiMonitor" val="1"/>\n  <VALUE name="MidiMonitor_X" val="%s"/>\n  <VALUE name="MidiMonitor_Y" val="%s"/>\n  <VALUE name="MidiMonitor_WIDTH" val="500"/>\n  <VALUE name="MidiMonitor_HEIGHT" val="300"/>\n</PROPERTIES>\n' \
        "$stored_x" "$stored_y" > "$home/.Lumenstation/Lumenstation.settings"

    first=""
    for start in 1 2 3; do
        launch Halvo 10000
        monitor_place
        [ "$start" = 1 ] && capture root "$shots/monitor_restore_place_$wm.png" "screen capture"
        finish_app
        echo "$name: ($wm) start $start: monitor at $place, stored $(stored MidiMonitor_X),$(stored MidiMonitor_Y)"
        [ -n "$first" ] || first=$place
        [ "$place" = "$first" ] || fail "($wm) start $start: the monitor moved from $first to $place"
        [ "$(stored MidiMonitor_X),$(stored MidiMonitor_Y)" = "$stored_x,$stored_y" ] \
            || fail "($wm) start $start: a monitor not moved was stored at another place"
        [ "$(stored MidiMonitor_WIDTH)x$(stored MidiMonitor_HEIGHT)" = 500x300 ] \
            || fail "($wm) start $start: a monitor not resized was stored at another size"
    done
    echo "$name: ($wm) ok"
done
echo "$name: ok"
