#!/usr/bin/env bash
# A box raised for a device opens centred on the main window, on a bare X server and under a
# window manager. With an emulated Fennick in its bootloader, View > Midi Monitor is shown, made
# 300 x 200 and put at a corner of the screen (top-left at 1,20, then bottom-right) where the main
# window does not cover it; the bootloader page's Update is clicked once and a 3000-byte file of
# random bytes, notfennick.fw, is taken in the chooser. The file is refused before anything is sent
# to the bootloader: no "Firmware Update" progress window comes, and the "Firmware Upgrade" box that
# says why is mapped and centred on the main window (not on the monitor, pushed into the corner).
# (A box that comes while another window holds the focus is page_box_focus's case.)
#   fennick_update_box.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=fennick_update_box
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

# The bootloader page's Update button, in the program's window (the page is laid out from the
# window's top-left corner).
update_x=350; update_y=300
screen_w=1280; screen_h=800
monitor_w=300; monitor_h=200

# update_box <corner>: one run of the program with the monitor at that corner (topleft or
# bottomright) and the main window 900 x 520 where it leaves the corner free.
update_box() {
    local corner=$1 mon_x mon_y main_x main_y seen=0
    if [ "$corner" = topleft ]; then
        mon_x=1; mon_y=20; main_x=340; main_y=240
        rest_x=1270; rest_y=795
    else
        mon_x=$((screen_w - monitor_w - 1)); mon_y=$((screen_h - monitor_h - 1)); main_x=0; main_y=0
        rest_x=1270; rest_y=10
    fi

    fresh_home
    head -c 3000 /dev/urandom > "$home/notfennick.fw"

    launch FennickBootloader
    # The product-info request of the bootloader; its page shows once the answer is taken.
    wait_for_send "f0 00 20 32 00 01 42 00 00 f7"
    move_window "$win" "$main_x" "$main_y" 900 520 "($wm, $corner) the main window"
    # The page's Update button (80 x 40, grey) under its texts.
    capture_until "$win" "$home/page.png" "($wm, $corner) the bootloader page is not on screen" \
        colour_above '#505050' 0.5 "Update button" 80x40+310+280

    view_midi_monitor
    wait_visible '^Midi Monitor$' 20 || fail "($wm, $corner) View > Midi Monitor did not show the monitor"
    local monitor=$found
    move_window "$monitor" "$mon_x" "$mon_y" "$monitor_w" "$monitor_h" "($wm, $corner) the monitor"

    click_at "$update_x" "$update_y"
    wait_visible '^Select a firmware file' 20 || fail "($wm, $corner) no firmware file chooser after one click on Update"
    local chooser=$found
    wait_placed "$chooser" "($wm, $corner) the file chooser"
    choose_file "$chooser" "$home/notfennick.fw"

    wait_visible '^Firmware Upgrade$' 120 || fail "($wm, $corner) no \"Firmware Upgrade\" box refusing the file"
    [ -z "$(search_windows --onlyvisible --name '^Firmware Update$' | head -1)" ] \
        || fail "($wm, $corner) a \"Firmware Update\" progress window came for a refused file"
    grep -q "was not sent to the device" "$log" || fail "($wm, $corner) the log does not say why the file was refused"
    local box=$found bx by bw bh mx my mw mh ox oy ow oh state
    wait_placed "$box" "($wm, $corner) the box"
    read -r bx by bw bh < <(window_geometry "$box")
    read -r mx my mw mh < <(window_geometry "$win")
    read -r ox oy ow oh < <(window_geometry "$monitor")
    state=$(xwininfo -id "$box" | awk '/Map State/ { print $3 }')
    echo "$name: ($wm, $corner) box ${bw}x$bh at $bx,$by ($state), main window ${mw}x$mh at $mx,$my," \
         "monitor ${ow}x$oh at $ox,$oy"
    [ "$state" = IsViewable ] || fail "($wm, $corner) the box is not mapped"
    # Every corner and window manager is tried before the test fails, so that a failure shows
    # where the box goes in each.
    if centred_on "$bx" "$by" "$bw" "$bh" $((mx + mw / 2)) $((my + mh / 2)); then
        echo "$name: ($wm, $corner) ok"
    else
        capture root "$shots/fennick_update_box_${wm}_$corner.png" "screen capture"
        echo "$name: ($wm, $corner) the box at $bx,$by is not centred on the main window"
        misplaced+=("$wm, $corner")
    fi
    finish_app
}

misplaced=()

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager
    update_box topleft
    update_box bottomright
done
[ ${#misplaced[@]} -eq 0 ] || fail "the box is not centred on the main window in: $(IFS=';'; echo "${misplaced[*]}")"
echo "$name: ok"
