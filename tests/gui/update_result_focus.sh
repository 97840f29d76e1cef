#!/usr/bin/env bash
# The window that takes the keys is the one in front when two of the program's windows open
# together: at the end of a firmware update of the emulated Tarvik (Device > Firmware Upgrade, a
# file of random bytes), the "Device Update Result" box opens and the settings read that sets the
# device up afresh opens its "Syncing..." progress window right after it, modal over the box. The
# read is held at its first answer (the emulated devices' hold file names that answer) so that
# both windows stay up, however fast the machine: the "Syncing..." window, the one that takes the
# keys, must then be the top-most window with the keyboard focus (a box in front of it, blocked by
# the read, took none of the keys: they went to the read behind it, where a Return cancelled it, or
# nowhere). Once the read is let go and its window has closed, the box is the top-most window
# with the focus, and a Return pressed at once closes it. On a bare X server, under openbox and
# under the test window manager (which frames each window late).
#   update_result_focus.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=update_result_focus
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

# The Device menu and its Firmware Upgrade entry in the 1200x760 window.
device_menu_x=80; firmware_item_y=75
# The Tarvik's read first asks whether the device runs its bootloader (the answer of the device in
# its normal mode begins so; the device in its bootloader answers 01), then for its settings, up to
# the last one's.
normal_mode_answer="f0 00 20 32 01 4f 74 00"
last_setting_request="f0 00 20 32 01 4f 2a f7"

# in_front_while_up <window> <what>: waits until the window is the top-most one and has the keyboard
# focus, for as long as it is up (the held read asks three times, a few seconds each, before it
# gives up and its window closes).
in_front_while_up() {
    local front focus seen="" state
    while xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; do
        front=$(front_window); focus=$(focused)
        [ "$front" = "$1" ] && [ "$focus" = "$1" ] && return 0
        state="in front \"$(xdotool getwindowname "$front" 2>/dev/null)\" ($front), focus on \"$(xdotool getwindowname "$focus" 2>/dev/null)\" ($focus)"
        case $seen in *"$state"*) ;; *) seen="${seen:+$seen; then }$state" ;; esac
        sleep 0.2
    done
    fail "the $2 ($1) closed without having been in front with the focus: $seen"
}

update_result_focus() {
    local box sync
    fresh_home
    export LUMEN_EMULATION_HOLD_FILE="$home/hold"
    head -c 700 /dev/urandom > "$home/firmware.bin"

    start_app Tarvik
    wait_synced "$last_setting_request"
    # From here on the answers pass until the device's answer that it runs in its normal mode,
    # which the read after the update waits for with its window up.
    echo "$normal_mode_answer" > "$LUMEN_EMULATION_HOLD_FILE"

    menu_entry "$device_menu_x" "$device_menu_x" "$firmware_item_y" "($wm) Device menu"
    wait_visible '^Select a firmware file' 20 || fail "($wm) no firmware file chooser from Device > Firmware Upgrade"
    choose_file "$found" "$home/firmware.bin"

    wait_visible '^Device Update Result$' 240 || fail "($wm) no \"Device Update Result\" box after the update"
    box=$found
    wait_visible '^Syncing' 120 || fail "($wm) no \"Syncing...\" window after the update"
    sync=$found
    wait_log_grows "answers held while" 0 "($wm) the read after the update was never held"
    in_front_while_up "$sync" "($wm) \"Syncing...\" window opened over the \"Device Update Result\" box"

    rm -f "$LUMEN_EMULATION_HOLD_FILE"
    wait_gone '^Syncing' "($wm) \"Syncing...\" window"
    wait_in_front "$box" "($wm) \"Device Update Result\" box, once the read has ended,"
    press_keys Return
    wait_gone '^Device Update Result$' "($wm) \"Device Update Result\" box (a Return pressed once it was in front with the focus)"
    echo "$name: ($wm) ok"
    finish_app
    unset LUMEN_EMULATION_HOLD_FILE
}

for wm in none openbox test; do
    start_row_manager "$wm" LUMEN_TEST_WM_DELAY_MS=500
    update_result_focus
    stop_row_manager "$wm"
done
echo "$name: ok"
