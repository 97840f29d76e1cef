#!/usr/bin/env bash
# The pad controller end to end: the program starts under Xvfb with an emulated
# Brisel, recognises it, asks for its versions and shows its first page. Takes
# a screenshot and checks that connecting sent nothing but the product-info
# request (a layout is only written when the user asks for it).
#   brisel_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=brisel_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_brisel

text_shown() {
    local text
    text=$(bright_pixels "$1" 70%)
    echo "$name: bright pixels $text"
    [ "$text" -gt 200 ]
}
capture_until "$win" "$shots/brisel_page.png" "the page shows no text" text_shown
cp "$log" "$home/connect.log"

finish_app

others=$(grep -i "sendToMidiOutputs : f0 00 20 32 00 01 6d" "$home/connect.log" | grep -vi "6d 7f 00 f7")
[ -z "$others" ] || fail "connecting sent more than the product-info request: $others"
echo "$name: ok"
