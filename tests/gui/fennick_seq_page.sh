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
source "$(dirname "$0")/lib/fennick_sequencer.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

load_fennick_project
capture "$win" "$shots/fennick_seq_page.png"

# Pattern 3 of Track 2 into the editor.
xdotool mousemove --window "$win" 530 293 click 1 || fail "no click on a pattern cell"
sleep 1.5
repaint_window
capture "$win" "$shots/fennick_seq_editor.png" "editor screenshot"

finish_app

expect_fennick_project_read
for colour in '#50c878' '#4a90d9'; do
    share=$(colour_share "$shots/fennick_seq_page.png" "$colour")
    echo "$name: $colour share $share"
    awk -v s="$share" 'BEGIN { exit !(s > 0.0001) }' || fail "the matrix shows no $colour"
done
if [ "$(compare -metric AE "$shots/fennick_seq_page.png" "$shots/fennick_seq_editor.png" null: 2>&1 | cut -d" " -f1)" = "0" ]; then
    fail "choosing another pattern changed nothing on screen"
fi
echo "$name: ok"
