#!/usr/bin/env bash
# Start-up smoke test: the program starts under Xvfb with emulated devices,
# shows its window in the program's colours with text drawn, takes a
# screenshot, quits by itself and exits with 0.
#   startup.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}

if [ -z "${LUMEN_UNDER_XVFB:-}" ]; then
    export LUMEN_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

IM=/usr/bin/convert
mkdir -p "$shots"
home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
fail() { echo "startup: $*"; [ -f "$home/app.out" ] && tail -20 "$home/app.out"; exit 1; }

HOME="$home" "$app" --emulate-devices=all --quit-after-ms=7000 > "$home/app.out" 2>&1 &
pid=$!

win=$(timeout 20 xdotool search --sync --name '^Lumenstation$' | head -1)
[ -n "$win" ] || fail "no window appeared"
sleep 2

timeout 20 import -window root "$shots/startup.png" || fail "no screenshot"
timeout 20 import -window "$win" "$home/window.png" || fail "no window capture"

wait $pid; rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"

# The window: the look-and-feel's grey is its most frequent colour, and white text is drawn.
grey=$($IM "$home/window.png" -alpha off -fill black +opaque '#333333' -fill white -opaque '#333333' \
        -format '%[fx:mean]' info:)
top=$($IM "$home/window.png" -alpha off -format %c histogram:info:- | sort -rn | head -1)
text=$($IM "$home/window.png" -alpha off -colorspace gray -threshold 80% -format '%[fx:round(mean*w*h)]' info:)
size=$($IM "$home/window.png" -format '%wx%h' info:)
echo "startup: window $size, grey share $grey, bright pixels $text"

[ "$size" = "800x600" ] || fail "window is $size, not 800x600"
echo "$top" | grep -qi '#333333' || fail "grey 0xFF333333 is not the main colour (most frequent: $top)"
[ "$text" -gt 200 ] || fail "no text drawn ($text bright pixels)"
grep -q "Lumen Station" "$home/.config/lumenstation.log" || fail "log has no banner"
grep -Eq "MainComponent::MainComponent : [1-9][0-9]* emulated devices" "$home/.config/lumenstation.log" \
    || fail "the emulated devices were not used"
[ -f "$home/.Lumenstation/Lumenstation.settings" ] || fail "settings not saved"
echo "startup: ok"
