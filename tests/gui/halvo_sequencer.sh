#!/usr/bin/env bash
# The Halvo sequencer page end to end: the program starts under Xvfb with an
# emulated Halvo whose first sequence holds notes, connects it, reads its
# settings and its eight sequences, and (after a click on its page button)
# shows the sequencer page. Takes a screenshot and checks that the page's tab
# bar, help text and the notes read from the device are on screen, and that
# connecting sent no sequence data to the device (a read only asks).
#   halvo_sequencer.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=halvo_sequencer
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

# Pixels within reach of a colour (the notes are drawn with a level-dependent alpha).
near_colour() {
    $IM "$1" -alpha off ${3:+-crop "$3" +repage} -fuzz 25% -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

start_app HalvoSequences
# The read asks for the last step of the eighth sequence last.
wait_synced "f0 00 20 32 00 01 40 7f 71 07 0f f7" 120
repaint_window

# The sequencer page: its background, the tab bar's help text, and the notes and tied notes read
# from the device (the grid's visible area shows the top rows, where they lie).
sequencer_shown() {
    local back help notes tied
    back=$(colour_share "$1" '#605e5f')
    help=$(bright_pixels "$1" 70% 420x45+770+180)
    notes=$(near_colour "$1" '#ffb608' 840x490+330+250)
    tied=$(near_colour "$1" '#1987b2' 840x490+330+250)
    echo "$name: background share $back, bright help pixels $help, note pixels $notes, tied-note pixels $tied"
    awk -v b="$back" 'BEGIN { exit !(b > 0.02) }' && [ "$help" -gt 100 ] && [ "$notes" -gt 2000 ] && [ "$tied" -gt 300 ]
}
# The sequencer page's button sits under the settings page's in the side panel.
xdotool mousemove --window "$win" 130 421 click 1 || fail "no click"
capture_until "$win" "$shots/halvo_sequencer.png" "the sequencer page with the notes read is not on screen" sequencer_shown

finish_app

[ -f "$log" ] || fail "no log"
grep -q "Creating HalvoDeviceImpV010400 Page idx = 1" "$log" || fail "the sequencer page was never made"
grep -q "\[HalvoSeqTabbedComponentV010400\] done" "$log" || fail "the sequencer tabs were never made"

# Requests name the sequence (and step); sequence data carries more bytes.
if grep -Eiq "sendToMidiOutputs : .*00 20 32 00 01 40 7f (6f [0-7][0-9a-f] [0-7][0-9a-f]|71 [0-7][0-9a-f] [0-7][0-9a-f] [0-7][0-9a-f]|73|68|69|6a|6e|58)" "$log"; then
    fail "connecting sent sequence data to the device"
fi
echo "$name: ok"
