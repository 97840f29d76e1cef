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
repaint_window
# The map: the page background and the picture's keys.
keyboard_shown() {
    local keys
    keys=$(bright_pixels "$1" 85% 860x140+300+360)
    echo "$name: bright keyboard pixels $keys"
    [ "$keys" -gt 20000 ]
}
capture_until "$win" "$shots/castel_device_map.png" "no keyboard on the map" keyboard_shown

# Pad 1 (in the DAW preset the pads stay available): its panel opens below the map, with cards
# that the map alone has not (the map's own card takes about a sixth of the window).
map_cards=$(colour_share "$shots/castel_device_map.png" '#2a2828')
echo "$name: card share $map_cards on the map"
xdotool mousemove --window "$win" 907 259 click 1 || fail "no click on the pad"
capture_until "$win" "$shots/castel_pad_panel.png" "the pad panel's cards are not on screen" \
    colour_above '#2a2828' "$(awk -v m="$map_cards" 'BEGIN { print m + 0.01 }')" "card (pad panel)"

# The global settings page: cards over a fifth of the window (the pad panel's less).
xdotool mousemove --window "$win" 130 386 click 1 || fail "no click on the page button"
capture_until "$win" "$shots/castel_global_settings.png" "the global page's cards are not on screen" \
    colour_above '#2a2828' 0.2 "card (global page)"

finish_app
# Connecting reads the blocks; it sends no block back.
grep -Eiq "sendToMidiOutputs : .*00 20 32 00 01 6b 00 (3[6-9a-f]|4[0-3]) [0-7][0-9a-f] [0-7][0-9a-f]" "$log" \
    && fail "connecting sent settings to the device"
echo "$name: ok"
