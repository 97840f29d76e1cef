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
repaint_window

# The settings page: its bands, and its text drawn bright on the dark content area.
settings_shown() {
    local text
    text=$(bright_pixels "$1" 60% 900x500+250+150)
    echo "$name: bright pixels in the content area: $text"
    bands_shown "$1" settings && [ "$text" -gt 200 ]
}
capture_until "$win" "$shots/kelpin_page.png" "the settings page is not on screen" settings_shown

# The sequence page: its tab bar's background and help text (white), and the notes read from the
# device: orange boxes (their shade follows the velocity) on the grid.
sequences_shown() {
    local back help notes
    back=$(colour_share "$1" '#605e5f')
    help=$(bright_pixels "$1" 70% 420x45+770+180)
    notes=$($IM "$1" -alpha off -crop 900x480+276+250 +repage \
            -fx "(r>0.55 && g>0.35 && g<0.75 && b<0.25) ? 1 : 0" -format '%[fx:round(mean*w*h)]' info:)
    echo "$name: sequence page background share $back, bright help pixels $help, note pixels on the grid $notes"
    differs "$1" "$shots/kelpin_page.png" && awk -v b="$back" 'BEGIN { exit !(b > 0.02) }' \
        && [ "$help" -gt 100 ] && [ "$notes" -gt 5000 ]
}
# The sequence page's button sits under the settings page's in the side panel.
xdotool mousemove --window "$win" 130 386 click 1 || fail "no click"
capture_until "$win" "$shots/kelpin_sequence_page.png" "the sequence page with its notes did not come up" sequences_shown

finish_app

[ -f "$log" ] || fail "no log"
grep -q "Creating KelpinDeviceImpV010100 Page idx = 0" "$log" || fail "the page was never made"
# Requests carry the command alone (the sequence info its index); set messages
# of a setting carry a value, those of a sequence more bytes.
if grep -Eiq "sendToMidiOutputs : .*00 20 32 7f 42 ([0-5][0-9a-f]|6[0-7]) [0-7][0-9a-f] f7" "$log"; then
    fail "connecting sent settings to the device"
fi
if grep -Eiq "sendToMidiOutputs : .*00 20 32 7f 42 (6f [0-7][0-9a-f] [0-7][0-9a-f]|71 [0-7][0-9a-f] [0-7][0-9a-f] [0-7][0-9a-f]|73)" "$log"; then
    fail "connecting sent sequence data to the device"
fi
echo "$name: ok"
