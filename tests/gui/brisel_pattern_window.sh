#!/usr/bin/env bash
# The pattern window end to end, on a bare X server and under a window manager:
# the program starts with an emulated Brisel; on the "Light Effects" page a
# Pattern is added to the first track through the add menu (Shape > Pattern)
# and its edit button opens the window. Checks what the window system shows: a
# mapped window titled "Pattern" of 780 x 540, centred on the main window, with
# the window's dark background and the grey pads of the frame picture. "Fire"
# previews the current frame on the device (its LED records, then the fill-all
# that clears it), and Escape closes the window. Then the window is opened with
# one click and closed with Escape ten times more: each time it is 780 x 540 and
# centred on the main window. Screenshot of the window.
#   brisel_pattern_window.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=brisel_pattern_window
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

# open_pattern_window <time>: one click on the edit button; the window that shows must be mapped,
# 780 x 540 and centred on the main window. Sets pw.
open_pattern_window() {
    local px py pw_ pht mx my mw mh state
    xdotool mousemove --window "$win" 730 490 click 1 || fail "($wm) no click on the edit button ($1)"
    wait_visible '^Pattern$' 20 || fail "($wm) no pattern window after one click ($1)"
    pw=$found
    wait_placed "$pw" "($wm) the pattern window ($1)"
    state=$(xwininfo -id "$pw" | awk -F': *' '/Map State/ { print $2 }')
    read -r px py pw_ pht < <(window_geometry "$pw")
    read -r mx my mw mh < <(window_geometry "$win")
    echo "$name: ($wm) $1: map state $state, ${pw_}x$pht at $px,$py, main window ${mw}x$mh at $mx,$my"
    [ "$state" = "IsViewable" ] || fail "($wm) $1: the pattern window is not mapped"
    [ "${pw_}x$pht" = "780x540" ] || { capture root "$shots/brisel_pattern_window_size_$wm.png" "screen capture";
                                       fail "($wm) $1: the pattern window is ${pw_}x$pht, not 780x540"; }
    centred_on "$px" "$py" "$pw_" "$pht" $((mx + mw / 2)) $((my + mh / 2)) \
        || { capture root "$shots/brisel_pattern_window_place_$wm.png" "screen capture";
             fail "($wm) $1: the pattern window at $px,$py is not centred on the main window"; }
    count=$(search_windows --onlyvisible --name '^Pattern$' | wc -l)
    [ "$count" -eq 1 ] || fail "($wm) $1: $count pattern windows"
}

# Escape as a real key press to the window that has the focus (the pattern window
# after a click on its empty top row).
close_pattern_window() {
    click_for_focus "$pw" 600 22 "pattern window's top row ($wm, $1)"
    xdotool key Escape || fail "no Escape"
    for _ in $(seq 1 20); do
        [ -z "$(search_windows --onlyvisible --name '^Pattern$')" ] && return 0
        sleep 0.5
    done
    fail "($wm) $1: Escape left the pattern window open"
}

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager
    fresh_home

    start_brisel

    open_lightfx_page
    # The add menu of the empty chain opens at the mouse; its Shape submenu (the
    # fourth entry) and the Pattern item (the third there) are chosen with the keys, each menu
    # once it is on screen.
    menus=$(visible_others | grep -c .)
    xdotool mousemove --window "$win" 730 479 click 1 || fail "no click on the add button"
    wait_other_window "add menu" "$menus"
    xdotool key Down Down Down Down Right
    wait_other_window "Shape submenu" $((menus + 1))
    xdotool key Down Down Return || fail "no Pattern chosen"
    # The chain shows the Pattern's panel (its grey box under the edit button) in the middle of
    # its area.
    capture_until "$win" "$home/strip.png" "($wm) the chain shows no Pattern" \
        colour_above '#3A3A3A' 0.5 "Pattern panel" 100x60+680+455

    open_pattern_window "first opening"

    content_shown() { colour_above "$1" '#2B2B2B' 0.2 "background" && colour_above "$1" '#585858' 0.05 "unlit pad"; }
    capture_until "$pw" "$shots/brisel_pattern_window_$wm.png" "the pattern window's content is not on screen" content_shown

    # "Fire": the all-dark first frame goes to the LEDs, and after its beat the
    # device is cleared with the fill-all message.
    xdotool mousemove --window "$pw" 139 515 click 1 || fail "no click on Fire"
    wait_for_send "f0 00 20 32 00 01 6d 7f 70 03 00 00 00 00 03 01 00 00 00"
    wait_for_send "f0 00 20 32 00 01 6d 7f 6c 00 f7"

    close_pattern_window "first opening"

    for opening in $(seq 2 11); do
        open_pattern_window "opening $opening"
        close_pattern_window "opening $opening"
    done

    finish_app
    echo "$name: ($wm) ok"
done
echo "$name: ok"
