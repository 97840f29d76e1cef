#!/usr/bin/env bash
# The Fennick sequencer page end to end: the program starts under Xvfb with an
# emulated Fennick, connects it and reads its settings; the Sequencer page is
# opened and Load reads the whole sequencer project (86 items, the last the
# drum track's pattern 16). Screenshots of the page with the project read from
# the device and of the track editor's notes after choosing another pattern;
# the two must differ and the page must show the matrix' track colours.
#   fennick_seq_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=fennick_seq_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Fennick 60000
wait_for_send "f0 00 20 32 00 01 42 00 74 20 01 f7"
sleep 2

xdotool mousemove --window "$win" 130 421 click 1 || fail "no click on the Sequencer page button"
sleep 1.5
xdotool mousemove --window "$win" 932 168 click 1 || fail "no click on Load"
wait_for_send "f0 00 20 32 00 01 42 00 74 32 04 0f f7" 120
sleep 2
repaint_window
capture "$win" "$shots/fennick_seq_page.png"

# Pattern 3 of Track 2 into the editor.
xdotool mousemove --window "$win" 530 293 click 1 || fail "no click on a pattern cell"
sleep 1.5
repaint_window
capture "$win" "$shots/fennick_seq_editor.png" "editor screenshot"

finish_app

[ -f "$log" ] || fail "no log"
[ "$(grep -ci "sendToMidiOutputs : .*f0 00 20 32 00 01 42 00 74 3[012] " "$log")" -ge 86 ] || fail "the project was not read whole"
for colour in '#50c878' '#4a90d9'; do
    share=$(colour_share "$shots/fennick_seq_page.png" "$colour")
    echo "$name: $colour share $share"
    awk -v s="$share" 'BEGIN { exit !(s > 0.0001) }' || fail "the matrix shows no $colour"
done
if [ "$(compare -metric AE "$shots/fennick_seq_page.png" "$shots/fennick_seq_editor.png" null: 2>&1 | cut -d" " -f1)" = "0" ]; then
    fail "choosing another pattern changed nothing on screen"
fi
echo "$name: ok"
