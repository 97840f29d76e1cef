#!/usr/bin/env bash
# The pad controller's Light Effects page end to end: the program starts under
# Xvfb with an emulated Brisel and the page is opened, which switches the
# device into program mode. The track list's add button gives a second track:
# first screenshot, the page with two tracks and an empty chain. Then a light
# effect is imported through the page's own Import button (the framework's file
# chooser: its file box takes the path, Open reads it). The file, written below
# by this script into the Documents folder of the program's fresh home, holds
# two tracks; the first chain holds one operation of each of the 24 kinds with
# their default values, so the strip shows each kind's framed panel: second
# screenshot. The checks look only at the page's colours (the page and its
# chain area, and that the strip covers much of that area), never at how a
# panel is drawn.
#   brisel_lightfx.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=brisel_lightfx
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

new_home
mkdir -p "$home/Documents"
effect="$home/Documents/every_kind.briseleff"
cat > "$effect" <<'JSON'
{"bpm": 120, "macros": [1, 1, 1, 1], "tracks": [{"name": "Every kind", "enabled": true, "chain": [{"type": "group", "enabled": true, "collapsed": false, "chains": []}, {"type": "multi", "enabled": true, "collapsed": false, "mode": 0, "preprocess": [], "chains": []}, {"type": "choke", "enabled": true, "collapsed": false, "target": 1, "chain": []}, {"type": "macrofilter", "enabled": true, "collapsed": false, "macro": 1, "filter": [false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false]}, {"type": "keyfilter", "enabled": true, "collapsed": false, "filter": [false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false]}, {"type": "colorfilter", "enabled": true, "collapsed": false, "hue": 0.0, "saturation": 1.0, "value": 1.0, "hueT": 0.05, "satT": 0.05, "valT": 0.05}, {"type": "layerfilter", "enabled": true, "collapsed": false, "target": 0, "range": 0}, {"type": "delay", "enabled": true, "collapsed": false, "time": {"mode": true, "step": 5, "free": 1000}, "gate": 1.0}, {"type": "hold", "enabled": true, "collapsed": false, "time": {"mode": true, "step": 5, "free": 1000}, "gate": 1.0, "holdMode": 0, "release": false}, {"type": "loop", "enabled": true, "collapsed": false, "rate": {"mode": true, "step": 5, "free": 1000}, "gate": 1.0, "repeats": 2, "hold": false}, {"type": "move", "enabled": true, "collapsed": false, "offset": {"x": 0, "y": 0, "abs": false, "ax": 5, "ay": 5}, "grid": 0, "wrap": false}, {"type": "copy", "enabled": true, "collapsed": false, "time": {"mode": false, "step": 5, "free": 500}, "gate": 1.0, "pinch": 0.0, "bilateral": false, "reverse": false, "infinite": false, "copyMode": 0, "grid": 0, "wrap": false, "offsets": [], "angles": []}, {"type": "pattern", "enabled": true, "collapsed": false, "repeats": 1, "gate": 1.0, "pinch": 0.0, "bilateral": false, "mode": 0, "infinite": false, "rootKey": -1, "wrap": false, "frames": [{"time": {"mode": true, "step": 5, "free": 1000}, "screen": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}]}, {"type": "flip", "enabled": true, "collapsed": false, "mode": 0, "bypass": false}, {"type": "rotate", "enabled": true, "collapsed": false, "mode": 0, "bypass": false}, {"type": "layer", "enabled": true, "collapsed": false, "target": 0, "blending": 0, "range": 200}, {"type": "paint", "enabled": true, "collapsed": false, "color": 4144959}, {"type": "tone", "enabled": true, "collapsed": false, "hue": 0.0, "satHigh": 1.0, "satLow": 0.0, "valHigh": 1.0, "valLow": 0.0}, {"type": "fade", "enabled": true, "collapsed": false, "time": {"mode": true, "step": 5, "free": 1000}, "gate": 1.0, "playMode": 0, "colors": [4144959, 0], "positions": [0.0, 1.0], "types": [0]}, {"type": "preview", "enabled": true, "collapsed": false}, {"type": "switch", "enabled": true, "collapsed": false, "target": 1, "value": 1}, {"type": "clear", "enabled": true, "collapsed": false, "mode": 0}, {"type": "refresh", "enabled": true, "collapsed": false, "macros": [false, false, false, false]}, {"type": "output", "enabled": true, "collapsed": false, "target": -1}]}, {"name": "Second", "enabled": true, "chain": []}], "format": "BriselLightEffect", "formatVersion": 1, "device": "Brisel"}
JSON

start_brisel

open_lightfx_page
wait_for_send "f0 00 20 32 00 01 6d 7f 66 01 f7"
# The share of the chain area's own colour inside that area.
chain=880x500+290+228
chain_share() { colour_share "$1" '#505050' "$chain"; }
xdotool mousemove --window "$win" 458 201 click 1 || fail "no click on the track list's add button"
xdotool mousemove --window "$win" 700 700
empty_chain_shown() {
    local empty
    empty=$(chain_share "$1")
    echo "$name: chain area share with an empty chain $empty"
    lightfx_page_shown "$1" && awk -v e="$empty" 'BEGIN { exit !(e > 0.9) }'
}
capture_until "$win" "$shots/brisel_lightfx_tracks.png" "the Light Effects page's empty chain is not on screen" empty_chain_shown

# strip_shown <image> [image before]: the chain area shows panels of the strip (other than before).
strip_shown() {
    local strip
    strip=$(chain_share "$1")
    echo "$name: chain area share with the strip $strip"
    awk -v s="$strip" 'BEGIN { exit !(s < 0.9) }' && { [ -z "${2:-}" ] || differs "$1" "$2" "$chain"; }
}

xdotool mousemove --window "$win" 315 163 click 1 || fail "no click on Import"
find_window "Import Light Effect" "file chooser"; chooser=$found
wait_placed "$chooser" "the file chooser"
click_for_focus "$chooser" 310 437 "chooser's file box"
xdotool type "$effect"
sleep 0.3
xdotool mousemove --window "$chooser" 547 476 click 1 || fail "no click on Open"
wait_gone "^Import Light Effect" "file chooser"
repaint_window
capture_until "$win" "$shots/brisel_lightfx_every_kind.png" "the strip of the imported chain is not shown" strip_shown

# The rest of the strip, a window's width at a time: the mouse wheel over the
# chain area scrolls the strip sideways. Each part shows further panels.
previous="$shots/brisel_lightfx_every_kind.png"
for part in 2 3 4 5 6; do
    xdotool mousemove --window "$win" 730 650 click --repeat 22 --delay 15 5
    capture_until "$win" "$shots/brisel_lightfx_every_kind_$part.png" "part $part of the strip is not shown" \
        strip_shown "$previous"
    previous="$shots/brisel_lightfx_every_kind_$part.png"
done

finish_app
grep -q "LightEffectJson::readDevice" "$log" && fail "the imported file was not read as written"
echo "$name: ok"
