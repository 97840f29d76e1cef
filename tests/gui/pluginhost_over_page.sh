#!/usr/bin/env bash
# The plug-in host covers the device page it is opened over, on a bare X
# server and under a window manager: with the emulated Kelpin's sequence page
# (its note grid) beneath, the host is opened and the pointer rests off the
# window, so the tooltip bar between the graph and the on-screen keyboard has
# no tip. That bar shows one colour (the host's background, nothing of the
# page), first in the 1200x760 window and again once the window is widened so
# far that the keyboard's whole range fits; there the keys reach the
# keyboard's right edge (no column of the keyboard is blank white).
#   pluginhost_over_page.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=pluginhost_over_page
screen=1920x1080x24
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

sequences_button_x=130; sequences_button_y=386
plugin_host_button_x=130; plugin_host_button_y=725
# The host covers the content area right of the side column; its tooltip bar
# lies over the keyboard's 80 px at the foot. Window widths and, for each,
# the bar and the keyboard as crop geometries.
narrow_width=1200; narrow_bar=920x20+270+650; narrow_keys=920x80+270+670
wide_width=1700;   wide_bar=1420x20+270+650;  wide_keys=1420x80+270+670
rest_x=1900; rest_y=1060

# colours <image> <crop>: the number of distinct colours in that part.
colours() { $IM "$1" -alpha off -crop "$2" +repage -format '%k' info:; }

# blank_columns <image> <crop>: the columns of that part that are white from top to bottom.
blank_columns() {
    local w=${2%%x*}
    $IM "$1" -alpha off -crop "$2" +repage -fill black +opaque white -scale "${w}x1!" \
        -threshold 99.9% -format '%[fx:round(mean*w)]' info:
}

# shot <width> <bar> <keys>: the window at that width, its screenshot and checks.
shot() {
    local file="$home/host_${wm}_$1.png" bar keys
    xdotool windowsize "$win" "$1" 760 || true
    xdotool mousemove "$rest_x" "$rest_y"; sleep 2
    capture "$win" "$file"
    cp "$file" "$shots/pluginhost_over_page_${wm}_$1.png"
    bar=$(colours "$file" "$2"); keys=$(blank_columns "$file" "$3")
    echo "$name: ($wm) width $1: colours in the tooltip bar $bar, blank keyboard columns $keys"
    [ "$bar" -eq 1 ] || fail "($wm) width $1: the page beneath shows in the tooltip bar"
    [ "$keys" -eq 0 ] || fail "($wm) width $1: the keyboard leaves a blank band"
}

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager

    start_read_kelpin
    click_at "$sequences_button_x" "$sequences_button_y"; sleep 3
    capture "$win" "$home/page.png"
    click_at "$plugin_host_button_x" "$plugin_host_button_y"; sleep 2

    shot "$narrow_width" "$narrow_bar" "$narrow_keys"
    cmp -s "$home/page.png" "$home/host_${wm}_$narrow_width.png" && fail "($wm) the plug-in host did not open"
    shot "$wide_width" "$wide_bar" "$wide_keys"

    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    echo "$name: ($wm) ok"
done
echo "$name: ok"
