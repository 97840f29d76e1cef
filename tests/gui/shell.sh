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

count() { # count <image> <crop> <colour>: pixels of that colour in the crop
    $IM "$1" -alpha off -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
        -format '%[fx:round(mean*w*h)]' info:
}
colours() { $IM "$1" -alpha off -crop "$2" +repage -format '%k' info:; }

# The device is found, selected and asked for its product info: the main window shows its side
# panel (menu bar 30 high, header 100 below it, side panel 260 wide under the header) and the
# device's button in the header, and the monitor rows of the messages.
window_shown() {
    local panel header
    panel=$(count "$1" 260x470+0+130 '#605E5F')
    header=$(colours "$1" 590x100+210+30)
    echo "$name: side panel pixels $panel (of 0xFF605E5F), header colours $header"
    [ "$panel" -gt 20000 ] && [ "$header" -gt 3 ]
}
rows_shown() {
    local rows
    rows=$(bright_pixels "$1" 60% 360x200+10+60)
    echo "$name: bright monitor pixels $rows"
    [ "$rows" -gt 100 ]
}
capture_until "$win" "$home/window.png" "no side panel, or no device button in the header" window_shown
capture_until "$monitor" "$home/monitor.png" "no rows in the MIDI monitor" rows_shown
capture root "$shots/shell.png"

finish_app
echo "$name: ok"
