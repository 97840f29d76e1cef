#!/usr/bin/env bash
# The Fennick settings page end to end: the program starts under Xvfb with an
# emulated Fennick, connects it, reads its 35 settings blocks and shows its
# page with the device's values. Takes a screenshot of each of the four tabs,
# checks that each shows its panels and differs from the others, and that the
# read sent no setting to the device.
#   fennick_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=fennick_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Fennick
# The read ends with the get of the last block (bank B knob maxima, 74 20 01).
wait_synced "f0 00 20 32 00 01 42 00 74 20 01 f7"
sleep 1
repaint_window

# The tab bar lies along the top of the page; the tabs' centres, left to right.
tabs=("global:300" "knobs:361" "channels:432" "cvgate:505")
previous=""
tab_shown() {
    colour_above "$1" '#2a2828' 0.05 "$tab: panel" && { [ -z "$previous" ] || differs "$1" "$previous"; }
}
for entry in "${tabs[@]}"; do
    tab=${entry%%:*}; x=${entry##*:}
    xdotool mousemove --window "$win" "$x" 155 click 1 || fail "no click on the $tab tab"
    shot="$shots/fennick_page_$tab.png"
    # The groups' panels (0x2a2828) fill a good part of every tab, each unlike the tab before it.
    capture_until "$win" "$shot" "the $tab tab shows no panels, or looks like the tab before it" tab_shown
    previous=$shot
done

finish_app

[ -f "$log" ] || fail "no log"
grep -q "LumenstationComponent::sendToMidiOutputs" "$log" || fail "nothing was sent to the device"
# Gets carry the command and its fixed bytes alone; a set carries values after them.
if grep -Eiq "sendToMidiOutputs : .*42 00 74 (10|11|12|14|2b|1d 00) [0-7][0-9a-f] " "$log"; then
    fail "connecting sent settings to the device"
fi
echo "$name: ok"
