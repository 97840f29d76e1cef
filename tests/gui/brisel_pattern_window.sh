#!/usr/bin/env bash
# The pattern window end to end: the program starts under Xvfb with an emulated
# Brisel; on the "Light Effects" page a Pattern is added to the first track
# through the add menu (Shape > Pattern) and its edit button opens the window.
# Checks what the window system shows: a mapped window titled "Pattern" of
# 780 x 540 with the window's dark background and the grey pads of the frame
# picture. "Fire" previews the current frame on the device (its LED records,
# then the fill-all that clears it), and Escape closes the window. Screenshot
# of the window.
#   brisel_pattern_window.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=brisel_pattern_window
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_brisel 45000

xdotool mousemove --window "$win" 130 466 click 1 || fail "no click on the Light Effects page button"
sleep 1.5
# The add menu of the empty chain opens at the mouse; its Shape submenu (the
# fourth entry) and the Pattern item (the third there) are chosen with the keys.
xdotool mousemove --window "$win" 730 479 click 1 || fail "no click on the add button"
sleep 1
xdotool key Down Down Down Down Right; sleep 0.8
xdotool key Down Down Return || fail "no Pattern chosen"
sleep 1
capture "$win" "$home/strip.png"

xdotool mousemove --window "$win" 730 490 click 1 || fail "no click on the edit button"
find_window '^Pattern$' "pattern window"; pw=$found
sleep 1

state=$(xwininfo -id "$pw" | awk -F': *' '/Map State/ { print $2 }')
size=$(xwininfo -id "$pw" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
echo "$name: map state $state, size $size"
[ "$state" = "IsViewable" ] || fail "the pattern window is not mapped"
[ "$size" = "780x540" ] || fail "the pattern window is $size, not 780x540"
count=$(xdotool search --name '^Pattern$' 2>/dev/null | wc -l)
[ "$count" -eq 1 ] || fail "$count pattern windows"

capture "$pw" "$shots/brisel_pattern_window.png"
background=$(colour_share "$shots/brisel_pattern_window.png" '#2B2B2B')
pads=$(colour_share "$shots/brisel_pattern_window.png" '#585858')
echo "$name: background share $background, unlit pad share $pads"
awk -v b="$background" -v p="$pads" 'BEGIN { exit !(b > 0.2 && p > 0.05) }' \
    || fail "the pattern window's content is not on screen"

# "Fire": the all-dark first frame goes to the LEDs, and after its beat the
# device is cleared with the fill-all message.
xdotool mousemove --window "$pw" 139 515 click 1 || fail "no click on Fire"
wait_for_send "f0 00 20 32 00 01 6d 7f 70 03 00 00 00 00 03 01 00 00 00"
wait_for_send "f0 00 20 32 00 01 6d 7f 6c 00 f7"

# Escape as a real key press to the window that has the focus (the pattern window
# after a click on its empty top row).
xdotool mousemove --window "$pw" 600 22 click 1 || fail "no click in the pattern window"
sleep 0.5
xdotool key Escape || fail "no Escape"
for _ in $(seq 1 20); do
    [ -z "$(xdotool search --name '^Pattern$' 2>/dev/null)" ] && break
    sleep 0.5
done
[ -z "$(xdotool search --name '^Pattern$' 2>/dev/null)" ] || fail "Escape left the pattern window open"

finish_app
echo "$name: ok"
