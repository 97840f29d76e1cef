#!/usr/bin/env bash
# One click on the up arrow of the custom-mode page's Luminance field, made with
# the real mouse: the value goes from 50 to 51 and the brightness message goes
# out once, also after the user has gone on to another control, which takes the
# keyboard focus that the click gave the field.
#   brisel_luminance_click.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=brisel_luminance_click
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_brisel
capture "$win" "$shots/brisel_luminance_before.png"

brightness() { grep -ci "sendToMidiOutputs : f0 00 20 32 00 01 6d 7f 72 " "$log"; }
[ "$(brightness)" -eq 0 ] || fail "a brightness message went out before the click"

# The Luminance field is the third row of the side panel's global settings view;
# its arrows sit in the square at its right end, the up arrow in the upper half.
xdotool mousemove --window "$win" "${ARROW_X:-1152}" "${ARROW_Y:-213}" click 1 || fail "no click on the arrow"
wait_for_send "f0 00 20 32 00 01 6d 7f 72 33 f7"
capture "$win" "$shots/brisel_luminance_after.png"
# The click left the keyboard focus in the field; the user goes on to the User
# Mode selector, which takes it away, and closes its menu once it is open. The value did not
# change again.
xdotool mousemove --window "$win" 1060 617 click 1 || fail "no click on the selector"
wait_other_window "User Mode menu"
xdotool key Escape
wait_no_other_window "User Mode menu"
capture "$win" "$shots/brisel_luminance_elsewhere.png"

grep -i "sendToMidiOutputs : f0 00 20 32 00 01 6d 7f 72 " "$log"
[ "$(grep -ci "sendToMidiOutputs : f0 00 20 32 00 01 6d 7f 72 33 f7" "$log")" -eq 1 ] \
    || fail "the brightness 51 did not go out exactly once"
[ "$(brightness)" -eq 1 ] || fail "other brightness messages went out"

finish_app
echo "$name: ok"
