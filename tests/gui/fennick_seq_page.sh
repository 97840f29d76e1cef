#!/usr/bin/env bash
# The Fennick sequencer page end to end: the program starts under Xvfb with an
# emulated Fennick, connects it and reads its settings; the Sequencer page is
# opened and Load reads the whole sequencer project (86 items, the last the
# drum track's pattern 16). Screenshots of the page with the project read from
# the device and of the track editor's notes after choosing another pattern;
# the two must differ and the page must show the matrix' track colours. Pop Out
# then moves the editor into its own system window: on screen, titled with the
# pattern, 900 x 600, showing the track's notes; Dock hides it, the next Pop Out
# shows the same window again and entering song mode docks the editor.
#   fennick_seq_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=fennick_seq_page
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/fennick_sequencer.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

load_fennick_project
# The matrix shows the project read: its track colours are on screen.
matrix_shown() {
    colour_above "$1" '#50c878' 0.0001 "matrix #50c878" && colour_above "$1" '#4a90d9' 0.0001 "matrix #4a90d9"
}
capture_until "$win" "$shots/fennick_seq_page.png" "the matrix does not show the project's track colours" matrix_shown

# Pattern 3 of Track 2 into the editor: the screen changes.
xdotool mousemove --window "$win" 530 293 click 1 || fail "no click on a pattern cell"
repaint_window
capture_until "$win" "$shots/fennick_seq_editor.png" "choosing another pattern changed nothing on screen" \
    differs "$shots/fennick_seq_page.png"

# The map state of a system window: IsViewable, IsUnMapped, or none.
map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State/ { print $3 }'; }
wait_map_state() {
    for _ in $(seq 1 20); do
        [ "$(map_state "$1")" = "$2" ] && return 0
        sleep 0.5
    done
    fail "$3 (map state $(map_state "$1"))"
}
pop_out_dock() { xdotool mousemove --window "$win" 808 501 click 1 || fail "no click on Pop Out / Dock"; }

pop_out_dock
find_window '^Track 2  -  Pattern 3$' "editor window"; editor=$found
wait_map_state "$editor" IsViewable "the editor window is not on screen"
size=$(xwininfo -id "$editor" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 900x600 ] || fail "the editor window is $size, not 900x600"
# The grid scrolls with the wheel and the keys follow it. The project read from the device
# uses every note slot, so a click adds no note; after Ctrl+A and Delete a click on an empty
# cell adds one, drawn in the track colour in the grid and as a bar in the value lane below.
grid=770x405+106+80; lane=770x90+106+500; keys=96x400+8+80
keys_shown() {
    local white
    white=$(bright_pixels "$1" 80% "$keys")
    echo "$name: editor window: $white bright pixels of the piano keys"
    [ "$white" -gt 5000 ]
}
capture_until "$editor" "$shots/fennick_seq_popout_top.png" "the editor window shows no piano keys" keys_shown
xdotool mousemove --window "$editor" 480 300 || fail "no pointer over the grid"
for _ in $(seq 1 25); do xdotool click --window "$editor" 5; done
# Scrolled: the keys moved from the top, and the picture has stopped changing.
capture_until "$editor" "$shots/fennick_seq_popout_before.png" "the piano keys did not follow the grid's scrolling" \
    still differs "$shots/fennick_seq_popout_top.png" "$keys"
click_for_focus "$editor" 300 300 "editor window's grid"
xdotool key ctrl+a Delete || fail "no keys for the grid"
sleep 0.5
xdotool click 1 || fail "no click on the grid"
track_pixels() { $IM "$1" -alpha off -crop "$2" +repage -fill black +opaque '#e0803a' -fill white -opaque '#e0803a' -format '%[fx:round(mean*w*h)]' info:; }
note_added() {
    local area before after added=0
    for area in grid:$grid lane:$lane; do
        before=$(track_pixels "$shots/fennick_seq_popout_before.png" "${area#*:}")
        after=$(track_pixels "$1" "${area#*:}")
        echo "$name: editor window ${area%%:*}: $before -> $after pixels in the track colour"
        [ "$after" -gt $((before + 100)) ] || added=1
    done
    return $added
}
capture_until "$editor" "$shots/fennick_seq_popout.png" "the new note does not show in the grid and the lane" note_added

# Moved off the page's buttons, as a user would; the window keeps that place.
move_window "$editor" 370 540 900 600 "the editor window"
pop_out_dock
wait_map_state "$editor" IsUnMapped "Dock left the editor window on screen"
pop_out_dock
wait_map_state "$editor" IsViewable "the second Pop Out did not show the editor window again"
place=$(xwininfo -id "$editor" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }')
[ "$place" = 370,540 ] || fail "the editor window came back at $place, not where it was left"
[ "$(search_windows --name '^Track 2  -  Pattern 3$' | wc -l)" -eq 1 ] || fail "a second editor window was made"
xdotool mousemove --window "$win" 785 168 click 1 || fail "no click on the song mode switch"
wait_map_state "$editor" IsUnMapped "song mode left the editor window on screen"

finish_app

expect_fennick_project_read
echo "$name: ok"
