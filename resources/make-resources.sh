#!/usr/bin/env bash
# Draws the program's own pictures and its demo sound. Run once by hand; the
# results are committed, so the build needs neither ImageMagick nor python.
#   bash resources/make-resources.sh
set -euo pipefail
cd "$(dirname "$0")"
IM=/usr/bin/convert
FONT=/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf
ORANGE='#FFB608'; GREY='#333333'; DARK='#231F20'

# Program logo: an orange ring with a light bar across it on a dark rounded square.
logo() { # size file
    local s=$1 r=$(( $1 / 8 )) c=$(( $1 / 2 )) ring=$(( $1 * 3 / 10 )) w=$(( $1 / 12 + 1 ))
    $IM -size ${s}x${s} xc:none -fill "$DARK" -draw "roundrectangle 0,0 $((s-1)),$((s-1)) $r,$r" \
        -fill none -stroke "$ORANGE" -strokewidth $w -draw "circle $c,$c $c,$((c-ring))" \
        -stroke none -fill white -draw "rectangle $((c-ring)),$((c-w/2)) $((c+ring)),$((c+w/2))" \
        PNG32:"$2"
}
mkdir -p named pictures
logo 16  named/logo_one_16.png
logo 64  named/logo_one_64.png
logo 256 named/logo_one_256.png
logo 256 named/logo_two_256.png
logo 512 named/logo_two_512.png

# Maker logo: white and yellow lettering on transparency.
$IM -size 560x120 xc:none -font "$FONT" -pointsize 72 \
    -fill white -annotate +20+92 "DAL" -fill "$ORANGE" -annotate +180+92 "VESTER" PNG32:named/maker_logo.png

# Rotary knob, 128 x 125 RGBA: a shaded disc with a rim and a dark shadow ring,
# transparent corners; the look-and-feel stretches it to the slider.
$IM \( -size 104x101 radial-gradient:'#707070-#262626' \) \
    \( -size 104x101 xc:black -fill white -draw "ellipse 52,50 51,49 0,360" \) \
    -alpha off -compose CopyOpacity -composite /tmp/knob_face.png
$IM -size 128x125 xc:none -fill '#1A1A1A' -draw "ellipse 64,62 60,58 0,360" \
    /tmp/knob_face.png -geometry +12+12 -compose over -composite \
    -fill none -stroke '#909090' -strokewidth 2 -draw "ellipse 64,62 52,50 0,360" PNG32:named/defaultknob.png
rm -f /tmp/knob_face.png

# Plug-in panel artwork: a dark panel with a grid of knob outlines.
args=()
for row in 0 1; do for col in 0 1 2 3 4 5; do
    x=$(( 100 + col * 200 )); y=$(( 170 + row * 260 ))
    args+=(-draw "circle $x,$y $x,$((y-60))")
done; done
$IM -size 1200x600 xc:"$GREY" -fill none -stroke "$ORANGE" -strokewidth 3 "${args[@]}" \
    -stroke none -fill white -font "$FONT" -pointsize 40 -annotate +40+60 "ANALOG" PNG32:named/plugin_panel.png

# Device pictures, one pair per family: kind 0 (device-list button) and kind 2 (side panel).
device() { # name w0 h0 w2 h2
    for kind in 0 2; do
        if [ $kind = 0 ]; then w=$2; h=$3; else w=$4; h=$5; fi
        local m=$(( (w < h ? w : h) / 10 + 1 )) p=$(( (w < h ? w : h) / 3 )) fit=$(( w * 12 / ((${#1} + 2) * 10) ))
        [ $fit -lt $p ] && p=$fit
        $IM -size ${w}x${h} xc:none -fill "$GREY" -stroke "$ORANGE" -strokewidth $(( m / 3 + 1 )) \
            -draw "roundrectangle $m,$m $((w-m)),$((h-m)) $m,$m" -stroke none \
            -fill white -font "$FONT" -pointsize $p -gravity center -annotate +0+0 "$1" \
            PNG32:pictures/${1,,}_$kind.png
    done
}
device BRISEL  1162 256 1000 521
device QUENTA  1050 376 1080 848
device FENNICK 1748 141  861 303
device HALVO    525 188  918 288
device MERROW  1050 376 1836 576
device CASTEL   720 224 1920 607
device YSTREL   640 360  904 424

# Demo sound: one second of a bowed-string-like tone (decaying harmonics), 22050 Hz, 16 bit, mono.
python3 - <<'PY'
import math, struct, wave
rate, seconds, f0 = 22050, 1.0, 130.81
frames = bytearray()
for i in range(int(rate * seconds)):
    t = i / rate
    env = min(1.0, t / 0.08) * math.exp(-2.5 * t)
    s = sum(math.sin(2 * math.pi * f0 * k * t) / k for k in range(1, 8))
    frames += struct.pack('<h', int(max(-1.0, min(1.0, 0.45 * env * s)) * 32767))
with wave.open('named/cello.wav', 'wb') as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate); w.writeframes(bytes(frames))
PY
