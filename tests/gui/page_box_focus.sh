#!/usr/bin/env bash
# A box that a page raises for a device's answer opens centred on the main window while another
# window of the program has the keyboard focus, on a bare X server and under a window manager.
# The emulated Castel's answers are held (LUMEN_EMULATION_HOLD_FILE) from before its global
# settings page's factory reset is confirmed; View > Midi Monitor is shown and, once on screen in
# its frame (as a user moves it), made 300 x 200 and put at the bottom-right corner of the screen,
# clear of the main window, where it must stay; it is clicked once the
# "Reset" confirmation has closed. Only once the monitor has the focus is the reset's answer let
# through: the "Device reset Successful" box must come centred on the main window, not on the
# monitor in the corner. The page forgets a reset not answered within 10 s; should the steps
# between the confirmation and the release have taken that long, the reset is tried again.
#   page_box_focus.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=page_box_focus; screen=1920x1080x24
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

# The global settings page's button in the side panel, and its Factory Reset row's Reset button
# (the row's preset choice is ALL), in the 1200 x 760 window at 0,0.
global_x=130; global_y=386
reset_x=795; reset_y=483
monitor_w=300; monitor_h=200; monitor_x=1600; monitor_y=860
rest_x=1900; rest_y=20
reset_sent="sendToMidiOutputs : f0 00 20 32 00 01 6b 00 44 0b f7"
# The page waits this long for the reset's answer; the script's steps between the confirmation and
# the release must take less, or the reset is made again.
answer_wait=10

# reset_once: confirms a factory reset with the answers held, gives the monitor the focus and
# lets the answer through. Returns 1 (the page gave up waiting) if that took answer_wait s or more.
reset_once() {
    local sends confirmed
    touch "$hold"
    sends=$(grep -c "$reset_sent" "$log")
    click_at "$reset_x" "$reset_y"
    wait_visible '^Reset$' 20 || fail "($wm) no \"Reset\" confirmation after a click on Reset"
    # Return takes the box's first button, "Factory Reset", once the box is placed.
    wait_placed "$found" "($wm) the \"Reset\" confirmation"
    xdotool key Return; confirmed=$SECONDS
    wait_gone '^Reset$' "\"Reset\" confirmation"
    wait_log_grows "$reset_sent" "$sends" "($wm) the confirmed reset was never sent"

    # A busy window manager can take seconds to give the focus, or hand it back to the main window
    # when the confirmation has gone after the click: the monitor is clicked again every 5 s until
    # it has it.
    for try in $(seq 1 240); do
        [ $((try % 20)) = 1 ] && xdotool mousemove --window "$monitor" $((monitor_w / 2)) $((monitor_h / 2)) click 1
        [ "$(focused)" = "$monitor" ] && break
        sleep 0.25
    done
    [ "$(focused)" = "$monitor" ] || fail "($wm) clicks on the monitor did not give it the focus (focus on $(focused))"
    rm -f "$hold"
    [ $((SECONDS - confirmed)) -lt $answer_wait ]
}

misplaced=()
for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager
    fresh_home
    hold="$home/hold"
    export LUMEN_EMULATION_HOLD_FILE="$hold"

    start_app Castel
    # The read from the device ends with the request for the global block (42).
    wait_synced "f0 00 20 32 00 01 6b 00 42 00 f7"
    # The global page: cards over a fifth of the window (the device map before it has less).
    click_at "$global_x" "$global_y"
    capture_until "$win" "$home/global.png" "($wm) the global settings page did not come up" \
        colour_above '#2a2828' 0.2 "global page's cards"

    view_midi_monitor
    wait_visible '^Midi Monitor$' 20 || fail "($wm) View > Midi Monitor did not show the monitor"
    monitor=$found
    move_window "$monitor" "$monitor_x" "$monitor_y" "$monitor_w" "$monitor_h" "($wm) the monitor"
    # The frame's top-left corner at the point, the content inside it by the frame's borders.
    read -r ox oy _ _ < <(window_geometry "$monitor")
    [ $((ox - monitor_x)) -ge 0 ] && [ $((ox - monitor_x)) -le 20 ] && [ $((oy - monitor_y)) -ge 0 ] && [ $((oy - monitor_y)) -le 40 ] \
        || fail "($wm) the monitor moved to $monitor_x,$monitor_y is at $ox,$oy"
    xdotool mousemove "$rest_x" "$rest_y"

    box=""
    for attempt in 1 2 3; do
        if reset_once; then
            wait_visible '^Device reset Successful$' 120 || fail "($wm) no \"Device reset Successful\" box"
            box=$found
            break
        fi
        echo "$name: ($wm) attempt $attempt: the answer was let through $answer_wait s or more after the confirmation; once more"
        # A late answer may still have opened its box: it is closed before the next try.
        wait_visible '^Device reset Successful$' 4 && { xdotool key Return; wait_gone '^Device reset Successful$' "late box"; }
    done
    [ -n "$box" ] || fail "($wm) three times the steps between the confirmation and the release took $answer_wait s or more"

    wait_placed "$box" "($wm) the box"
    read -r bx by bw bh < <(window_geometry "$box")
    read -r mx my mw mh < <(window_geometry "$win")
    read -r ox oy ow oh < <(window_geometry "$monitor")
    echo "$name: ($wm) box ${bw}x$bh at $bx,$by, main window ${mw}x$mh at $mx,$my, monitor ${ow}x$oh at $ox,$oy, focus on $(focused) (monitor $monitor)"
    # Both rows are tried before the test fails, so that a failure shows where the box goes in each.
    if centred_on "$bx" "$by" "$bw" "$bh" $((mx + mw / 2)) $((my + mh / 2)); then
        echo "$name: ($wm) ok"
    else
        capture root "$shots/page_box_focus_$wm.png" "screen capture"
        echo "$name: ($wm) the box at $bx,$by is not centred on the main window"
        misplaced+=("$wm")
    fi
    finish_app
    unset LUMEN_EMULATION_HOLD_FILE
done
[ ${#misplaced[@]} -eq 0 ] || fail "the box is not centred on the main window in: ${misplaced[*]}"
echo "$name: ok"
