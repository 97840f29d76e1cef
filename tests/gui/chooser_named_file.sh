#!/usr/bin/env bash
# The file that a user names in the file chooser is the file opened, as a new user tries it with
# the emulated Tarvik: File > Save As saves projects/first.tarvik (its name typed in the chooser);
# beside it lies second.tarvik, random bytes. File > Load then starts on first.tarvik, highlighted,
# three times:
#   typed      second.tarvik typed in the file field and Open clicked: second.tarvik is the file
#              refused ("... was not loaded: it is not a project file"), where the highlighted
#              first.tarvik was loaded;
#   missing    missing.tarvik typed and Open clicked: a "File Not Found" box names it over the
#              chooser, which stays open; nothing is loaded;
#   row        missing.tarvik typed, then the row of second.tarvik clicked and Open clicked: the
#              row is the file taken (refused as above).
# No project is loaded at any step: nothing is sent to the device from a file.
#   chooser_named_file.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=chooser_named_file
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

# The File menu's entries (x, y) in the 1200x760 window; in the 600x500 chooser, its file field,
# its buttons and the second row of its list.
file_menu_x=20; load_y=65; save_as_y=119; entry_x=40
field_x=310; field_y=437; open_x=547; cancel_x=466; buttons_y=476; second_row_x=90; second_row_y=116

# A set message of one of the Tarvik's settings (commands 10 to 2A) with its value, as loading a
# project sends them.
setting_sent='sendToMidiOutputs : .*00 20 32 01 4f (1[0-9a-f]|2[0-9a]) [0-7][0-9a-f] f7'
refused() { echo "loadProjectFile : The file \"$projects/$1\" was not loaded: it is not a project file."; }

# load_chooser: File > Load, once its chooser is placed; sets chooser.
load_chooser() {
    menu_entry "$file_menu_x" "$entry_x" "$load_y" "File menu"
    wait_visible '^Choose a file to load' 40 || fail "$step: no file chooser after File > Load"
    chooser=$found
    wait_placed "$chooser" "$step: the file chooser"
}

# type_name <name>: the name typed in place of what the chooser's file field holds.
type_name() {
    click_for_focus "$chooser" "$field_x" "$field_y" "file chooser's file field"
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
}

# press_in <window> <key> <what>: the key pressed once the window has the keyboard focus. A key
# sent to a window (xdotool key --window) that closes at the press fails to send its release,
# and the server then holds the key down.
press_in() {
    for _ in $(seq 1 120); do
        [ "$(focused)" = "$1" ] && { xdotool key "$2"; return 0; }
        sleep 0.5
    done
    fail "$step: the $3 never had the keyboard focus (focus on $(focused))"
}

click_in_chooser() { xdotool mousemove --window "$chooser" "$1" "$2" click 1 || fail "$step: no click on the $3"; }

# expect_refused <file>: the chooser closed, and the Load Project box refuses that file (once more
# than before); the box is closed.
expect_refused() {
    local before=$2
    wait_gone '^Choose a file to load' "$step: file chooser"
    wait_visible '^Load Project$' 40 || fail "$step: no Load Project box after Open (sent settings: $(grep -Eic "$setting_sent" "$log"))"
    [ "$(grep -cF "$(refused "$1")" "$log")" -gt "$before" ] || fail "$step: $1 was not the file taken: $(grep 'loadProjectFile' "$log" | tail -1)"
    press_in "$found" Return "Load Project box"
    wait_gone '^Load Project$' "$step: Load Project box"
}

new_home
projects="$home/projects"
mkdir -p "$projects"
head -c 600 /dev/urandom > "$projects/second.tarvik"
start_app Tarvik
wait_synced "f0 00 20 32 01 4f 2a f7"

step=save
menu_entry "$file_menu_x" "$entry_x" "$save_as_y" "File menu"
wait_visible '^Choose a file to save' 40 || fail "$step: no file chooser after File > Save As"
choose_file "$found" "$projects/first.tarvik"
wait_gone '^Choose a file to save' "$step: file chooser"
for _ in $(seq 1 120); do [ -s "$projects/first.tarvik" ] && break; sleep 0.5; done
[ -s "$projects/first.tarvik" ] || fail "$step: first.tarvik was never saved"

step=typed
load_chooser
type_name second.tarvik
click_in_chooser "$open_x" "$buttons_y" "Open button"
expect_refused second.tarvik 0

step=missing
load_chooser
type_name missing.tarvik
click_in_chooser "$open_x" "$buttons_y" "Open button"
wait_visible '^File Not Found$' 40 || fail "$step: no box naming the missing file (sent settings: $(grep -Eic "$setting_sent" "$log"))"
box=$found
grep -qF "The file \"$projects/missing.tarvik\" does not exist." "$log" || fail "$step: the box does not name missing.tarvik"
wait_visible '^Choose a file to load' 1 || fail "$step: the chooser closed at a missing name"
press_in "$box" Return "File Not Found box"
wait_gone '^File Not Found$' "$step: File Not Found box"
click_in_chooser "$cancel_x" "$buttons_y" "Cancel button"
wait_gone '^Choose a file to load' "$step: file chooser"

step=row
load_chooser
type_name missing.tarvik
click_in_chooser "$second_row_x" "$second_row_y" "row of second.tarvik"
click_in_chooser "$open_x" "$buttons_y" "Open button"
expect_refused second.tarvik 1

finish_app
grep -q "loadProjectFile : .*first.tarvik" "$log" && fail "first.tarvik was taken: $(grep 'loadProjectFile' "$log")"
grep -Eqi "$setting_sent" "$log" && fail "a project was loaded: its settings were sent"
echo "$name: ok"
