#!/usr/bin/env bash
# The Kelpin end to end: the program starts under Xvfb with an emulated Kelpin
# whose first two sequences hold notes, connects it, asks for its versions,
# reads its settings and sequences and shows its settings page, then (after a
# click on its page button) its sequence page with the notes read from the
# device. Takes a screenshot of each, checks the settings page's bands and the
# sequence page's grid and notes are on screen, and that connecting sent no
# setting and no sequence data to the device (a read only asks).
#   kelpin_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=kelpin_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app KelpinNotes
# The read asks for the second sequence's last step (of eight) last.
wait_synced "f0 00 20 32 7f 42 71 01 07 f7"
sleep 2
repaint_window

capture "$win" "$shots/kelpin_page.png"
cp "$shots/kelpin_page.png" "$home/window.png"
expect_bands "$home/window.png" settings

# The sequence page's button sits under the settings page's in the side panel.
xdotool mousemove --window "$win" 130 386 click 1 || fail "no click"
sleep 4
capture "$win" "$shots/kelpin_sequence_page.png"
cp "$shots/kelpin_sequence_page.png" "$home/sequences.png"
cmp -s "$home/window.png" "$home/sequences.png" && fail "the sequence page did not come up"

finish_app

[ -f "$log" ] || fail "no log"
grep -q "Creating KelpinDeviceImpV010100 Page idx = 0" "$log" || fail "the page was never made"
# The settings page's text is drawn: bright text on the dark content area.
text=$(bright_pixels "$home/window.png" 60% 900x500+250+150)
echo "$name: bright pixels in the content area: $text"
[ "$text" -gt 200 ] || fail "the page's text is not on screen"
# The sequence page: its tab bar's background and help text (white) are on screen.
back=$(colour_share "$home/sequences.png" '#605e5f')
help=$(bright_pixels "$home/sequences.png" 70% 420x45+770+180)
echo "$name: sequence page background share $back, bright help pixels $help"
awk -v b="$back" 'BEGIN { exit !(b > 0.02) }' || fail "the sequence page is not on screen"
[ "$help" -gt 100 ] || fail "the sequence page's help text is not on screen"
# The notes read from the device: orange boxes (their shade follows the velocity) on the grid.
notes=$($IM "$home/sequences.png" -alpha off -crop 900x480+276+250 +repage \
        -fx "(r>0.55 && g>0.35 && g<0.75 && b<0.25) ? 1 : 0" -format '%[fx:round(mean*w*h)]' info:)
echo "$name: note pixels on the grid $notes"
[ "$notes" -gt 5000 ] || fail "the sequence's notes are not on the grid"
# Requests carry the command alone (the sequence info its index); set messages
# of a setting carry a value, those of a sequence more bytes.
if grep -Eiq "sendToMidiOutputs : .*00 20 32 7f 42 ([0-5][0-9a-f]|6[0-7]) [0-7][0-9a-f] f7" "$log"; then
    fail "connecting sent settings to the device"
fi
if grep -Eiq "sendToMidiOutputs : .*00 20 32 7f 42 (6f [0-7][0-9a-f] [0-7][0-9a-f]|71 [0-7][0-9a-f] [0-7][0-9a-f] [0-7][0-9a-f]|73)" "$log"; then
    fail "connecting sent sequence data to the device"
fi
echo "$name: ok"
