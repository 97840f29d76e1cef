#!/usr/bin/env bash
# Shell screenshot test: the program starts under Xvfb with an emulated Halvo
# and the MIDI monitor shown; the screenshot shows the header with the device's
# button, the side panel and the monitor with its rows.
#   shell.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}

if [ -z "${LUMEN_UNDER_XVFB:-}" ]; then
    export LUMEN_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1600x900x24" bash "$0" "$@"
fi

IM=/usr/bin/convert
mkdir -p "$shots"
home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
fail() { echo "shell: $*"; [ -f "$home/app.out" ] && tail -20 "$home/app.out"; exit 1; }

# The monitor shows, to the right of the centred main window.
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

HOME="$home" "$app" --emulate-devices=Halvo --quit-after-ms=9000 > "$home/app.out" 2>&1 &
pid=$!

win=$(timeout 20 xdotool search --sync --name '^Lumenstation$' | head -1)
[ -n "$win" ] || fail "no main window appeared"
monitor=$(timeout 20 xdotool search --sync --name '^Midi Monitor$' | head -1)
[ -n "$monitor" ] || fail "no MIDI monitor window appeared"
sleep 4   # the device is found, selected and asked for its product info

timeout 20 import -window root "$shots/shell.png" || fail "no screenshot"
timeout 20 import -window "$win" "$home/window.png" || fail "no window capture"
timeout 20 import -window "$monitor" "$home/monitor.png" || fail "no monitor capture"

wait $pid; rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"

count() { # count <image> <crop> <colour>: pixels of that colour in the crop
    $IM "$1" -alpha off -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
        -format '%[fx:round(mean*w*h)]' info:
}
colours() { $IM "$1" -alpha off -crop "$2" +repage -format '%k' info:; }

# Main window: menu bar 30 high, header 100 below it, side panel 260 wide under the header.
panel=$(count "$home/window.png" 260x470+0+130 '#605E5F')
header=$(colours "$home/window.png" 590x100+210+30)
rows=$($IM "$home/monitor.png" -alpha off -crop 360x200+10+60 +repage -colorspace gray -threshold 60% \
        -format '%[fx:round(mean*w*h)]' info:)
echo "shell: side panel pixels $panel, header colours $header, bright monitor pixels $rows"

[ "$panel" -gt 20000 ] || fail "no side panel ($panel pixels of 0xFF605E5F)"
[ "$header" -gt 3 ] || fail "no device button in the header ($header colours)"
[ "$rows" -gt 100 ] || fail "no rows in the MIDI monitor ($rows bright pixels)"
echo "shell: ok"
