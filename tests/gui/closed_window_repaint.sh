#!/usr/bin/env bash
# What lay under a closed window is painted again: each kind of window the
# program opens over its main window leaves no picture behind once it closes,
# on a bare X server and under a window manager. One row per kind: a settings
# page's combo box popup, the plug-in host's add menu, an alert box ("Load
# Project"), the file chooser before it (while that box is up), the sync
# window and the "Device Update Result" box at the end of a firmware update.
# Each row first checks that the window did cover the area it compares (a
# window that never appeared fails), then that the area matches the screen
# taken before the window opened.
#   closed_window_repaint.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=closed_window_repaint
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

# The menu bar's menus and items, and the page's places, in the 1200x760 window.
file_menu_x=24; device_menu_x=80; menu_y=15
load_item_y=65; sync_item_y=43; firmware_item_y=75
combo_x=627; combo_y=203
# The Kelpin's settings read asks for this setting last.
settings_read_last="sendToMidiOutputs : f0 00 20 32 7f 42 21 f7"
# The OK button of the 400x200 update result box, in the box.
result_ok_x=200; result_ok_y=170
plugin_host_button_x=130; plugin_host_button_y=725; graph_x=700; graph_y=300
# The pointer rests here between steps, off the main window, so no hover changes its picture.
rest_x=1270; rest_y=795

screen() { capture root "$1" "screen capture"; }
rest_pointer() { xdotool mousemove "$rest_x" "$rest_y"; }

# differing <a> <b> <crop> [masked]: the number of pixels that differ in that
# part of the screen, not counting those in the masked part.
differing() {
    local a=$1 b=$2
    if [ -n "${4:-}" ]; then
        local draw
        draw=$(awk -v g="$4" 'BEGIN { split(g, p, /[x+]/); printf "rectangle %d,%d %d,%d", p[3], p[4], p[3] + p[1] - 1, p[4] + p[2] - 1 }')
        $IM "$a" -fill black -draw "$draw" "$home/masked_a.png"; a="$home/masked_a.png"
        $IM "$b" -fill black -draw "$draw" "$home/masked_b.png"; b="$home/masked_b.png"
    fi
    compare -metric AE -fuzz 2% "$a[$3]" "$b[$3]" null: 2>&1 | awk '{ print int($1) }'
}

# The program's visible windows.
windows() { timeout 5 xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort; }

# await_new_window <windows before> <what> [name]: waits for a window of the
# program that was not up before (and has that name); sets found.
await_new_window() {
    found=""
    for _ in $(seq 1 60); do
        if [ -n "${3:-}" ]; then
            found=$(comm -13 <(echo "$1") <(timeout 5 xdotool search --all --onlyvisible --pid "$pid" --name "$3" 2>/dev/null | sort) | head -1)
        else
            found=$(comm -13 <(echo "$1") <(windows) | head -1)
        fi
        [ -n "$found" ] && return 0
        sleep 0.25
    done
    fail "($wm) no $2 appeared"
}

# The screen area of a window, with the frame a window manager put round it,
# as a crop geometry.
area_of() {
    xwininfo -frame -id "$1" | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { if (x < 0) { w += x; x = 0 } if (y < 0) { h += y; y = 0 } print w "x" h "+" x "+" y }'
}

# Checks of a screen shot (the file) against the screen before the window opened:
# cover_shown <shot> <kind> <area>: the window covers most of its area, which differs from before;
# before_shown <shot> <kind> <area> [masked]: that area, but the masked part, is as before.
cover_shown() {
    local pixels shown
    pixels=$(awk -v g="$3" 'BEGIN { split(g, p, /[x+]/); print p[1] * p[2] }')
    shown=$(differing "$home/before.png" "$1" "$3")
    echo "$name: ($wm) $2: $shown of $pixels pixels changed while it was open"
    [ "$shown" -gt $((pixels / 4)) ]
}

before_shown() {
    local left
    left=$(differing "$home/before.png" "$1" "$3" "${4:-}")
    echo "$name: ($wm) $2: $left pixels differ from the screen before it opened"
    [ "$left" -lt 50 ]
}

# covered <kind> <area>: the screen ("$home/open.png") once the window covers its area.
covered() {
    capture_until root "$home/open.png" "($wm) the $1 did not cover its area" cover_shown "$1" "$2"
}

# repainted <kind> <area> <shot> [masked]: the screen (the shot) once that area is as before; a
# closed window that left its picture there fails.
repainted() {
    capture_until root "$3" "($wm) the closed $1 left its picture" before_shown "$1" "$2" "${4:-}"
}

# row <kind> <open command> <close command> [name]: the screen before, the
# window opened by the command (with that name), the screen while it is up,
# the window closed, the screen after.
row() {
    local kind=$1 open=$2 close=$3 up area
    rest_pointer; sleep 0.5
    screen "$home/before.png"
    up=$(windows)
    $open
    await_new_window "$up" "$kind" "${4:-}"
    # Moving the pointer makes events that would repaint the window anyway:
    # it rests before the window closes, and stays there.
    rest_pointer
    wait_placed "$found" "($wm) the $kind"
    area=$(area_of "$found")
    covered "$kind" "$area"
    $close
    wait_window_closed "$found" "$kind"
    repainted "$kind" "$area" "$home/closed.png"
}

wait_window_closed() {
    for _ in $(seq 1 120); do
        windows | grep -qx "$1" || return 0
        sleep 0.25
    done
    fail "($wm) the $2 never closed"
}

press() { xdotool key "$1"; }
menu_item() { menu_entry "$1" "$1" "$2" "menu at $1"; }

open_combo() { click_at "$combo_x" "$combo_y"; }
open_sync() { menu_item "$device_menu_x" "$sync_item_y"; }
open_add_menu() { xdotool mousemove --window "$win" "$graph_x" "$graph_y" click 3; }
close_by_escape() { press Escape; }
close_by_return() { press Return; }
close_sync() { :; }   # the read ends by itself

# The file chooser, and over it once a file is chosen the "Load Project" box
# that refuses the file: the chooser's area outside the box is as before while
# the box is up, the box's area once it is closed.
load_project_rows() {
    local up chooser chooser_area box box_area
    echo "not a project" > "$home/broken.json"
    rest_pointer; sleep 0.5
    screen "$home/before.png"
    up=$(windows)
    menu_item "$file_menu_x" "$load_item_y"
    await_new_window "$up" "file chooser" '^Choose a file to load'; chooser=$found
    rest_pointer
    wait_placed "$chooser" "($wm) the file chooser"
    chooser_area=$(area_of "$chooser")
    covered file_chooser "$chooser_area"
    up=$(windows)
    choose_file "$chooser" "$home/broken.json"
    await_new_window "$up" "Load Project box" '^Load Project$'; box=$found
    wait_window_closed "$chooser" "file chooser"
    wait_placed "$box" "($wm) the Load Project box"
    box_area=$(area_of "$box")
    repainted file_chooser "$chooser_area" "$home/box.png" "$box_area"
    covered alert_box "$box_area"
    press Return
    wait_window_closed "$box" "Load Project box"
    repainted alert_box "$box_area" "$home/closed.png"
}

# The "Device Update Result" box at the end of a firmware update from a file.
# The update sets the device up afresh, and the settings read that follows puts
# its sync window over the box, at the same place: a click there before the read
# has ended would cancel the read. So the row waits until the read has sent its
# last request again and its window has closed; then a single click on the
# box's button closes it.
update_result_row() {
    local up chooser box area reads
    head -c 700 /dev/urandom > "$home/firmware.bin"
    reads=$(grep -c "$settings_read_last" "$log")
    rest_pointer; sleep 0.5
    screen "$home/before.png"
    up=$(windows)
    menu_item "$device_menu_x" "$firmware_item_y"
    await_new_window "$up" "firmware file chooser" '^Select a firmware file'; chooser=$found
    choose_file "$chooser" "$home/firmware.bin"
    await_new_window "$up" "update result box" '^Device Update Result$'; box=$found
    wait_window_closed "$chooser" "firmware file chooser"
    wait_log_grows "$settings_read_last" "$reads" "($wm) no settings read followed the update"
    wait_gone '^Sync' "sync window after the update"
    rest_pointer
    wait_placed "$box" "($wm) the update result box"
    area=$(area_of "$box")
    covered result_box "$area"
    # The button takes a click released over it. The pointer then stays where
    # it is until the screen is taken: moving it would wake the program, which
    # would hide a picture left behind.
    xdotool mousemove --window "$box" "$result_ok_x" "$result_ok_y"; sleep 0.3
    xdotool click 1
    wait_window_closed "$box" "update result box"
    repainted result_box "$area" "$home/closed.png"
    rest_pointer
}

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager

    start_read_kelpin

    row sync_window open_sync close_sync '^Sync'
    row combo_popup open_combo close_by_escape

    load_project_rows
    update_result_row
    # Last: the plug-in host stays open over the page.
    capture "$win" "$home/page.png"
    click_at "$plugin_host_button_x" "$plugin_host_button_y"
    capture_until "$win" "$home/host.png" "($wm) the plug-in host did not open" still content_changed "$home/page.png"
    row add_menu open_add_menu close_by_escape

    finish_app
    echo "$name: ($wm) ok"
done
echo "$name: ok"
