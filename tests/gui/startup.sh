#!/usr/bin/env bash
# Start-up smoke test: the program starts under Xvfb with emulated devices,
# shows its window in the program's colours with text drawn, takes a
# screenshot, quits when asked and exits with 0, its settings stored.
#   startup.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=startup
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

launch all
sleep 2

capture root "$shots/startup.png"
capture "$win" "$home/window.png" "window capture"

finish_app

# The window: the look-and-feel's grey is its most frequent colour, and white text is drawn.
grey=$(colour_share "$home/window.png" '#333333')
top=$($IM "$home/window.png" -alpha off -format %c histogram:info:- | sort -rn | head -1)
text=$(bright_pixels "$home/window.png" 80%)
size=$($IM "$home/window.png" -format '%wx%h' info:)
echo "$name: window $size, grey share $grey, bright pixels $text"

[ "$size" = "800x600" ] || fail "window is $size, not 800x600"
echo "$top" | grep -qi '#333333' || fail "grey 0xFF333333 is not the main colour (most frequent: $top)"
[ "$text" -gt 200 ] || fail "no text drawn ($text bright pixels)"
grep -q "Lumen Station" "$log" || fail "log has no banner"
grep -Eq "MainComponent::MainComponent : [1-9][0-9]* emulated devices" "$log" \
    || fail "the emulated devices were not used"
[ -f "$home/.Lumenstation/Lumenstation.settings" ] || fail "settings not saved"
echo "$name: ok"
