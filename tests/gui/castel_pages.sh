#!/usr/bin/env bash
# The Castel pages end to end: the program starts under Xvfb with an emulated
# Castel, connects it, reads its 67 settings blocks and shows its device map;
# a click on a pad shows that pad's panel below the map, and a click on the
# page button shows the global settings page. Takes a screenshot of each and
# checks that the map's card, the panel's cards and the page are on screen.
#   castel_pages.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=castel_pages
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Castel
# The read from the device ends with the request for the global block (42).
wait_synced "f0 00 20 32 00 01 6b 00 42 00 f7"
sleep 2
repaint_window
capture "$win" "$shots/castel_device_map.png"
# The map: the page background and the picture's keys.
[ "$(bright_pixels "$shots/castel_device_map.png" 85% 860x140+300+360)" -gt 20000 ] || fail "no keyboard on the map"

# Pad 1 (in the DAW preset the pads stay available): its panel opens below the map.
xdotool mousemove --window "$win" 907 259 click 1 || fail "no click on the pad"
sleep 2
capture "$win" "$shots/castel_pad_panel.png"
cards=$(colour_share "$shots/castel_pad_panel.png" '#2a2828')
echo "$name: card share $cards on the pad panel"
awk -v c="$cards" 'BEGIN { exit !(c > 0.01) }' || fail "the pad panel's cards are not on screen"

# The global settings page.
xdotool mousemove --window "$win" 130 386 click 1 || fail "no click on the page button"
sleep 2
capture "$win" "$shots/castel_global_settings.png"
cards=$(colour_share "$shots/castel_global_settings.png" '#2a2828')
echo "$name: card share $cards on the global page"
awk -v c="$cards" 'BEGIN { exit !(c > 0.1) }' || fail "the global page's cards are not on screen"

finish_app
# Connecting reads the blocks; it sends no block back.
grep -Eiq "sendToMidiOutputs : .*00 20 32 00 01 6b 00 (3[6-9a-f]|4[0-3]) [0-7][0-9a-f] [0-7][0-9a-f]" "$log" \
    && fail "connecting sent settings to the device"
echo "$name: ok"
