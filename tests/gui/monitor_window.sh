#!/usr/bin/env bash
# The MIDI monitor window under Xvfb, first without and then with a window
# manager: the system window is on screen (mapped) exactly when the stored
# "ShowMidiMonitor" says so, and under the window manager its close button
# hides it, which the program then stores.
#   monitor_window.sh <program> <screenshot folder>
set -u
app=${1:?program}; name=monitor_window
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"

source "$(dirname "$0")/lib/window_manager.bash"

# A fresh home whose settings show the monitor (1) or not (0).
home_showing() {
    fresh_home
    mkdir -p "$home/.Lumenstation"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="ShowMidiMonitor" val="%s"/>\n</PROPERTIES>\n' \
        "$1" > "$home/.Lumenstation/Lumenstation.settings"
}

# The map state of the monitor's system window: IsViewable, IsUnMapped, or
# none when there is no such window.
monitor_state() {
    local id
    id=$(search_windows --name '^Midi Monitor$' | head -1)
    [ -n "$id" ] || { echo none; return; }
    xwininfo -id "$id" 2>/dev/null | awk '/Map State/ { print $3 }'
}

# wait_state <state> <what>: waits up to 10 s for the monitor's window to be in that state.
wait_state() {
    local state
    for _ in $(seq 1 20); do
        state=$(monitor_state)
        [ "$state" = "$1" ] && return 0
        sleep 0.5
    done
    fail "$2 (map state $state)"
}

stored_show() {
    grep -o 'name="ShowMidiMonitor" val="[^"]*"' "$home/.Lumenstation/Lumenstation.settings" | sed 's/.*val="\(.*\)"/\1/'
}

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager

    # Stored hidden: the window exists but is never mapped, not even for a moment later.
    # The program makes it after the main window, which a busy machine can put seconds later.
    home_showing 0
    launch Halvo
    for _ in $(seq 1 20); do
        [ "$(monitor_state)" != none ] && break
        sleep 0.5
    done
    sleep 1.5
    state=$(monitor_state)
    [ "$state" = IsUnMapped ] || fail "($wm) monitor stored hidden is $state at start"
    [ -z "$(search_windows --onlyvisible --name '^Midi Monitor$')" ] \
        || fail "($wm) a visible monitor window was found"
    finish_app
    [ "$(stored_show)" = 0 ] || fail "($wm) hidden monitor stored as shown"

    # Stored shown: mapped.
    home_showing 1
    launch Halvo
    wait_state IsViewable "($wm) monitor stored shown is not on screen"

    if [ "$wm" = openbox ]; then
        # The title bar's close button, through the window manager: the window
        # goes off screen and the program knows it.
        monitor=$(search_windows --name '^Midi Monitor$' | head -1)
        wmctrl -i -c "$monitor"
        wait_state IsUnMapped "($wm) the close button did not hide the monitor"
        finish_app
        [ "$(stored_show)" = 0 ] || fail "($wm) monitor closed but stored as shown"
    else
        finish_app
        [ "$(stored_show)" = 1 ] || fail "($wm) shown monitor stored as hidden"
    fi
    echo "$name: ($wm) ok"
done
echo "$name: ok"
