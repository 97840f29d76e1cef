#!/usr/bin/env bash
# The Fennick drum editor end to end: the program starts under Xvfb with an
# emulated Fennick, reads its settings, and Load on the Sequencer page reads the
# whole sequencer project from the device. Choosing a pattern of the drum row
# shows it in the drum editor; Pop Out shows the editor in its own window, tall
# enough for the automation strip. Screenshots of both; the voice list, the
# steps and the strip's bars must be on screen.
#   fennick_drum.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=fennick_drum
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/fennick_sequencer.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

load_fennick_project
capture "$win" "$shots/fennick_drum_before.png"

# drum_shown <image>: the drum steps and the voice list are on screen (a check). Before the drum
# pattern is chosen these shares are about 0.0007 and 0.010 (the device picture).
drum_shown() {
    local steps voices
    steps=$(colour_share "$1" '#ffb608'); voices=$(colour_share "$1" '#ffffff')
    echo "$name: $(basename "$1" .png): step colour share $steps, voice list share $voices"
    awk -v s="$steps" -v v="$voices" 'BEGIN { exit !(s > 0.001 && v > 0.015) }'
}

# Pattern 4 of the drum row into the editor.
xdotool mousemove --window "$win" 579 447 click 1 || fail "no click on a drum pattern cell"
repaint_window
page_shown() { differs "$1" "$shots/fennick_drum_before.png" && drum_shown "$1"; }
capture_until "$win" "$shots/fennick_drum_page.png" "choosing a drum pattern shows no drum steps or voice list" page_shown

# Popped out and made taller once on screen: the automation strip under the grid, in its lane
# colour, shows bars.
xdotool mousemove --window "$win" 808 501 click 1 || fail "no click on Pop Out"
find_window "Drum  -  Pattern 4" "pop-out editor window"
pop=$found
wait_placed "$pop" "the pop-out editor window"
xdotool windowsize "$pop" 1000 700 || true
# The window's editor is 636 px high, so the 52-px strip sits under the ten 52-px rows
# and the grid's scroll bar: at y 56 + 40 + 532 in the window.
strip="800x48+170+630"
window_shown() {
    local lane bars
    lane=$(colour_share "$1" '#1a1a1a' "$strip")
    bars=$(bright_pixels "$1" 20% "$strip")
    echo "$name: automation strip: lane colour share $lane, bright pixels $bars"
    drum_shown "$1" && awk -v l="$lane" 'BEGIN { exit !(l > 0.2) }' && [ "$bars" -gt 500 ]
}
capture_until "$pop" "$shots/fennick_drum_window.png" "the pop-out window shows no drum steps, voice list or automation strip" window_shown

finish_app

expect_fennick_project_read
echo "$name: ok"
