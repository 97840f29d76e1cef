#!/usr/bin/env bash
# A window that has gone some seconds without a paint keeps a move its user makes right after a
# resize, however late the window manager carries the move out: the framework drops a window's
# back buffer after 3 s without a paint and, at the next paint, sent the window's bounds again as
# it held them, which a busy manager carried out after the user's move and so undid it. Under the
# test window manager, which carries out every client's move 5 s late: the MIDI monitor, shown
# from View > Midi Monitor and placed, is left 4 s alone, then made 300 x 200 and moved to
# 900,500; once the manager has carried that move out, the monitor must stay there. The manager's
# late move of the main window to the place the program corrects it to comes after the device's
# read has ended, on any machine: the clicks wait for it (wm_settled), as a click that landed
# before it would open a menu that closes when its window moves.
#   move_after_idle.sh <program> <screenshot folder>
set -u
app=${1:?program}; name=move_after_idle; screen=1920x1080x24
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
source "$(dirname "$0")/lib/window_manager.bash"

late_ms=5000
start_test_manager LUMEN_TEST_WM_DELAY_MS=0 LUMEN_TEST_WM_MOVES_LATE_MS=$late_ms
fresh_home
launch Castel
wait_synced "f0 00 20 32 00 01 6b 00 42 00 f7"

view_midi_monitor
wait_visible '^Midi Monitor$' 40 || fail "no monitor after View > Midi Monitor"
monitor=$found
wait_placed "$monitor" "the monitor"
# Longer than the 3 s after which the framework drops the back buffer of a window not painted.
sleep 4
# The resize and the move in one go, as a user's drag gives them: the program's repaint after the
# resize can then only come after the move has been asked for.
wm_settled
xdotool windowsize "$monitor" 300 200 windowmove "$monitor" 900 500
for _ in $(seq 1 120); do
    grep -qx "moved late $((monitor)) 900 500" "$wm_home/manager.out" && break
    sleep 0.5
done
grep -qx "moved late $((monitor)) 900 500" "$wm_home/manager.out" || fail "the manager never carried out the move"

# The frame's top-left corner at 900,500: the content there, or inside the frame's borders. A
# bounds sent again at the repaint after the resize reaches the manager after the move and lands
# at most late_ms after it.
at_move() { read -r x y _ _ < <(window_geometry "$monitor"); [ "$x" -eq 900 ] || [ "$x" -eq 902 ]; }
for _ in $(seq 1 $((late_ms / 500 + 4))); do
    at_move || fail "the monitor moved to 900,500 went back to $(window_geometry "$monitor"): $(grep "moved late $((monitor))" "$wm_home/manager.out" | tr '\n' ';')"
    sleep 0.5
done
echo "$name: the monitor stayed where it was moved: $(window_geometry "$monitor")"
finish_app
stop_test_manager
echo "$name: ok"
