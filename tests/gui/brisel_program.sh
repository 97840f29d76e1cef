#!/usr/bin/env bash
# The pad controller's program page end to end: the program starts under Xvfb
# with an emulated Brisel; the "Program Mode" page is opened, which switches
# the device into program mode. A click on a pad paints it red (the start
# colour) and sends its LED record; Fill Row paints a whole row with the
# palette colour; Reset clears the drawing and the device. Screenshots of the
# empty page, the painted page and the page after Reset.
#   brisel_program.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=brisel_program
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_brisel

xdotool mousemove --window "$win" 130 421 click 1 || fail "no click on the Program Mode page button"
wait_for_send "f0 00 20 32 00 01 6d 7f 66 01 f7"
# The program page in place of the page before (the content area right of the side panel).
program_page_shown() {
    content_changed "$1" "$home/brisel.png" && colour_above "$1" '#605E5F' 0.05 "page"
}
capture_until "$win" "$shots/brisel_program_empty.png" "the program page is not on screen" program_page_shown

# The share of pure red inside the drawing of the controller.
grid=560x290+280+280
red_in_grid() { colour_share "$1" '#FF0000' "$grid"; }

# Paint the first pad red, then the third pad row with Fill Row.
xdotool mousemove --window "$win" 326 340 click 1 || fail "no click on a pad"
wait_for_send "f0 00 20 32 00 01 6d 7f 70 03 08 7f 00 00 f7"
xdotool mousemove --window "$win" 1005 201 click 1 || fail "no click on Fill Row"
sleep 0.5
xdotool mousemove --window "$win" 384 395 click 1 || fail "no click on a pad of the third row"
wait_for_send "f0 00 20 32 00 01 6d 7f 70 03 1a 7f 00 00 03 1b 7f 00 00"
xdotool mousemove --window "$win" 560 620
before=$(red_in_grid "$shots/brisel_program_empty.png")
echo "$name: red share of the drawing $before empty"
awk -v b="$before" 'BEGIN { exit !(b < 0.001) }' || fail "the empty drawing shows red pads"
capture_until "$win" "$shots/brisel_program_painted.png" "the painted pads are not shown" \
    colour_above '#FF0000' 0.03 "red (drawing, painted)" "$grid"

xdotool mousemove --window "$win" 555 718 click 1 || fail "no click on Reset"
wait_for_send "f0 00 20 32 00 01 6d 7f 6c 00 f7"
capture_until "$win" "$shots/brisel_program_reset.png" "Reset left pads lit" \
    colour_below '#FF0000' 0.001 "red (drawing, after Reset)" "$grid"

finish_app
echo "$name: ok"
