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

# The window: the look-and-feel's grey is its most frequent colour, and white text is drawn.
painted() {
    local grey top text
    grey=$(colour_share "$1" '#333333')
    top=$($IM "$1" -alpha off -format %c histogram:info:- | sort -rn | head -1)
    text=$(bright_pixels "$1" 80%)
    echo "$name: grey share $grey, bright pixels $text, most frequent colour: $top"
    echo "$top" | grep -qi '#333333' && [ "$text" -gt 200 ]
}
capture_until "$win" "$home/window.png" "the window is not painted in its grey with white text" painted
capture root "$shots/startup.png"

finish_app

size=$($IM "$home/window.png" -format '%wx%h' info:)
echo "$name: window $size"
[ "$size" = "800x600" ] || fail "window is $size, not 800x600"
grep -q "Lumen Station" "$log" || fail "log has no banner"
grep -Eq "MainComponent::MainComponent : [1-9][0-9]* emulated devices" "$log" \
    || fail "the emulated devices were not used"
[ -f "$home/.Lumenstation/Lumenstation.settings" ] || fail "settings not saved"
echo "$name: ok"
