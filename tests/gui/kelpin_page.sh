#!/usr/bin/env bash
# The Kelpin end to end: the program starts under Xvfb with an emulated Kelpin,
# connects it, asks for its versions, reads its settings and sequences and shows
# its page. Takes a screenshot, checks the page's text is drawn and that
# connecting sent no setting and no sequence data to the device (a read only
# asks).
#   kelpin_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=kelpin_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Kelpin 20000
# The read asks for the eighth sequence's information last (its sequences are empty).
wait_for_send "f0 00 20 32 7f 42 6f 07 f7"
sleep 2
repaint_window

capture "$win" "$shots/kelpin_page.png"
cp "$shots/kelpin_page.png" "$home/window.png"

finish_app

[ -f "$log" ] || fail "no log"
grep -q "Creating KelpinDeviceImpV010100 Page idx = 0" "$log" || fail "the page was never made"
# The page's title and text are drawn: bright text on the dark content area.
text=$(bright_pixels "$home/window.png" 60% 900x500+250+150)
echo "$name: bright pixels in the content area: $text"
[ "$text" -gt 200 ] || fail "the page's text is not on screen"
# Requests carry the command alone (the sequence info its index); set messages
# of a setting carry a value, those of a sequence more bytes.
if grep -Eiq "sendToMidiOutputs : .*00 20 32 7f 42 ([0-5][0-9a-f]|6[0-7]) [0-7][0-9a-f] f7" "$log"; then
    fail "connecting sent settings to the device"
fi
if grep -Eiq "sendToMidiOutputs : .*00 20 32 7f 42 (6f [0-7][0-9a-f] [0-7][0-9a-f]|71 [0-7][0-9a-f] [0-7][0-9a-f] [0-7][0-9a-f]|73)" "$log"; then
    fail "connecting sent sequence data to the device"
fi
echo "$name: ok"
