#!/usr/bin/env bash
# A quit asked by a signal (SIGTERM at a log-out, SIGINT for Ctrl+C) stores the size of the main
# window that the X server shows when the program takes the signal, though the server's notice of
# a resize just before has not reached the program yet, as on a machine too busy to deliver it:
# the program's events are held back (x_event_hold) while its window is resized, the server
# reports the new size and the signal is sent, and they reach it only with the answer to the
# first thing it asks the server. On a bare X server and under openbox.
#   quit_size_held.sh <program> <screenshot folder>
set -u
app=${1:?program}; name=quit_size_held
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
source "$(dirname "$0")/lib/window_manager.bash"

# The program reaches the server through the relay; the scripts' tools and the manager do not.
relay=${LUMEN_X_EVENT_HOLD:?the relay that holds back the X events of a program (LUMEN_X_EVENT_HOLD)}
coproc RELAY { "$relay"; }
read -r -t 60 -u "${RELAY[0]}" _ relay_display || fail "the relay did not start"
xauth add "$relay_display" . "$(xauth list "$DISPLAY" | awk '{ print $3; exit }')"

# relay_says <command> <answer>: the relay has done what it was told.
relay_says() {
    local answer
    echo "$1" >&"${RELAY[1]}"
    read -r -t 60 -u "${RELAY[0]}" answer && [ "$answer" = "$2" ] || fail "the relay did not answer \"$1\""
}

stored() { grep -o "name=\"$1\" val=\"[0-9]*\"" "$home/.Lumenstation/Lumenstation.settings" 2>/dev/null | grep -o '[0-9]*"$' | tr -d '"'; }

for row in "none TERM 1000 650" "none INT 1040 660" "openbox TERM 1000 650" "openbox INT 1040 660"; do
    read -r wm signal width height <<< "$row"
    what="$wm, SIG$signal"
    start_row_manager "$wm"
    fresh_home
    DISPLAY=$relay_display launch
    wait_placed "$win" "($what) the main window"

    relay_says hold holding
    xdotool windowsize "$win" "$width" "$height"
    for _ in $(seq 1 600); do
        xdotool getwindowgeometry "$win" | grep -q "Geometry: ${width}x$height" && break
        sleep 0.1
    done
    xdotool getwindowgeometry "$win" | grep -q "Geometry: ${width}x$height" || fail "($what) the server never made the window ${width}x$height"
    kill -s "$signal" "$pid"
    await_exit "SIG$signal"
    relay_says release released

    grep -q "QuitSignalWatch::timerCallback : SIG$signal asked the program to quit" "$log" \
        || fail "($what) the program did not take SIG$signal as Quit"
    echo "$name: ($what) stored $(stored AppWidth)x$(stored AppHeigth), the server showed ${width}x$height"
    [ "$(stored AppWidth)x$(stored AppHeigth)" = "${width}x$height" ] \
        || fail "($what) the settings hold $(stored AppWidth)x$(stored AppHeigth), not the ${width}x$height the server showed at the signal"
    stop_row_manager "$wm"
done

echo "$name: ok"
