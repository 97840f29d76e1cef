#!/usr/bin/env bash
# The MIDI monitor opened from the View menu comes up in front of the main
# window, on a bare X server and under a window manager: the real stacking
# order of the X server (or the manager's _NET_CLIENT_LIST_STACKING) puts the
# monitor above the main window, each time it is opened again after the main
# window was raised over it. A monitor stored as shown, at a place over the main
# window, is in front of the main window after a start.
#   monitor_front.sh <program> <screenshot folder>
set -u
app=${1:?program}; name=monitor_front
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"

source "$(dirname "$0")/lib/window_manager.bash"

hex() { printf '0x%x' "$1"; }

# The top-level windows, lowest first: the manager's list of its clients where
# one runs, otherwise the root window's children in the server's order.
stacking() {
    if [ -n "$wm_pid" ]; then
        xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g'
    else
        xwininfo -root -children | awk '/^ +0x/ { print $1 }' | tac   # it lists the top one first
    fi
}

# above <upper> <lower>: the first window lies above the second.
# wait_above <upper> <lower>: waits up to 10 s for that order, which a window manager
# publishes some time after it has restacked the windows.
above() {
    local order upper lower i=0 iu=-1 il=-1
    order=$(stacking); upper=$(hex "$1"); lower=$(hex "$2")
    for w in $order; do
        [ "$w" = "$upper" ] && iu=$i
        [ "$w" = "$lower" ] && il=$i
        i=$((i + 1))
    done
    [ $iu -ge 0 ] && [ $il -ge 0 ] && [ $iu -gt $il ]
}

wait_above() {
    for _ in $(seq 1 20); do
        above "$1" "$2" && return 0
        sleep 0.5
    done
    return 1
}

map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State/ { print $3 }'; }

wait_state() { # wait_state <window> <state>
    for _ in $(seq 1 20); do
        [ "$(map_state "$1")" = "$2" ] && return 0
        sleep 0.5
    done
    return 1
}

raise_main() {
    if [ -n "$wm_pid" ]; then wmctrl -i -a "$win"; else xdotool windowraise "$win"; fi
    sleep 1
}

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager

    # Stored as shown over the main window: once both show, the monitor is in front.
    monitor_settings 1 300 150
    launch Tarvik
    monitor=$(search_windows --name '^Midi Monitor$' | head -1)
    [ -n "$monitor" ] || fail "($wm) no monitor window"
    wait_state "$monitor" IsViewable || fail "($wm) the monitor stored as shown is not on screen after a start"
    # Their order is judged once both are on screen in their frames, after the manager's restacking.
    wait_placed "$win" "($wm) the main window"
    wait_placed "$monitor" "($wm) the monitor"
    wait_above "$monitor" "$win" || fail "($wm) the monitor stored as shown is behind the main window after a start: $(stacking)"
    echo "$name: ($wm) monitor stored as shown: above the main window after a start"
    finish_app

    # A fresh home: the monitor is stored hidden, at 50, 50 under the main window.
    fresh_home
    launch Tarvik
    place_window
    # Connecting reads the settings under a modal progress window, which takes
    # the clicks until it has gone.
    wait_synced "f0 00 20 32 01 4f 2a f7"
    monitor=$(search_windows --name '^Midi Monitor$' | head -1)
    [ -n "$monitor" ] || fail "($wm) no monitor window"
    [ "$(map_state "$monitor")" = IsUnMapped ] || fail "($wm) the monitor shows before it is opened"

    for round in 1 2; do
        view_midi_monitor
        wait_state "$monitor" IsViewable || fail "($wm) View > Midi Monitor did not show the monitor (round $round)"
        wait_placed "$monitor" "($wm) the monitor (round $round)"
        wait_above "$monitor" "$win" || fail "($wm) the opened monitor is behind the main window (round $round): $(stacking)"
        echo "$name: ($wm) round $round: monitor above the main window"

        # The main window comes back over it and the monitor is closed from the menu;
        # the next opening must bring it up in front again.
        raise_main
        wait_above "$win" "$monitor" || fail "($wm) the main window could not be raised: $(stacking)"
        view_midi_monitor
        wait_state "$monitor" IsUnMapped || fail "($wm) View > Midi Monitor did not hide the monitor (round $round)"
    done

    finish_app
    echo "$name: ($wm) ok"
done
echo "$name: ok"
