#!/usr/bin/env bash
# The main window restored at a stored size that does not fit the screen, under
# a window manager: the window with its frame lies inside the screen's usable
# area, for a stored size a little too tall with the frame and for one larger
# than the whole screen.
#   window_restore_placement.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=window_restore_placement; screen=1600x1000x24
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"
start_window_manager

# The usable area: x y width height of the window manager's work area.
read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,/ /g' | awk '{ print $1, $2, $3, $4 }')
[ -n "${ah:-}" ] || fail "no work area"

for stored in 1500x950 1900x1300; do
    fresh_home
    mkdir -p "$home/.Lumenstation"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="AppWidth" val="%s"/>\n  <VALUE name="AppHeigth" val="%s"/>\n</PROPERTIES>\n' \
        "${stored%x*}" "${stored#*x}" > "$home/.Lumenstation/Lumenstation.settings"

    launch Tarvik
    wait_placed "$win" "($stored) the main window"
    # The content's place on the screen and the frame around it (left, right, top, bottom).
    read -r cx cy cw ch < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                                                     /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')
    read -r fl fr ft fb < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
    [ -n "${fb:-}" ] || fail "($stored) the window has no frame"
    left=$((cx - fl)); top=$((cy - ft)); right=$((cx + cw + fr)); bottom=$((cy + ch + fb))
    echo "$name: stored $stored, window with its frame at $left,$top to $right,$bottom in the area $ax,$ay ${aw}x$ah"
    if [ $left -lt $ax ] || [ $top -lt $ay ] || [ $right -gt $((ax + aw)) ] || [ $bottom -gt $((ay + ah)) ]; then
        capture root "$shots/window_restore_placement_$stored.png" "screen capture"
        fail "($stored) the window reaches outside the usable area"
    fi
    finish_app
done

echo "$name: ok"
