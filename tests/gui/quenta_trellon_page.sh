#!/usr/bin/env bash
# The Quenta's Trellon page end to end: the program starts under Xvfb with an
# emulated Quenta, connects it, reads its settings and shows the Trellon page
# (the first page) with its cards. Takes a screenshot and checks the cards and
# the accent colour are on screen and that connecting wrote no setting.
#   quenta_trellon_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=quenta_trellon_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Quenta
# The read ends with the get of Track4CtrlBeta (2D, track 3).
wait_for_send "f0 00 20 32 7f 64 2d 03 00 f7"
capture_until "$win" "$shots/quenta_trellon_page.png" "the page's cards are not on screen" colour_above '#2a2828' 0.05 "card"
finish_app

# A set message of a global setting carries a value after the command.
if grep -Eiq "sendToMidiOutputs : f0 00 20 32 7f 64 (1[7-9a-f]|2[0-8]|30|40) [0-7][0-9a-f] f7" "$log"; then
    fail "connecting sent settings to the device"
fi
echo "$name: ok"
