#!/usr/bin/env bash
# The Dovrin settings page end to end: the program starts under Xvfb with an
# emulated Dovrin, connects it, reads its settings and shows its page with the
# device's values. Takes a screenshot of the page's top and, scrolled, of its
# lower sections, checks the page's bands are on screen and that connecting
# sent no setting to the device (restoring the defaults on connection must not
# overwrite what the device holds).
#   dovrin_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=dovrin_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Dovrin
# The sync reads the 35 settings; the last request is the scale (command 51).
wait_synced "f0 00 20 32 7f 48 51 f7"
repaint_window

capture_until "$win" "$home/window.png" "the page's bands are not on screen" bands_shown
capture root "$shots/dovrin_page.png"
cp "$log" "$home/connect.log"

# The lower sections (output monitor, row C, MIDI and other settings), scrolled
# into view with the wheel over the row titles (a wheel over a knob turns it).
xdotool mousemove --window "$win" 330 500 || true
for _ in $(seq 1 40); do xdotool click 5; sleep 0.05; done
sleep 1
capture root "$shots/dovrin_page_lower.png"

finish_app

# Requests carry the command alone; a set message of a setting (commands 10 to
# 51) carries a value after it.
sets=$(grep -Ei "sendToMidiOutputs : f0 00 20 32 7f 48 [1-5][0-9a-f] [0-7][0-9a-f] f7" "$home/connect.log")
[ -z "$sets" ] || fail "connecting sent settings to the device: $sets"
echo "$name: ok"
