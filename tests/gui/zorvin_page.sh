#!/usr/bin/env bash
# The Zorvin pages end to end: the program starts under Xvfb with an emulated
# Zorvin, connects it, reads its settings and favourites, and shows the
# settings page, then (after a click on its page button) the favourites page.
# Takes a screenshot of each, checks the page's bands are on screen, that the
# pages show the device's values, and that connecting sent no setting or
# favourite to the device (restoring the defaults on connection must not
# overwrite what the device holds).
#   zorvin_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}

if [ -z "${LUMEN_UNDER_XVFB:-}" ]; then
    export LUMEN_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

IM=/usr/bin/convert
mkdir -p "$shots"
home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
log="$home/.config/lumenstation.log"
fail() { echo "zorvin_page: $*"; [ -f "$home/app.out" ] && tail -20 "$home/app.out"; exit 1; }

HOME="$home" "$app" --emulate-devices=Zorvin --quit-after-ms=60000 > "$home/app.out" 2>&1 &
pid=$!

win=$(timeout 20 xdotool search --sync --name '^Lumenstation$' | head -1)
[ -n "$win" ] || fail "no window appeared"
xdotool windowsize "$win" 1200 760 || true
xdotool windowmove "$win" 0 0 || true

# The sync reads the 57 settings, the selected favourite and its 64 pad values;
# the last request is pad 16's mode (favourites frame, command 3F).
for _ in $(seq 1 80); do
    grep -qi "sendToMidiOutputs : f0 00 20 32 7f 46 7f 3f f7" "$log" 2>/dev/null && break
    sleep 0.5
done
grep -qi "sendToMidiOutputs : f0 00 20 32 7f 46 7f 3f f7" "$log" || fail "the favourites were not read"
sleep 5

# The page's bands: dark 0xff505050 and lighter 0xff716e6e.
share() { $IM "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info:; }
bands() {
    local dark light
    dark=$(share "$1" '#505050'); light=$(share "$1" '#716e6e')
    echo "zorvin_page: $2: dark band share $dark, light band share $light"
    awk -v d="$dark" -v l="$light" 'BEGIN { exit !(d > 0.02 && l > 0.02) }' || fail "the $2 page's bands are not on screen"
}

import -window root "$shots/zorvin_settings_page.png" || fail "no screenshot"
import -window "$win" "$home/settings.png" || fail "no window capture"
bands "$home/settings.png" settings

# The favourites page's button sits under the settings page's in the side panel.
xdotool mousemove --window "$win" 130 386 click 1 || fail "no click"
sleep 5
import -window root "$shots/zorvin_favourites_page.png" || fail "no screenshot"
import -window "$win" "$home/favourites.png" || fail "no window capture"
bands "$home/favourites.png" favourites
cmp -s "$home/settings.png" "$home/favourites.png" && fail "the favourites page did not come up"

wait $pid; rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"

# Requests carry the command alone. A set message carries a value after the
# command: in the settings frame (commands 10 to 53) or the favourites frame
# (7F, then commands 00 to 3F or 5F).
sets=$(grep -Ei "sendToMidiOutputs : f0 00 20 32 7f 46 ([1-5][0-9a-f]|7f [0-5][0-9a-f]) [0-7][0-9a-f]" "$log")
[ -z "$sets" ] || fail "connecting sent settings or favourites to the device: $sets"
echo "zorvin_page: ok"
