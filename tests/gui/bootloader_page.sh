#!/usr/bin/env bash
# The bootloader display end to end: the program starts under Xvfb with an
# emulated Halvo that runs its bootloader, finds it on the bootloader's port,
# reads its versions and shows the bootloader display with its Update button.
# Takes a screenshot and checks the display is on screen.
#   bootloader_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=bootloader_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app HalvoBootloader
wait_for_send "f0 00 20 32 00 01 40 7f 00 f7"
# The display is made once the versions are taken.
wait_log_grows "HalvoDeviceBootloader::getPage" 0 "the bootloader display was never asked for"
repaint_window

# The display fills the content area (270,140 in this window) with its grey; its
# texts start 40 pixels in, and its Update button (80 x 40) lies under them.
display_shown() {
    local background button text
    background=$(colour_share "$1" '#333333')
    button=$(colour_share "$1" '#505050' 80x40+310+280)
    text=$(bright_pixels "$1" 80% "700x100+300+180")
    echo "$name: background share $background, button share $button, bright text pixels $text"
    awk -v b="$background" -v u="$button" -v t="$text" 'BEGIN { exit !(b > 0.3 && u > 0.5 && t > 200) }'
}
capture_until "$win" "$shots/bootloader_page.png" "the bootloader display is not on screen" display_shown

finish_app

[ -f "$log" ] || fail "no log"
grep -q "HalvoBootloaderDeviceImpV010400::processIncomingMidi : Product Info Response" "$log" \
    || fail "the bootloader's versions were not read"
grep -q "HalvoDeviceBootloader::getPage" "$log" || fail "the bootloader display was never asked for"
echo "$name: ok"
