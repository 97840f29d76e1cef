#!/usr/bin/env bash
# A box raised by a page opens centred, on a bare X server and under a window
# manager: with an emulated Fennick in its bootloader, the bootloader page's
# Update is clicked once and a file that holds no firmware message is taken in
# the chooser; the transfer fails, and the "Cannot Update Firmware" box shows.
# Checks what the window system shows: the box is mapped, centred on the main
# window or on the screen, and not at a corner.
#   fennick_update_box.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=fennick_update_box
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

# The bootloader page's Update button, in the program's window.
update_x=350; update_y=300
screen_w=1280; screen_h=800

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager
    fresh_home
    head -c 700 /dev/zero > "$home/firmware.fw"

    launch FennickBootloader 120000
    place_window
    # The product-info request of the bootloader; its page shows once the answer is taken.
    wait_for_send "f0 00 20 32 00 01 42 00 00 f7"
    sleep 3

    click_at "$update_x" "$update_y"
    wait_visible '^Select a firmware file' 20 || fail "($wm) no firmware file chooser after one click on Update"
    chooser=$found
    sleep 1
    choose_file "$chooser" "$home/firmware.fw"

    wait_visible '^Cannot Update Firmware$' 120 || fail "($wm) no \"Cannot Update Firmware\" box"
    box=$found
    sleep 1
    read -r bx by bw bh < <(window_geometry "$box")
    read -r mx my mw mh < <(window_geometry "$win")
    state=$(xwininfo -id "$box" | awk '/Map State/ { print $3 }')
    echo "$name: ($wm) box ${bw}x$bh at $bx,$by ($state), main window ${mw}x$mh at $mx,$my"
    [ "$state" = IsViewable ] || fail "($wm) the box is not mapped"
    if ! { centred_on "$bx" "$by" "$bw" "$bh" $((mx + mw / 2)) $((my + mh / 2)) \
           || centred_on "$bx" "$by" "$bw" "$bh" $((screen_w / 2)) $((screen_h / 2)); } \
       || [ "$bx" -lt 20 ] || [ "$by" -lt 20 ]; then
        capture root "$shots/fennick_update_box_$wm.png" "screen capture"
        fail "($wm) the box at $bx,$by is neither centred on the main window nor on the screen"
    fi

    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    echo "$name: ($wm) ok"
done
echo "$name: ok"
