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
wait_synced "f0 00 20 32 7f 64 2d 03 00 f7"
capture_until "$win" "$home/trellon.png" "the Trellon page's cards are not on screen" colour_above '#2a2828' 0.05 "card (Trellon page)"
[ -z "$(visible_others)" ] || fail "a window is up before the click"
xdotool mousemove --window "$win" 130 498 click 1 || fail "no click on the Device Settings button"
wait_other_window "box asking to stop the Trellon"
wait_placed "$found" "the box asking to stop the Trellon"
capture root "$shots/quenta_stop_trellon_box.png" "box screenshot"
xdotool key Return || fail "the box took no key"
wait_for_send "f0 00 20 32 7f 64 16 f7"

# The page with its cards in place of the Trellon page (the content area right of the side panel).
settings_shown() { content_changed "$1" "$home/trellon.png" && colour_above "$1" '#2a2828' 0.05 "card"; }
capture_until "$win" "$shots/quenta_device_settings_page.png" "the page's cards are not on screen" settings_shown
finish_app
echo "$name: ok"
