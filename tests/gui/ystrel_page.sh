#!/usr/bin/env bash
# The Ystrel settings page end to end: the program starts under Xvfb with an
# emulated Ystrel, connects it, reads its 100 parameter commands and shows its
# tabbed page. Takes a screenshot, checks the page's background and its
# section cards are on screen, that the device's values arrived (the read
# ended with the last knob's Max) and that connecting sent no Set message.
#   ystrel_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=ystrel_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Ystrel
# The read ends with the Get of knob 16's Max (command 32, knob index 0F).
wait_synced "f0 00 20 32 00 01 45 7f 32 0f f7"
repaint_window

# The settings page: its background and its sections' cards.
settings_shown() {
    colour_above "$1" '#222020' 0.05 "background" && colour_above "$1" '#2a2828' 0.02 "section card"
}
capture_until "$win" "$shots/ystrel_page.png" "the settings page is not on screen" settings_shown

finish_app

[ -f "$log" ] || fail "no log"
# The read starts with the Get of the pitch-bend range (command 47).
grep -qi "sendToMidiOutputs : f0 00 20 32 00 01 45 7f 47 f7" "$log" || fail "the read did not start"
# A Set of a command without an index byte carries a value after the command.
if grep -Eiq "sendToMidiOutputs : .*00 01 45 7f (1[0-9a-f]|4[4-9a-e]) [0-7][0-9a-f]" "$log"; then
    fail "connecting sent settings to the device"
fi
echo "$name: ok"
