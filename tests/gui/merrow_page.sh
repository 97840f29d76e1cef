#!/usr/bin/env bash
# The Merrow settings page end to end: the program starts under Xvfb with an
# emulated Merrow, connects it, reads its settings, knob layers and channel presets,
# and shows its page with the device's values. Takes a screenshot, checks the
# page's bands are on screen and that connecting sent no setting to the device
# (restoring the defaults on connection must not overwrite what it holds).
#   merrow_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=merrow_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Merrow
# The read from the device ends with its last request (5e 01 08 10).
wait_for_send "f0 00 20 32 00 01 41 7f 5e 01 08 10 f7" 80
repaint_window
capture_until "$win" "$shots/merrow_page.png" "the settings page's bands are not on screen" bands_shown settings

finish_app

[ -f "$log" ] || fail "no log"
grep -q "LumenstationComponent::sendToMidiOutputs" "$log" || fail "nothing was sent to the device"
# Requests carry the command alone (a knob request its slot, a preset request
# its address, a sequence read its sequence and step: 6F and 71 are reads); a set
# message of a setting carries a value after the command.
if grep -Eiq "sendToMidiOutputs : .*00 20 32 00 01 41 7f ([0-4][0-9a-f]|5[0-8df]|6[0-9a-e]|7[02-9a-f]) [0-7][0-9a-f]" "$log"; then
    fail "connecting sent settings to the device"
fi
echo "$name: ok"
