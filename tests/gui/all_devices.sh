#!/usr/bin/env bash
# Every device of --emulate-devices=all end to end: the program starts under Xvfb with
# that switch, the way a user tries it out, and the test selects
# each device in the header in turn: every one of its 12 buttons must be there.
# Each device must report its versions, finish its sync (the last request of its
# family's sync answered, the progress window closed) and show its page, and none
# may be given up as not answering ("Midi port closed"). The window is wide enough for the whole
# device list, so no button is scrolled out of sight. Quits through File > Quit.
#   all_devices.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=all_devices; screen=4480x860x24
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

width=4400; height=800
launch all
# The first resize can come before the window is laid out; the second one takes.
move_window "$win" 0 0 $width $height "the main window"
xdotool windowsize "$win" $width $((height + 1)) || true; sleep 0.5
xdotool windowsize "$win" $width $height || true

count() { grep -c "$1" "$log" 2>/dev/null || true; }
box_shown() { [ -n "$(search_windows --name "^Midi port closed$")" ]; }

# Waits until the log has not grown for 1.5 s (the sync is over), at most 12 s (devices with
# periodic reports never fall quiet).
wait_quiet() {
    local last=-1 size same=0
    for _ in $(seq 1 48); do
        size=$(stat -c %s "$log" 2>/dev/null || echo 0)
        if [ "$size" = "$last" ]; then same=$((same + 1)); else same=0; last=$size; fi
        [ $same -ge 6 ] && return 0
        sleep 0.25
    done
}

# Waits, at most 60 s, until no window but the main one is on screen: a sync's progress window
# is modal and takes every click while it is up.
wait_alone() {
    local others
    for _ in $(seq 1 120); do
        others=$(timeout 5 xdotool search --onlyvisible --name '.+' 2>/dev/null | grep -vx "$win" | head -1)
        [ -z "$others" ] && return 0
        sleep 0.5
    done
}

# The family of a device is told by the header of its first request (the versions request); the
# last request of the family's sync on selection follows it. A family without one (the Brisel,
# which reads its settings only when asked) has none; a device in its bootloader syncs nothing.
sync_ends=(
    "f0 00 20 32 7f 42|f0 00 20 32 7f 42 6f 07 f7"                # Kelpin
    "f0 00 20 32 7f 48|f0 00 20 32 7f 48 51 f7"                   # Dovrin
    "f0 00 20 32 7f 47|f0 00 20 32 7f 47 20 f7"                   # Orvane
    "f0 00 20 32 01 4f|f0 00 20 32 01 4f 2a f7"                   # Tarvik
    "f0 00 20 32 7f 46|f0 00 20 32 7f 46 7f 3f f7"                # Zorvin
    "f0 00 20 32 00 01 40|f0 00 20 32 00 01 40 7f 71 07 0f f7"    # Halvo: its sequences come last
    "f0 00 20 32 00 01 41|f0 00 20 32 00 01 41 7f 5e 01 08 10 f7" # Merrow: the last channel preset
    "f0 00 20 32 7f 64|f0 00 20 32 7f 64 2d 03 00 f7"             # Quenta
    "f0 00 20 32 00 01 45|f0 00 20 32 00 01 45 7f 32 0f f7"       # Ystrel
    "f0 00 20 32 00 01 6b|f0 00 20 32 00 01 6b 00 42 00 f7"       # Castel
    "f0 00 20 32 00 01 6d|"                                       # Brisel
    "f0 00 20 32 00 01 42|f0 00 20 32 00 01 42 00 74 20 01 f7"    # Fennick
)

# sync_end <line>: the last request of the sync of the device selected after that log line, empty
# for none; fails for a device of no known family.
sync_end() {
    local first entry
    first=$(tail -n +$(($1 + 1)) "$log" | grep -m1 -o "sendToMidiOutputs : .*" | cut -d' ' -f3-)
    tail -n +$(($1 + 1)) "$log" | grep -q "BootloaderDevice" && { end=""; return 0; }
    for entry in "${sync_ends[@]}"; do
        [[ "$first" == "${entry%%|*} "* ]] && { end=${entry#*|}; return 0; }
    done
    fail "no family known for the device that asked first: $first"
}

# The content area right of the side panel and below the header, before any device is selected.
crop="$((width - 260))x$((height - 130))+260+130"

# The buttons (200 wide, 10 apart from each other and the edge) are packed to the right of the
# header, one per device found; counted from the right, there are 12 (a check).
header_devices() {
    local devices=0 colours
    while [ $devices -lt 30 ]; do
        colours=$($IM "$1" -alpha off -crop "180x70+$((width - 220 * (devices + 1) + 20))+37" +repage -format '%k' info:)
        [ "$colours" -gt 2 ] || break
        devices=$((devices + 1))
    done
    echo "$name: $devices devices in the header"
    [ $devices -eq 12 ]
}
capture_until "$win" "$home/empty.png" "the header does not show the 12 devices" header_devices
$IM "$home/empty.png" -crop "$crop" +repage "$home/empty_page.png"
devices=12

# page_shown <image>: the selected device's page covers the content area that was empty (a check).
page_shown() {
    local changed
    $IM "$1" -crop "$crop" +repage "$home/page.png"
    changed=$(compare -metric AE -fuzz 5% "$home/empty_page.png" "$home/page.png" null: 2>&1 || true)
    echo "$name: page pixels $changed"
    awk -v c="${changed%% *}" 'BEGIN { exit !(c + 0 > 5000) }'
}

for i in $(seq 0 $((devices - 1))); do
    x=$((width - 220 * (devices - i) + 110)); y=72
    done_before=$(count "change device done"); in_before=$(count "^In : ")

    wait_alone
    lines_before=$(wc -l < "$log")
    xdotool mousemove --window "$win" $x $y click 1 || fail "no click on device $i"
    for _ in $(seq 1 120); do
        [ "$(count "change device done")" -gt "$done_before" ] && break
        sleep 0.25
    done
    [ "$(count "change device done")" -gt "$done_before" ] || fail "device $i never reported its versions"
    sync_end "$lines_before"
    [ -z "$end" ] || wait_sync_complete "$end" "$lines_before" "device $i"
    wait_quiet
    box_shown && fail "device $i was given up as not answering"

    answers=$(( $(count "^In : ") - in_before ))
    [ "$answers" -ge 1 ] || fail "device $i got no answers"

    xdotool windowsize "$win" $width $((height + 1)) || true; sleep 0.3
    xdotool windowsize "$win" $width $height || true
    echo "$name: device $i: $answers answers, sync ended with ${end:-nothing}"
    capture_until "$win" "$home/device.png" "device $i shows no page" page_shown
    $IM "$home/device.png" -crop "1200x800+0+0" +repage "$shots/all_devices_$i.png"
done

# Halvo and Merrow answered their sync; a device that answers only its versions would be
# given up about 10 s after it was selected, so the box is looked for once more.
sleep 4
box_shown && fail "a device was given up as not answering"

# File > Quit: the menu's last item.
open_menu 20 "File menu"
xdotool key Up Return || fail "no Quit"
await_exit "File > Quit"
echo "$name: ok"
