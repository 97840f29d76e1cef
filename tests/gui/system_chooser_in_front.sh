#!/usr/bin/env bash
# Debian's zenity, the chooser program of most desktops, as a user meets it under openbox with the
# emulated Tarvik: File > Save As opens it in front of the main window, in the program's working
# folder with project.tarvik proposed; a hand click on the main window's File menu, where the
# chooser does not cover it, leaves the chooser the top-most window of the manager's stacking order
# (the manager keeps it above the main window) and then with the keyboard focus, and opens no menu;
# a name typed at once (GTK selects the proposed name's stem) and Return save that file in the
# program's working folder.
#   system_chooser_in_front.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=system_chooser_in_front
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"
source "$(dirname "$0")/lib/window_manager.bash"

command -v zenity > /dev/null || fail "zenity is not installed (scripts/install-deps.sh installs it)"
file_menu_x=20; save_as_y=119; entry_x=40

start_window_manager
fresh_home
# No stand-ins: the program finds Debian's zenity on the PATH.
system_choosers="$home/no-stand-ins"; mkdir -p "$system_choosers" "$home/work"
cd "$home/work" || fail "no working folder"
start_app Tarvik
wait_synced "f0 00 20 32 01 4f 2a f7"

menu_entry "$file_menu_x" "$entry_x" "$save_as_y" "File menu"
find_window '^Choose a file to save' "zenity's chooser after File > Save As"; chooser=$found
wait_placed "$chooser" "zenity's chooser"
wait_in_front "$chooser" "chooser, as it opened"
# The point clicked is outside the chooser and its frame.
read -r mx my _ _ < <(window_geometry "$win")
read -r fl fr ft fb < <(xprop -id "$chooser" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r cx cy cw ch < <(window_geometry "$chooser")
click_x=$((mx + file_menu_x)); click_y=$((my + 15))
[ "$click_x" -lt $((cx - fl)) ] || [ "$click_y" -lt $((cy - ft)) ] || [ "$click_x" -ge $((cx + cw + fr)) ] || [ "$click_y" -ge $((cy + ch + fb)) ] \
    || fail "the chooser ($cx,$cy ${cw}x$ch) covers the main window's File menu at $click_x,$click_y"

others=$(visible_others | grep -c .)
# The window manager takes the click first (it focuses the main window for it, and raises it
# unless it keeps a window above it) and only then lets the program have it, which brings its
# chooser back in front with the focus. The program is held still while the manager handles the
# click, so that what the manager did with it shows whatever the program does afterwards: the
# chooser stays in front only as a window the manager keeps above the main window.
kill -STOP "$pid"
hand_click "$win" "$file_menu_x" 15
openbox_settled
in_front=$(front_window)
kill -CONT "$pid"
[ "$in_front" = "$chooser" ] \
    || fail "the chooser went behind the main window at a click on its File menu: in front $in_front (\"$(xdotool getwindowname "$in_front" 2>/dev/null)\"), the chooser is $chooser"
wait_in_front "$chooser" "chooser, after a click on the main window's File menu"
[ "$(visible_others | grep -c .)" = "$others" ] || fail "a click on the File menu while the chooser was open opened a window"

# GTK's save chooser has the proposed name's stem selected in its name field (project of
# project.tarvik): typing replaces it.
xdotool type --delay 20 typed
press_keys Return
for _ in $(seq 1 120); do [ -s "$home/work/typed.tarvik" ] && break; sleep 0.5; done
[ -s "$home/work/typed.tarvik" ] || fail "the name typed in the chooser was not saved (in the working folder: $(ls "$home/work"))"
[ -e "$home/work/project.tarvik" ] && fail "the proposed project.tarvik was saved in place of the typed name"
wait_gone '^Choose a file to save' "zenity's chooser, after Return"
finish_app
echo "$name: ok"
