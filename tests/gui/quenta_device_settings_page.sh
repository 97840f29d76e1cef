#!/usr/bin/env bash
# The Quenta's Device Settings page end to end: the program starts under Xvfb with an
# emulated Quenta, reads its settings, and the Device Settings button of the side
# panel first asks (a box without title) to stop the Trellon; OK sends the play-state
# request (16) and shows the page, which sends it again. Screenshots of the box and of
# the page; checks the cards are on screen.
#   quenta_device_settings_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=quenta_device_settings_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Quenta
wait_for_send "f0 00 20 32 7f 64 2d 03 00 f7"
sleep 1
[ -z "$(visible_others)" ] || fail "a window is up before the click"
xdotool mousemove --window "$win" 130 498 click 1 || fail "no click on the Device Settings button"
wait_other_window "box asking to stop the Trellon"
sleep 1
capture root "$shots/quenta_stop_trellon_box.png" "box screenshot"
xdotool key Return || fail "the box took no key"
wait_for_send "f0 00 20 32 7f 64 16 f7"
sleep 2

capture "$win" "$shots/quenta_device_settings_page.png"
finish_app

cards=$(colour_share "$shots/quenta_device_settings_page.png" '#2a2828')
echo "$name: card share $cards"
awk -v c="$cards" 'BEGIN { exit !(c > 0.05) }' || fail "the page's cards are not on screen"
echo "$name: ok"
