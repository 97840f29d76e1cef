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

# Pattern 4 of the drum row into the editor.
xdotool mousemove --window "$win" 579 447 click 1 || fail "no click on a drum pattern cell"
sleep 1.5
repaint_window
capture "$win" "$shots/fennick_drum_page.png" "drum editor screenshot"

xdotool mousemove --window "$win" 808 501 click 1 || fail "no click on Pop Out"
sleep 2
find_window "Drum  -  Pattern 4" "pop-out editor window"
pop=$found
xdotool windowsize "$pop" 1000 700 || true
sleep 1.5
capture "$pop" "$shots/fennick_drum_window.png" "pop-out screenshot"

finish_app

expect_fennick_project_read
if [ "$(compare -metric AE "$shots/fennick_drum_before.png" "$shots/fennick_drum_page.png" null: 2>&1 | cut -d" " -f1)" = "0" ]; then
    fail "choosing a drum pattern changed nothing on screen"
fi
# Before the drum pattern is chosen these shares are about 0.0007 and 0.010 (the device picture).
for image in fennick_drum_page fennick_drum_window; do
    steps=$(colour_share "$shots/$image.png" '#ffb608'); voices=$(colour_share "$shots/$image.png" '#ffffff')
    echo "$name: $image: step colour share $steps, voice list share $voices"
    awk -v s="$steps" -v v="$voices" 'BEGIN { exit !(s > 0.001 && v > 0.015) }' || fail "$image shows no drum steps or voice list"
done
# The window's editor is 636 px high, so the 52-px strip sits under the ten 52-px rows
# and the grid's scroll bar: at y 56 + 40 + 532 in the window.
strip="800x48+170+630"
lane=$($IM "$shots/fennick_drum_window.png" -crop "$strip" +repage -alpha off -fill black +opaque '#1a1a1a' -fill white -opaque '#1a1a1a' -format '%[fx:mean]' info:)
bars=$(bright_pixels "$shots/fennick_drum_window.png" 20% "$strip")
echo "$name: automation strip: lane colour share $lane, bright pixels $bars"
awk -v l="$lane" 'BEGIN { exit !(l > 0.2) }' || fail "no automation strip under the grid"
[ "$bars" -gt 500 ] || fail "the automation strip shows no values"
echo "$name: ok"
