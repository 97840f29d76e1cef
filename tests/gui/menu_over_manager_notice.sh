#!/usr/bin/env bash
# A menu opened by a click in the main window stays open when the window manager, focusing and
# raising the window (already in front) for that click, tells it afterwards that it kept its place
# and size (a synthetic ConfigureNotify): on a busy machine that notice comes after the program has
# opened the menu.
# A notice of a new place (the window moved, as by its title bar) still closes the menu. Under
# the test window manager, with the emulated Tarvik:
#   notice the View menu is opened, the manager sends its notice of the click, then Down and
#          Return choose the menu's first entry: the MIDI monitor comes up
#   move   the View menu is opened and the main window moved by hand to 40,30: the menu closes
#   menu_over_manager_notice.sh <program> <screenshot folder>
set -u
app=${1:?program}; name=menu_over_manager_notice
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
source "$(dirname "$0")/lib/window_manager.bash"

# open_view_menu: the program placed and its read done, then View's menu on screen; others holds
# the number of other windows visible before the menu.
open_view_menu() {
    others=$(visible_others | grep -c .)
    open_menu 150 "View menu"
}

# by_hand <property> <value> <what the manager prints>: a step the user takes through the manager.
by_hand() {
    xprop -root -f "$1" 8s -set "$1" "$2"
    for _ in $(seq 1 120); do
        grep -qx "$3" "$wm_home/manager.out" && return 0
        sleep 0.5
    done
    fail "the window manager did not report \"$3\""
}

start_test_manager LUMEN_TEST_WM_DELAY_MS=0
fresh_home
start_app Tarvik
wait_synced "f0 00 20 32 01 4f 2a f7"

open_view_menu
by_hand LUMEN_TEST_WM_NOTICE "$win" "noticed $((win))"
# The keys come after the notice, and the program takes its events in order.
press_keys Down Return
wait_visible '^Midi Monitor$' 40 \
    || fail "notice: the View menu closed at the manager's notice: its first entry showed no monitor"
echo "$name: notice: the menu stayed open over the notice and its first entry showed the monitor"
view_midi_monitor
wait_gone '^Midi Monitor$' monitor

open_view_menu
xprop -root -f LUMEN_TEST_WM_MOVE 8s -set LUMEN_TEST_WM_MOVE "$win 40 30"
for _ in $(seq 1 120); do
    [ "$(visible_others | grep -c .)" -le "$others" ] && break
    sleep 0.5
done
[ "$(visible_others | grep -c .)" -le "$others" ] || fail "move: the View menu stayed open over a move of the window"
echo "$name: move: the menu closed as the window moved"

finish_app
stop_test_manager
echo "$name: ok"
