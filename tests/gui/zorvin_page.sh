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
app=${1:?program}; shots=${2:?screenshot folder}; name=zorvin_page
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

start_app Zorvin
# The sync reads the 57 settings, the selected favourite and its 64 pad values;
# the last request is pad 16's mode (favourites frame, command 3F).
wait_synced "f0 00 20 32 7f 46 7f 3f f7" 80

capture_until "$win" "$home/settings.png" "the settings page's bands are not on screen" bands_shown settings
capture root "$shots/zorvin_settings_page.png"

# The favourites page's button sits under the settings page's in the side panel: the page with its
# bands in place of the settings page.
favourites_shown() { differs "$1" "$home/settings.png" && bands_shown "$1" favourites; }
xdotool mousemove --window "$win" 130 386 click 1 || fail "no click"
capture_until "$win" "$home/favourites.png" "the favourites page did not come up with its bands" favourites_shown
capture root "$shots/zorvin_favourites_page.png"

finish_app

# Requests carry the command alone. A set message carries a value after the
# command: in the settings frame (commands 10 to 53) or the favourites frame
# (7F, then commands 00 to 3F or 5F).
sets=$(grep -Ei "sendToMidiOutputs : f0 00 20 32 7f 46 ([1-5][0-9a-f]|7f [0-5][0-9a-f]) [0-7][0-9a-f]" "$log")
[ -z "$sets" ] || fail "connecting sent settings or favourites to the device: $sets"
echo "$name: ok"
