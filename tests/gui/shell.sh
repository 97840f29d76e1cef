#!/usr/bin/env bash
# Shell screenshot test: the program starts under Xvfb with an emulated Halvo
# and the MIDI monitor shown; the screenshot shows the header with the device's
# button, the side panel and the monitor with its rows.
#   shell.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=shell; screen=1600x900x24
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

# The monitor shows, to the right of the centred main window.
new_home
mkdir -p "$home/.Lumenstation"
cat > "$home/.Lumenstation/Lumenstation.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="ShowMidiMonitor" val="1"/>
  <VALUE name="MidiMonitor_X" val="1210"/>
  <VALUE name="MidiMonitor_Y" val="60"/>
  <VALUE name="MidiMonitor_WIDTH" val="380"/>
  <VALUE name="MidiMonitor_HEIGHT" val="500"/>
</PROPERTIES>
XML

launch HalvoProductInfo
find_window '^Midi Monitor$' "MIDI monitor window"; monitor=$found
sleep 4   # the device is found, selected and asked for its product info

capture root "$shots/shell.png"
capture "$win" "$home/window.png" "window capture"
capture "$monitor" "$home/monitor.png" "monitor capture"

finish_app

count() { # count <image> <crop> <colour>: pixels of that colour in the crop
    $IM "$1" -alpha off -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
        -format '%[fx:round(mean*w*h)]' info:
}
colours() { $IM "$1" -alpha off -crop "$2" +repage -format '%k' info:; }

# Main window: menu bar 30 high, header 100 below it, side panel 260 wide under the header.
panel=$(count "$home/window.png" 260x470+0+130 '#605E5F')
header=$(colours "$home/window.png" 590x100+210+30)
rows=$(bright_pixels "$home/monitor.png" 60% 360x200+10+60)
echo "$name: side panel pixels $panel, header colours $header, bright monitor pixels $rows"

[ "$panel" -gt 20000 ] || fail "no side panel ($panel pixels of 0xFF605E5F)"
[ "$header" -gt 3 ] || fail "no device button in the header ($header colours)"
[ "$rows" -gt 100 ] || fail "no rows in the MIDI monitor ($rows bright pixels)"
echo "$name: ok"
