#!/usr/bin/env bash
# The plug-in host covers the device page it is opened over, on a bare X
# server and under a window manager. The emulated Kelpin's settings page is
# scrolled so that its Play row (Next Seq, Arm to Start) lies where the host's
# tooltip bar, between the graph and the on-screen keyboard, will be; with the
# pointer resting off the window the bar has no tip. Before the host opens,
# that strip shows the page (more than one colour); with the host open it
# shows only the host view's background, 0xff333333. Both are seen first in
# the 1200x760 window and again once the window is widened so far that the
# keyboard's whole range fits; there the keys reach the keyboard's right edge
# (no column of the keyboard is blank white).
#   pluginhost_over_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=pluginhost_over_page
screen=1920x1080x24
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

settings_button_x=130; settings_button_y=340
plugin_host_button_x=130; plugin_host_button_y=725
page_x=700; page_y=400
# The host covers the content area right of the side column; its tooltip bar
# lies over the keyboard's 80 px at the foot. Window widths and, for each, the
# turns of the wheel from the page's top that bring its Play row into the
# strip where the bar will be, and the bar and the keyboard as crop geometries.
narrow_width=1200; narrow_turns=4; narrow_bar=920x20+270+650;  narrow_keys=920x80+270+670
wide_width=1700;   wide_turns=5;   wide_bar=1420x20+270+650;   wide_keys=1420x80+270+670
rest_x=1900; rest_y=1060
host_background='#333333'

# colours <image> <crop>: the number of distinct colours in that part.
colours() { $IM "$1" -alpha off -crop "$2" +repage -format '%k' info:; }

# share_of <image> <crop> <colour>: the share of that part in that colour.
share_of() {
    $IM "$1" -alpha off -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" -format '%[fx:mean]' info:
}

# blank_columns <image> <crop>: the columns of that part that are white from top to bottom.
blank_columns() {
    local w=${2%%x*}
    $IM "$1" -alpha off -crop "$2" +repage -fill black +opaque white -scale "${w}x1!" \
        -threshold 99.9% -format '%[fx:round(mean*w)]' info:
}

# shot <file> <what> <check> [args]: the pointer off the window, the window's screenshot once the
# check holds and the window has stopped changing.
shot() {
    local file=$1 what=$2
    shift 2
    xdotool mousemove "$rest_x" "$rest_y"
    capture_until "$win" "$file" "$what" still "$@"
    cp "$file" "$shots/pluginhost_over_page_${wm}_$(basename "$file")"
}

# Checks of a screenshot: the strip shows more than one colour (something of the page's Play row);
# the host covers the page: only its background in the strip, its keyboard without a blank band.
page_in_strip() {
    local colours_seen
    colours_seen=$(colours "$1" "$2")
    echo "$name: ($wm) colours in the strip over the page $colours_seen"
    [ "$colours_seen" -gt 1 ]
}
host_over_page() {
    local share keys
    share=$(share_of "$1" "$2" "$host_background"); keys=$(blank_columns "$1" "$3")
    echo "$name: ($wm) share of the host's background in the tooltip bar $share, blank keyboard columns $keys"
    awk -v s="$share" 'BEGIN { exit !(s == 1) }' && [ "$keys" -eq 0 ]
}

# scroll_page <turns>: the page scrolled to its top, then down by that many turns of the wheel.
scroll_page() {
    xdotool mousemove --window "$win" "$page_x" "$page_y"
    for _ in $(seq 1 10); do xdotool click 4; sleep 0.2; done
    for _ in $(seq 1 "$1"); do xdotool click 5; sleep 0.5; done
}

# over_page <width> <turns> <bar> <keys>: at that width and scrolled by those turns, the
# page's content in the strip with the host closed; then the host opened over it, only its
# background in the strip and its keyboard without a blank band. Leaves the host closed.
over_page() {
    local width=$1 turns=$2 strip=$3 keyboard=$4
    local page="$home/page_$width.png" host="$home/host_$width.png"
    xdotool windowsize "$win" "$width" 760 || true
    wait_placed "$win" "($wm) the main window $width wide"
    scroll_page "$turns"
    shot "$page" "($wm) width $width: the strip over the page holds one colour, nothing of the page's Play row" \
        page_in_strip "$strip"

    click_at "$plugin_host_button_x" "$plugin_host_button_y"
    shot "$host" "($wm) width $width: the plug-in host did not open, or the tooltip bar is not only the host's background (the page beneath shows), or the keyboard leaves a blank band" \
        host_over_page "$strip" "$keyboard"

    # Closed again: the page back in the host's place.
    click_at "$plugin_host_button_x" "$plugin_host_button_y"
    shot "$home/closed_$width.png" "($wm) width $width: the plug-in host did not close" content_changed "$host"
}

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager

    start_read_kelpin
    click_at "$settings_button_x" "$settings_button_y"
    shot "$home/settings_page.png" "($wm) the settings page's bands are not on screen" bands_shown

    over_page "$narrow_width" "$narrow_turns" "$narrow_bar" "$narrow_keys"
    over_page "$wide_width" "$wide_turns" "$wide_bar" "$wide_keys"

    finish_app
    echo "$name: ($wm) ok"
done
echo "$name: ok"
