#!/usr/bin/env bash
# What lay under a closed window is painted again: a popup menu of the menu
# bar and the progress window of a sync leave no picture behind on a page that
# has no reason to repaint, on a bare X server and under a window manager.
# The screen is compared before the window opened and after it closed.
#   closed_window_repaint.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=closed_window_repaint
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

# differing <a> <b> <crop>: the number of pixels that differ in that part of the screen.
differing() {
    compare -metric AE -fuzz 2% "$1[$3]" "$2[$3]" null: 2>&1 | awk '{ print int($1) }'
}

screen() { capture root "$1" "screen capture"; }

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager

    fresh_home
    launch Tarvik 60000
    place_window
    # Connecting reads the device's settings under a progress window; once
    # it is gone the page stands still.
    wait_synced "f0 00 20 32 01 4f 2a f7"
    sleep 1
    origin=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "+" y }')
    ox=${origin%+*}; oy=${origin#*+}
    window_area="1200x760+$ox+$oy"

    # The screen after the read's window closed is what the page paints afresh.
    screen "$home/after_sync.png"
    repaint_window
    screen "$home/repainted.png"
    left=$(differing "$home/after_sync.png" "$home/repainted.png" "$window_area")
    echo "$name: ($wm) sync window: $left pixels differ from the page painted afresh"
    [ "$left" -lt 50 ] || { cp "$home/after_sync.png" "$shots/closed_window_repaint_sync_$wm.png"; fail "($wm) the closed sync window left its picture ($left pixels)"; }

    # The View menu's popup, below the menu bar, over the header and the side panel.
    popup_area="300x160+$((ox + 100))+$((oy + 30))"
    screen "$home/before.png"
    click_at 150 15
    sleep 1.5
    screen "$home/open.png"
    shown=$(differing "$home/before.png" "$home/open.png" "$popup_area")
    [ "$shown" -gt 500 ] || fail "($wm) the View menu did not open ($shown pixels changed)"
    click_at 150 15   # the same item closes it
    sleep 1.5
    screen "$home/closed.png"
    left=$(differing "$home/before.png" "$home/closed.png" "$popup_area")
    echo "$name: ($wm) popup: $shown pixels while open, $left after it closed"
    [ "$left" -lt 50 ] || { cp "$home/closed.png" "$shots/closed_window_repaint_popup_$wm.png"; fail "($wm) the closed popup menu left its picture ($left pixels)"; }

    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    echo "$name: ($wm) ok"
done
echo "$name: ok"
