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
sleep 1
capture "$win" "$shots/brisel_program_empty.png"

# The share of pure red inside the drawing of the controller.
red_in_grid() {
    $IM "$1" -crop 560x290+280+280 +repage "$home/grid.png"
    colour_share "$home/grid.png" '#FF0000'
}
empty=$(colour_share "$shots/brisel_program_empty.png" '#605E5F')
echo "$name: page share $empty"
awk -v p="$empty" 'BEGIN { exit !(p > 0.05) }' || fail "the program page is not on screen"

# Paint the first pad red, then the third pad row with Fill Row.
xdotool mousemove --window "$win" 326 340 click 1 || fail "no click on a pad"
wait_for_send "f0 00 20 32 00 01 6d 7f 70 03 08 7f 00 00 f7"
xdotool mousemove --window "$win" 1005 201 click 1 || fail "no click on Fill Row"
sleep 0.5
xdotool mousemove --window "$win" 384 395 click 1 || fail "no click on a pad of the third row"
wait_for_send "f0 00 20 32 00 01 6d 7f 70 03 1a 7f 00 00 03 1b 7f 00 00"
xdotool mousemove --window "$win" 560 620
sleep 1
capture "$win" "$shots/brisel_program_painted.png"
before=$(red_in_grid "$shots/brisel_program_empty.png")
painted=$(red_in_grid "$shots/brisel_program_painted.png")
echo "$name: red share of the drawing $before empty, $painted painted"
awk -v b="$before" -v p="$painted" 'BEGIN { exit !(b < 0.001 && p > 0.03) }' || fail "the painted pads are not shown"

xdotool mousemove --window "$win" 555 718 click 1 || fail "no click on Reset"
wait_for_send "f0 00 20 32 00 01 6d 7f 6c 00 f7"
sleep 1
capture "$win" "$shots/brisel_program_reset.png"
reset=$(red_in_grid "$shots/brisel_program_reset.png")
echo "$name: red share after Reset $reset"
awk -v r="$reset" 'BEGIN { exit !(r < 0.001) }' || fail "Reset left pads lit"

finish_app
echo "$name: ok"
