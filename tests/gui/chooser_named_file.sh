#!/usr/bin/env bash
# The program's own file chooser (the system has no chooser program here), as a new user meets it
# with the emulated Tarvik, on a bare X server, under openbox and under the test window manager
# (which frames every window late), every click as a hand gives it (press, a moment, release).
# File > Save As saves projects/first.tarvik (its name typed in the chooser); beside it lies
# second.tarvik, random bytes. Then:
#   typed      File > Load, second.tarvik typed in the file field and Open clicked: second.tarvik
#              is the file refused ("... was not loaded: it is not a project file"), not the
#              highlighted first.tarvik;
#   missing    missing.tarvik typed and Open clicked: the "File Not Found" box naming it is in
#              front of the chooser with the keyboard focus, and stays so at a click on the main
#              window, the chooser staying above the main window; Return closes that box and the
#              chooser stays open;
#   after box  that box closed, second.tarvik typed at once (no click in the chooser) replaces
#              missing.tarvik in the file field: Open takes second.tarvik, refused;
#   escape     Escape pressed in the file field (after a click in it) cancels the chooser;
#   row        missing.tarvik typed, then the row of second.tarvik clicked and Open clicked: the
#              row is the file taken;
#   row keys   the row of second.tarvik clicked, then missing.tarvik typed at once and Open clicked:
#              the keys typed in the list started a new name in the file field, so the "File Not
#              Found" box names missing.tarvik (second.tarvik is not taken);
#   overwrite  File > Save As, first.tarvik's path typed and Save clicked: the "File already exists"
#              question is in front with the focus; Escape answers it (Cancel) and the file is
#              unchanged;
#   folder     in that chooser, in the projects folder, New Folder: its box in front with the
#              focus; the name of the
#              existing file typed and Return: the box saying the folder could not be made is in
#              front with the focus, and Return closes it;
#   row keys save
#              in that chooser, the row of second.tarvik clicked, then keyed.tarvik typed at once
#              and Save clicked: keyed.tarvik is saved, with no question about replacing
#              second.tarvik;
#   window     the chooser has the manager's frame with a title bar and its name (_NET_WM_NAME);
#              under openbox it moves by a drag of its title bar, and the manager's close request
#              (wmctrl -c by its title) cancels it; elsewhere Cancel does;
#   typed save File > Save As, typedname.tarvik typed at once (no click in the chooser) and Save
#              clicked: typedname.tarvik is saved in the folder the chooser opened in (the
#              program's working folder, the home here), not the project.tarvik it proposed;
#   back in front
#              File > Save As, abc typed at once in place of the name proposed, a click on the main
#              window (the chooser comes back in front), then d.tarvik typed and Return: the name
#              the user typed was kept as it was left, so abcd.tarvik is saved, not d.tarvik. Where
#              no manager takes the focus at a click (none, test), the program gives the focus back
#              to the chooser before it learns that it had left it: there the focus has left the
#              program before the click (to the root window, as when another program that took it
#              has closed).
# No project is loaded at any step: nothing is sent to the device from a file.
#   chooser_named_file.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=chooser_named_file
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"
# The program runs in its home, where File > Save As proposes its project.tarvik.
app=$(readlink -f "$app"); shots=$(readlink -f "$shots")
source "$(dirname "$0")/lib/window_manager.bash"

# The File menu's entries (x, y) in the 1200x760 window, and a point of the main window that no
# chooser or box covers; in the 600x500 chooser, its file field, its buttons and the second row of
# its list.
file_menu_x=20; load_y=65; save_as_y=119; entry_x=40; main_x=1150; main_y=740
field_x=310; field_y=437; action_x=547; cancel_x=466; new_folder_x=50; buttons_y=476; second_row_x=90; second_row_y=116

# A set message of one of the Tarvik's settings (commands 10 to 2A) with its value, as loading a
# project sends them.
setting_sent='sendToMidiOutputs : .*00 20 32 01 4f (1[0-9a-f]|2[0-9a]) [0-7][0-9a-f] f7'
refused() { echo "loadProjectFile : The file \"$projects/$1\" was not loaded: it is not a project file."; }

# open_chooser <entry y> <title pattern>: File > that entry, once its chooser is placed; sets chooser.
open_chooser() {
    menu_entry "$file_menu_x" "$entry_x" "$1" "($wm) File menu"
    wait_visible "$2" 40 || fail "$step: no file chooser after the File menu's entry"
    chooser=$found
    wait_placed "$chooser" "$step: the file chooser"
}

# type_name <name>: the name typed in place of what the chooser's file field holds.
type_name() {
    click_for_focus "$chooser" "$field_x" "$field_y" "file chooser's file field"
    press_keys ctrl+a
    xdotool type --delay 20 "$1"
}

# press_in <window> <key> <what>: the key pressed once the window is in front with the focus.
press_in() {
    wait_in_front "$1" "$3"
    press_keys "$2"
}

# stacked_above <window> <other>: the window is above the other in the stacking order.
stacked_above() {
    local order
    if [ "$wm" = openbox ]; then
        order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g' | tr ' ' '\n' | grep . | tac)
    else
        order=$(xwininfo -root -children | awk '/^ +0x/ { print $1 }' | while read -r w; do
                    [ "$wm" = test ] && w=$(xwininfo -id "$w" -children | awk '/^ +0x/ { print $1; exit }')
                    echo "$w"; done)
    fi
    order=$(for w in $order; do [ -n "$w" ] && printf '%d\n' "$w"; done)
    [ "$(printf '%s\n' "$order" | grep -nx "$1" | cut -d: -f1)" -lt "$(printf '%s\n' "$order" | grep -nx "$2" | cut -d: -f1)" ]
}

# await_unless <what> <message> <check...> -- <wrong check...>: waits (a minute at most) until the
# check holds, failing with the message as soon as the wrong check holds (each a command with its
# arguments).
await_unless() {
    local what=$1 message=$2 check=() wrong=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do check+=("$1"); shift; done
    shift; wrong=("$@")
    for _ in $(seq 1 120); do
        "${wrong[@]}" && fail "$step: $message"
        "${check[@]}" && return 0
        sleep 0.5
    done
    fail "$step: $what never came"
}

# expect_refused <file> <refusals before>: the chooser closed, and the Load Project box refuses
# that file (once more than before); the box is closed.
expect_refused() {
    wait_gone '^Choose a file to load' "$step: file chooser"
    wait_visible '^Load Project$' 40 || fail "$step: no Load Project box after Open (sent settings: $(grep -Eic "$setting_sent" "$log"))"
    [ "$(grep -cF "$(refused "$1")" "$log")" -gt "$2" ] || fail "$step: $1 was not the file taken: $(grep 'loadProjectFile' "$log" | tail -1)"
    press_in "$found" Return "($wm) Load Project box"
    wait_gone '^Load Project$' "$step: Load Project box"
}

for wm in none openbox test; do
    start_row_manager "$wm" LUMEN_TEST_WM_DELAY_MS=1000
    fresh_home
    cd "$home" || fail "no home"
    projects="$home/projects"
    mkdir -p "$projects"
    head -c 600 /dev/urandom > "$projects/second.tarvik"
    start_app Tarvik
    wait_synced "f0 00 20 32 01 4f 2a f7"

    step="($wm) save"
    menu_entry "$file_menu_x" "$entry_x" "$save_as_y" "($wm) File menu"
    wait_visible '^Choose a file to save' 40 || fail "$step: no file chooser after File > Save As"
    choose_file "$found" "$projects/first.tarvik"
    wait_gone '^Choose a file to save' "$step: file chooser"
    for _ in $(seq 1 120); do [ -s "$projects/first.tarvik" ] && break; sleep 0.5; done
    [ -s "$projects/first.tarvik" ] || fail "$step: first.tarvik was never saved"
    saved=$(md5sum < "$projects/first.tarvik")

    step="($wm) typed"
    open_chooser "$load_y" '^Choose a file to load'
    type_name second.tarvik
    hand_click "$chooser" "$action_x" "$buttons_y"
    expect_refused second.tarvik 0

    step="($wm) missing"
    open_chooser "$load_y" '^Choose a file to load'
    type_name missing.tarvik
    hand_click "$chooser" "$action_x" "$buttons_y"
    wait_visible '^File Not Found$' 40 || fail "$step: no box naming the missing file (sent settings: $(grep -Eic "$setting_sent" "$log"))"
    box=$found
    grep -qF "The file \"$projects/missing.tarvik\" does not exist." "$log" || fail "$step: the box does not name missing.tarvik"
    wait_in_front "$box" "$step: File Not Found box"
    hand_click "$win" "$main_x" "$main_y"
    wait_in_front "$box" "$step: File Not Found box, after a click on the main window"
    stacked_above "$chooser" "$win" || fail "$step: the chooser went behind the main window"
    press_keys Return
    wait_gone '^File Not Found$' "$step: File Not Found box"
    wait_visible '^Choose a file to load' 1 || fail "$step: the chooser closed at a missing name"

    step="($wm) after box"
    wait_in_front "$chooser" "$step: file chooser, after the File Not Found box closed"
    xdotool type --delay 20 second.tarvik
    hand_click "$chooser" "$action_x" "$buttons_y"
    await_unless "Load Project box" \
        "the name typed after the File Not Found box closed did not reach the file field: Open took missing.tarvik again" \
        wait_visible '^Load Project$' 1 -- wait_visible '^File Not Found$' 1
    expect_refused second.tarvik 1

    step="($wm) escape"
    open_chooser "$load_y" '^Choose a file to load'
    click_for_focus "$chooser" "$field_x" "$field_y" "file chooser's file field"
    press_keys Escape
    wait_gone '^Choose a file to load' "$step: file chooser, at Escape in its file field"

    step="($wm) row"
    open_chooser "$load_y" '^Choose a file to load'
    type_name missing.tarvik
    hand_click "$chooser" "$second_row_x" "$second_row_y"
    hand_click "$chooser" "$action_x" "$buttons_y"
    expect_refused second.tarvik 2

    step="($wm) row keys"
    open_chooser "$load_y" '^Choose a file to load'
    wait_in_front "$chooser" "$step: file chooser"
    hand_click "$chooser" "$second_row_x" "$second_row_y"
    xdotool type --delay 20 missing.tarvik
    hand_click "$chooser" "$action_x" "$buttons_y"
    await_unless "File Not Found box" \
        "the keys typed after a click on the row of second.tarvik did not start a new name: Open took second.tarvik" \
        wait_visible '^File Not Found$' 1 -- wait_visible '^Load Project$' 1
    [ "$(grep -cF "The file \"$projects/missing.tarvik\" does not exist." "$log")" -gt 1 ] \
        || fail "$step: the name typed was not missing.tarvik: $(grep 'FileChooserWindow::take' "$log" | tail -1)"
    press_in "$found" Return "$step: File Not Found box"
    wait_gone '^File Not Found$' "$step: File Not Found box"
    press_in "$chooser" Escape "$step: file chooser"
    wait_gone '^Choose a file to load' "$step: file chooser"

    step="($wm) overwrite"
    open_chooser "$save_as_y" '^Choose a file to save'
    type_name "$projects/first.tarvik"
    hand_click "$chooser" "$action_x" "$buttons_y"
    wait_visible '^File already exists$' 40 || fail "$step: no question before first.tarvik is replaced"
    press_in "$found" Escape "$step: File already exists question"
    wait_gone '^File already exists$' "$step: File already exists question"
    [ "$(md5sum < "$projects/first.tarvik")" = "$saved" ] || fail "$step: first.tarvik changed though the question was cancelled"

    step="($wm) folder"
    # The projects folder entered (its name taken by Save), where New Folder makes the folder.
    type_name "$projects"
    hand_click "$chooser" "$action_x" "$buttons_y"
    hand_click "$chooser" "$new_folder_x" "$buttons_y"
    wait_visible '^New Folder$' 40 || fail "$step: no New Folder box"
    ask=$found
    wait_in_front "$ask" "$step: New Folder box"
    xdotool type --delay 20 first.tarvik
    press_keys Return
    for _ in $(seq 1 80); do
        failed=$(timeout 5 xdotool search --onlyvisible --name '^New Folder$' 2>/dev/null | grep -vx "$ask" | head -1)
        [ -n "$failed" ] && break
        sleep 0.5
    done
    [ -n "$failed" ] || fail "$step: no box saying that the folder was not made"
    wait_in_front "$failed" "$step: box saying that the folder was not made"
    press_keys Return
    wait_gone '^New Folder$' "$step: New Folder boxes"

    step="($wm) row keys save"
    wait_in_front "$chooser" "$step: file chooser, after the New Folder boxes closed"
    hand_click "$chooser" "$second_row_x" "$second_row_y"
    xdotool type --delay 20 keyed.tarvik
    hand_click "$chooser" "$action_x" "$buttons_y"
    await_unless "keyed.tarvik saved" \
        "the keys typed after a click on the row of second.tarvik did not start a new name: Save asked to replace second.tarvik" \
        test -s "$projects/keyed.tarvik" -- wait_visible '^File already exists$' 1
    wait_gone '^Choose a file to save' "$step: file chooser"

    step="($wm) window"
    open_chooser "$save_as_y" '^Choose a file to save'
    read -r _ _ top _ < <(xprop -id "$chooser" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [ "$wm" = none ] || [ "${top:-0}" -ge 10 ] || fail "$step: the chooser has no title bar from the manager (frame $(xprop -id "$chooser" _NET_FRAME_EXTENTS))"
    xprop -id "$chooser" _NET_WM_NAME | grep -qF '= "Choose a file to save..."' || fail "$step: the chooser's name: $(xprop -id "$chooser" _NET_WM_NAME)"
    if [ "$wm" = openbox ]; then
        read -r x y _ _ < <(window_geometry "$chooser")
        xdotool mousemove $((x + 200)) $((y - top / 2)); sleep 0.3
        # A hand drags in steps; the manager takes the drag once it has moved past its threshold.
        xdotool mousedown 1; sleep 0.25
        for i in $(seq 1 10); do xdotool mousemove $((x + 200 + 6 * i)) $((y - top / 2 + 4 * i)); sleep 0.05; done
        sleep 0.25; xdotool mouseup 1
        wait_placed "$chooser" "$step: the chooser dragged by its title bar"
        read -r nx ny _ _ < <(window_geometry "$chooser")
        [ $((nx - x)) = 60 ] && [ $((ny - y)) = 40 ] || fail "$step: a drag of the title bar by 60,40 moved the chooser from $x,$y to $nx,$ny"
        wmctrl -c 'Choose a file to save' || fail "$step: wmctrl found no window named as the chooser"
    else
        hand_click "$chooser" "$cancel_x" "$buttons_y"
    fi
    wait_gone '^Choose a file to save' "$step: file chooser, at the manager's close request"
    [ "$(md5sum < "$projects/first.tarvik")" = "$saved" ] || fail "$step: first.tarvik changed"

    step="($wm) typed save"
    open_chooser "$save_as_y" '^Choose a file to save'
    wait_in_front "$chooser" "$step: file chooser"
    xdotool type --delay 20 typedname.tarvik
    hand_click "$chooser" "$action_x" "$buttons_y"
    wait_gone '^Choose a file to save' "$step: file chooser"
    await_unless "typedname.tarvik saved" \
        "the name typed at once did not reach the file field: Save wrote the proposed project.tarvik" \
        test -s "$home/typedname.tarvik" -- test -e "$home/project.tarvik"

    step="($wm) back in front"
    open_chooser "$save_as_y" '^Choose a file to save'
    wait_in_front "$chooser" "$step: file chooser"
    xdotool type --delay 20 abc
    [ "$wm" = openbox ] || { wm_settled; xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ { print $4 }')"; }
    hand_click "$win" "$main_x" "$main_y"
    wait_in_front "$chooser" "$step: file chooser, after a click on the main window"
    xdotool type --delay 20 d.tarvik
    press_keys Return
    await_unless "abcd.tarvik saved" \
        "the name typed was selected again as the chooser came back in front: the keys after it replaced it, and d.tarvik was saved" \
        test -s "$home/abcd.tarvik" -- test -e "$home/d.tarvik"
    wait_gone '^Choose a file to save' "$step: file chooser"

    finish_app
    grep -q "loadProjectFile : .*first.tarvik" "$log" && fail "($wm) first.tarvik was taken: $(grep 'loadProjectFile' "$log")"
    grep -Eqi "$setting_sent" "$log" && fail "($wm) a project was loaded: its settings were sent"
    stop_row_manager "$wm"
done
echo "$name: ok"
