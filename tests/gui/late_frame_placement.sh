#!/usr/bin/env bash
# Windows keep the place the program gives them however late a window manager frames them.
# Under a manager that frames every window five seconds after it is mapped, and puts the frame
# at the screen's top-left corner whatever place the window asked for (as a busy manager that
# placed it by its own rule would):
#  - the emulated Fennick's Restore confirmation box, opened twice with one click each, ends
#    centred on the main window;
#  - the MIDI monitor, stored hidden at 300,150 and shown twice from View > Midi Monitor (and
#    hidden again from the menu), ends with its frame at 300,150.
#   late_frame_placement.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=late_frame_placement
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"
wm=late

manager=${LUMEN_TEST_WINDOW_MANAGER:?the test window manager (LUMEN_TEST_WINDOW_MANAGER)}
"$manager" > "$wm_home/manager.out" 2>&1 &
wm_pid=$!
for _ in $(seq 1 40); do grep -q ready "$wm_home/manager.out" && break; sleep 0.5; done
grep -q ready "$wm_home/manager.out" || { cat "$wm_home/manager.out"; fail "the window manager did not start"; }

# wait_at <window> <what> <test command...>: waits (a minute at most) until the manager has framed
# the window and the test, given the window's content geometry "x y w h", holds; then it must
# still hold a second later.
wait_at() {
    local window=$1 what=$2 geometry; shift 2
    for _ in $(seq 1 120); do
        if xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; then
            geometry=$(window_geometry "$window")
            # shellcheck disable=SC2086
            if "$@" $geometry; then
                sleep 1; geometry=$(window_geometry "$window")
                "$@" $geometry && { echo "$name: $what at $geometry"; return 0; }
                fail "$what left its place: now $geometry"
            fi
        fi
        sleep 0.5
    done
    capture root "$shots/late_frame_placement_fail.png" "screen capture"
    fail "$what is not where the program put it once framed: $(window_geometry "$window")"
}

monitor_settings 0 300 150
launch Fennick
# A window is moved by its user once the manager has framed it.
framed() { true; }
wait_at "$win" "the main window, framed" framed
place_window
main_placed() { [ "$1" -eq 2 ] && [ "$2" -eq 22 ]; }   # its frame moved to 0,0
wait_at "$win" "the main window" main_placed
wait_synced "f0 00 20 32 00 01 42 00 74 20 01 f7"
sleep 1
read -r mx my mw mh < <(window_geometry "$win")

centred_on_main() { centred_on "$1" "$2" "$3" "$4" $((mx + mw / 2)) $((my + mh / 2)); }
for opening in 1 2; do
    click_once_for_window 1136 155 '^Restore$' "confirmation box ($opening)"; box=$found
    wait_at "$box" "the confirmation box ($opening)" centred_on_main
    xdotool key --window "$box" Escape 2>/dev/null || true
    wait_gone '^Restore$' "confirmation box ($opening)"
done

# The frame's top-left corner at 300,150: the content inside it by the frame's borders.
monitor_at_stored() { [ "$1" -eq 302 ] && [ "$2" -eq 172 ]; }
for showing in 1 2; do
    view_midi_monitor
    wait_visible '^Midi Monitor$' 40 || fail "no monitor after View > Midi Monitor ($showing)"
    wait_at "$found" "the monitor ($showing)" monitor_at_stored
    view_midi_monitor
    wait_gone '^Midi Monitor$' "monitor ($showing)"
done

finish_app
echo "$name: ok"
