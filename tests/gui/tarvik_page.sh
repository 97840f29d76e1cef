#!/usr/bin/env bash
# The Tarvik settings page end to end: the program starts under Xvfb with an
# emulated Tarvik, connects it, reads its settings and shows its page with
# the device's values. Takes a screenshot, checks the page's bands are on
# screen and that connecting sent no setting to the device (restoring the
# defaults on connection must not overwrite what the device holds).
#   tarvik_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}

if [ -z "${LUMEN_UNDER_XVFB:-}" ]; then
    export LUMEN_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

IM=/usr/bin/convert
mkdir -p "$shots"
home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
fail() { echo "tarvik_page: $*"; [ -f "$home/app.out" ] && tail -20 "$home/app.out"; exit 1; }

HOME="$home" "$app" --emulate-devices=Tarvik --quit-after-ms=20000 > "$home/app.out" 2>&1 &
pid=$!

win=$(timeout 20 xdotool search --sync --name '^Lumenstation$' | head -1)
[ -n "$win" ] || fail "no window appeared"
xdotool windowmove "$win" 0 0 windowsize "$win" 1200 760 || true

# The read from the device ends with the request for the touch slider (2A).
log="$home/.config/lumenstation.log"
for _ in $(seq 1 60); do
    grep -qi "sendToMidiOutputs : f0 00 20 32 01 4f 2a f7" "$log" 2>/dev/null && break
    sleep 0.25
done
sleep 2

import -window "$win" "$shots/tarvik_page.png" || fail "no screenshot"
cp "$shots/tarvik_page.png" "$home/window.png"

wait $pid; rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"

# The page's bands: dark 0xff505050 and lighter 0xff716e6e.
share() { $IM "$home/window.png" -alpha off -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean]' info:; }
dark=$(share '#505050'); light=$(share '#716e6e')
echo "tarvik_page: dark band share $dark, light band share $light"
awk -v d="$dark" -v l="$light" 'BEGIN { exit !(d > 0.02 && l > 0.02) }' || fail "the settings page's bands are not on screen"

[ -f "$log" ] || fail "no log"
grep -q "LumenstationComponent::sendToMidiOutputs" "$log" || fail "nothing was sent to the device"
# Requests carry the command alone; a set message of one of the 27 controls
# (commands 10 to 2A) carries a value after it.
if grep -Eiq "sendToMidiOutputs : .*00 20 32 01 4f (1[0-9a-f]|2[0-9a]) [0-7][0-9a-f] f7" "$log"; then
    fail "connecting sent settings to the device"
fi
echo "tarvik_page: ok"
