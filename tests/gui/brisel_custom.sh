#!/usr/bin/env bash
# The pad controller's custom-mode page end to end: the program starts under
# Xvfb with an emulated Brisel and shows the custom-mode page with its empty
# layout; a preset is chosen in the toolbar's selector (the page shows its
# coloured pads), a click on a pad opens its settings view in the side panel,
# and Save uploads it to the emulated device (the whole layout
# goes out, ending with its end message). Screenshots of each step.
#   brisel_custom.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=brisel_custom
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_brisel

custom_page_shown() { colour_above "$1" '#605E5F' 0.05 "page" && colour_above "$1" '#333333' 0.05 "empty pad"; }
capture_until "$win" "$shots/brisel_custom_empty.png" "the custom-mode page is not on screen" custom_page_shown
grep -qi "sendToMidiOutputs : f0 00 20 32 00 01 6d 7f 1[0-9a-d]" "$log" && fail "a layout went out before Save"

# The preset selector sits at the toolbar's top left; the next item is Factory Mode 1.
xdotool mousemove --window "$win" 360 170 click 1 || fail "no click"
wait_other_window "preset list"
xdotool key Down Return
before=$(bright_pixels "$shots/brisel_custom_empty.png" 45% 640x330+285+325)
lit_pads() {
    local lit
    lit=$(bright_pixels "$1" 45% 640x330+285+325)
    echo "$name: lit pad pixels $before before, $lit after the preset switch"
    [ "$lit" -gt $((before + 5000)) ]
}
capture_until "$win" "$shots/brisel_custom_preset.png" "the preset's pads are not shown" lit_pads

# A click on the first pad opens its settings in the side panel.
xdotool mousemove --window "$win" 334 390 click 1 || fail "no click on a pad"
capture_until "$win" "$shots/brisel_custom_pad_settings.png" "the pad's settings view did not come up" \
    differs "$shots/brisel_custom_preset.png" 230x380+940+150

xdotool mousemove --window "$win" 1060 718 click 1 || fail "no click on Save"
wait_for_send "f0 00 20 32 00 01 6d 7f 1d" 60

finish_app
echo "$name: ok"
