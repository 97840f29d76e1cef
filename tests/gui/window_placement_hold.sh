#!/usr/bin/env bash
# The program corrects only a window manager's own placement of a window it has just shown, and
# never moves back a window that anything else moved. Under the test window manager, the main
# window, the MIDI monitor (stored hidden at 300,150 and shown from View > Midi Monitor), the
# emulated Fennick's Restore confirmation box (centred on the main window) and the file chooser of
# File > Load (centred on the main window) are checked for where they end, as the X server shows
# them:
#   late       frames each window 3 s late at the screen's corner: the corner is corrected (the
#              monitor and the box, shown twice each, and the chooser; the main window, moved by
#              its user to 30,10 before it was framed, goes there: the manager frames it only
#              once the script has moved it and tells it to, on any machine, and the script moves
#              it once the manager says it holds its framing, after the program's first placement)
#   hand       frames the main window when the script tells it to, while the program is stopped,
#              and the user moves it by hand to 500,300 (its frame reaching past the screen's right
#              edge) before the program has taken in the framing: kept there, not taken back into
#              the screen
#   refuse     refuses clients' moves until a window is moved by hand: framed at the corner, the
#              program's move refused, then moved by hand to 500,300: kept there
#   move       frames each window at once and moves it at once to 60,40, as a user's move made
#              before the program could take in the framing: kept there
#   no_extents frames each window at once at the corner and never tells the frame's size: the
#              window stays where the manager put it (the main window, the box and the monitor)
#   window_placement_hold.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=window_placement_hold
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"
source "$(dirname "$0")/lib/window_manager.bash"

framed() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state'; }

# framed_at <window> <what> <test command...>: waits (a minute at most) until the manager has
# framed the window and the test, given the window's content geometry "x y w h", holds; then it
# must still hold a second later.
framed_at() {
    local window=$1 what=$2 geometry; shift 2
    for _ in $(seq 1 120); do
        if framed "$window"; then
            geometry=$(window_geometry "$window")
            # shellcheck disable=SC2086
            if "$@" $geometry; then
                sleep 1; geometry=$(window_geometry "$window")
                "$@" $geometry && { echo "$name: $mode: $what at $geometry"; return 0; }
                fail "$mode: $what left its place: now $geometry"
            fi
        fi
        sleep 0.5
    done
    capture root "$shots/${name}_$mode.png" "screen capture"
    fail "$mode: $what is not where it belongs once framed: $(window_geometry "$window")"
}

# frame_at <x> <y> x y w h: the frame's top-left corner is there, the content inside it by the
# frame's borders (2 pixels at the left and 22 at the top, none for a window framed before it
# asked for no decorations).
frame_at() { { [ "$3" -eq "$1" ] && [ "$4" -eq "$2" ]; } || { [ "$3" -eq $(($1 + 2)) ] && [ "$4" -eq $(($2 + 22)) ]; }; }

# sized <width> <height> x y w h: the window's content is that size.
sized() { [ "$5" -eq "$1" ] && [ "$6" -eq "$2" ]; }

# The manager refused the program's move of the window, and then the user moves it by hand.
refused_then_moved_by_hand() {
    for _ in $(seq 1 60); do
        grep -qx "refused $(( $1 ))" "$wm_home/manager.out" && break
        sleep 0.5
    done
    grep -qx "refused $(( $1 ))" "$wm_home/manager.out" || fail "$mode: no move of the $2 asked for"
    xprop -root -f LUMEN_TEST_WM_MOVE 8s -set LUMEN_TEST_WM_MOVE "$1 500 300"
}

# start_program: the program with the monitor stored hidden at 300,150 and the Fennick synced.
start_program() {
    monitor_settings 0 300 150
    launch Fennick
}

# The Fennick's read done and its page taking clicks again: the page, disabled during the read, is
# enabled at a tick of the device manager after the read's progress window has closed (a click
# before that opens nothing), and then draws its Restore button bright.
synced() {
    wait_synced "f0 00 20 32 00 01 42 00 74 20 01 f7"
    capture_until "$win" "$home/page.png" "$mode: the Fennick's page never took clicks after its read" restore_enabled
}
restore_enabled() {
    local bright
    bright=$(bright_pixels "$1" 60% 70x20+1101+145)
    echo "$name: $mode: Restore button, $bright bright pixels"
    [ "$bright" -gt 20 ]
}

# The main window moved to 0,0 at 1200x760 (the clicks' places), and the Fennick synced.
placed() {
    place_window
    framed_at "$win" "the main window, placed" frame_at 0 0
    synced
}

# check_box <test command...>: the Restore box, opened with one click, ends where the test says.
check_box() {
    click_once_for_window 1136 155 '^Restore$' "confirmation box"; box=$found
    [ "$mode" = refuse ] && refused_then_moved_by_hand "$box" "confirmation box"
    framed_at "$box" "the confirmation box" "$@"
    # A plain key press, which the program hands to its modal box: a key sent to a window that
    # closes at its press fails before its release and leaves the key held down on the server.
    press_keys Escape
    wait_gone '^Restore$' "confirmation box"
}

# check_monitor <test command...>: the monitor, shown from the menu, ends where the test says.
check_monitor() {
    view_midi_monitor
    wait_visible '^Midi Monitor$' 40 || fail "$mode: no monitor after View > Midi Monitor"
    monitor=$found
    [ "$mode" = refuse ] && refused_then_moved_by_hand "$monitor" monitor
    framed_at "$monitor" "the monitor" "$@"
}

# check_chooser <test command...>: the chooser of File > Load, opened from the menu, ends where the
# test says; its Cancel button (in the 600x500 chooser) closes it.
check_chooser() {
    menu_entry 20 40 65 "File menu"
    wait_visible '^Choose a file to load' 40 || fail "$mode: no file chooser after File > Load"
    chooser=$found
    framed_at "$chooser" "the file chooser" "$@"
    xdotool mousemove --window "$chooser" 466 476 click 1 || fail "$mode: no click on the chooser's Cancel"
    wait_gone '^Choose a file to load' "file chooser"
}

hide_monitor() {
    view_midi_monitor
    wait_gone '^Midi Monitor$' monitor
}

main_geometry() { read -r mx my mw mh < <(window_geometry "$win"); }
centred_on_main() { centred_on "$1" "$2" "$3" "$4" $((mx + mw / 2)) $((my + mh / 2)); }

# The manager frames the main window once its user has moved it, when the script tells it to.
mode=late
start_test_manager LUMEN_TEST_WM_DELAY_MS=3000 LUMEN_TEST_WM_FRAME_WHEN_TOLD=Lumenstation
start_program
# The window is found by its name as soon as the program has made it, before it asks to map it;
# the user moves it only once the manager holds its framing, after the program's own first
# placement, which would otherwise undo the move.
wait_framing_held "$win" "main window"
xdotool windowsize "$win" 1200 760; xdotool windowmove "$win" 30 10
framed "$win" && fail "$mode: the main window was framed before its user moved it"
xprop -root -f LUMEN_TEST_WM_FRAME 8s -set LUMEN_TEST_WM_FRAME "$win"
framed_at "$win" "the main window" frame_at 30 10
synced
main_geometry
for showing in 1 2; do
    check_box centred_on_main
    check_monitor frame_at 300 150
    hide_monitor
done
check_chooser centred_on_main
finish_app
stop_test_manager

# The program is stopped from before the framing until the user's move is done: it takes the
# framing and the move in together, whatever the machine's speed.
mode=hand
start_test_manager LUMEN_TEST_WM_DELAY_MS=0 LUMEN_TEST_WM_FRAME_WHEN_TOLD=Lumenstation
start_program
wait_framing_held "$win" "main window"
kill -STOP "$pid"
xprop -root -f LUMEN_TEST_WM_FRAME 8s -set LUMEN_TEST_WM_FRAME "$win"
for _ in $(seq 1 120); do framed "$win" && break; sleep 0.5; done
framed "$win" || { kill -CONT "$pid"; fail "$mode: the main window was never framed"; }
xprop -root -f LUMEN_TEST_WM_MOVE 8s -set LUMEN_TEST_WM_MOVE "$win 500 300"
wm_settled
kill -CONT "$pid"
# The read's end comes long after the program's check of its placement with the frame known.
wait_synced "f0 00 20 32 00 01 42 00 74 20 01 f7"
framed_at "$win" "the main window" frame_at 500 300
finish_app
stop_test_manager

mode=refuse
start_test_manager LUMEN_TEST_WM_DELAY_MS=0 LUMEN_TEST_WM_REFUSE=1
start_program
refused_then_moved_by_hand "$win" "main window"
framed_at "$win" "the main window" frame_at 500 300
placed
check_box frame_at 500 300
check_monitor frame_at 500 300
finish_app
stop_test_manager

# The manager's move comes with the framing: the main window is placed for the clicks first, and
# the box and the monitor, opened afterwards, are each moved as they are framed.
mode=move
start_test_manager LUMEN_TEST_WM_DELAY_MS=0 LUMEN_TEST_WM_MOVE_TO=60,40
start_program
framed_at "$win" "the main window" frame_at 60 40
placed
check_box frame_at 60 40
check_monitor frame_at 60 40
finish_app
stop_test_manager

# A manager that tells no frame size leaves wait_placed nothing to wait for: the main window is
# made wide enough for the clicks where the manager put it.
mode=no_extents
start_test_manager LUMEN_TEST_WM_DELAY_MS=0 LUMEN_TEST_WM_NO_EXTENTS=1
start_program
framed_at "$win" "the main window" frame_at 0 0
xdotool windowsize "$win" 1200 760
framed_at "$win" "the main window, resized" sized 1200 760
synced
check_box frame_at 0 0
check_monitor frame_at 0 0
finish_app
stop_test_manager

echo "$name: ok"
