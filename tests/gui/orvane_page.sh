#!/usr/bin/env bash
# The Orvane status page end to end: the program starts under Xvfb with an
# emulated Orvane, connects it, reads its values and shows its page with them.
# Takes a screenshot and checks the page's bands are on screen. The page
# echoes each value the device reports back to it (its monitor protocol), so
# connecting may send set messages, but each must carry the device's own
# value: restoring the defaults on connection must not overwrite the device.
#   orvane_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=orvane_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Orvane
# The sync reads the 21 values; the last request is the note report's (command 20).
wait_synced "f0 00 20 32 7f 47 20 f7"
repaint_window

capture_until "$win" "$home/window.png" "the page's bands are not on screen" bands_shown
capture root "$shots/orvane_page.png"

finish_app

# The emulated Orvane's values: step n holds 5 + 7 (n - 1); the outputs 21 to
# 24 hold 5, 3, 7 and 10. A set message (a command of 10 to 24 with a value)
# must carry exactly that value.
wrong=""
while read -r command value; do
    c=$((16#$command)); v=$((16#$value))
    case $c in
        33) expected=5 ;; 34) expected=3 ;; 35) expected=7 ;; 36) expected=10 ;;
        *) if [ $c -ge 16 ] && [ $c -le 31 ]; then expected=$((5 + 7 * (c - 16))); else expected=-1; fi ;;
    esac
    [ $v -eq $expected ] || wrong="$wrong [$command $value]"
done < <(grep -Eio "sendToMidiOutputs : f0 00 20 32 7f 47 [12][0-9a-f] [0-7][0-9a-f] f7" "$log" | awk '{ print $9, $10 }')
[ -z "$wrong" ] || fail "connecting overwrote the device's values: $wrong"
echo "$name: ok"
