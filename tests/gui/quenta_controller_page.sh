#!/usr/bin/env bash
# The Quenta's Controller page end to end: the program starts under Xvfb with an
# emulated Quenta, reads its settings, and the Controller button of the side
# panel shows the page; the General tab's read ends with the get of Foot2Display (38, element 49). Takes a screenshot and checks the cards are on
# screen.
#   quenta_controller_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=quenta_controller_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Quenta
wait_synced "f0 00 20 32 7f 64 2d 03 00 f7"
capture_until "$win" "$home/trellon.png" "the Trellon page's cards are not on screen" colour_above '#2a2828' 0.05 "card (Trellon page)"
xdotool mousemove --window "$win" 130 458 click 1 || fail "no click on the Controller button"
wait_for_send "f0 00 20 32 7f 64 38 31 00 f7"

# The page with its cards in place of the Trellon page (the content area right of the side panel).
controller_shown() { content_changed "$1" "$home/trellon.png" && colour_above "$1" '#2a2828' 0.05 "card"; }
capture_until "$win" "$shots/quenta_controller_page.png" "the page's cards are not on screen" controller_shown
finish_app
echo "$name: ok"
