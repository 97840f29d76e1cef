#!/usr/bin/env bash
# The Tarvik settings page end to end: the program starts under Xvfb with an
# emulated Tarvik, connects it, reads its settings and shows its page with
# the device's values. Takes a screenshot, checks the page's bands are on
# screen and that connecting sent no setting to the device (restoring the
# defaults on connection must not overwrite what the device holds).
#   tarvik_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=tarvik_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Tarvik
# The read from the device ends with the request for the touch slider (2A).
wait_synced "f0 00 20 32 01 4f 2a f7"
capture_until "$win" "$shots/tarvik_page.png" "the settings page's bands are not on screen" bands_shown settings

finish_app

[ -f "$log" ] || fail "no log"
grep -q "LumenstationComponent::sendToMidiOutputs" "$log" || fail "nothing was sent to the device"
# Requests carry the command alone; a set message of one of the 27 controls
# (commands 10 to 2A) carries a value after it.
if grep -Eiq "sendToMidiOutputs : .*00 20 32 01 4f (1[0-9a-f]|2[0-9a]) [0-7][0-9a-f] f7" "$log"; then
    fail "connecting sent settings to the device"
fi
echo "$name: ok"
