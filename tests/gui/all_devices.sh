#!/usr/bin/env bash
# Every emulated device end to end: the program starts under Xvfb with
# --emulate-devices=all, the way a user tries it out, and the test selects
# each device in the header in turn. Each one must report its versions, get
# its answers while it syncs and show its page, and none may be given up as
# not answering ("Midi port closed"). The window is wide enough for the whole
# device list, so no button is scrolled out of sight. Quits through File > Quit.
#   all_devices.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=all_devices; screen=4480x860x24
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

width=4400; height=800
launch all 300000
# The first resize can come before the window is laid out; the second one takes.
xdotool windowsize "$win" $width $height || true
xdotool windowmove "$win" 0 0 || true
sleep 3
xdotool windowsize "$win" $width $((height + 1)) || true; sleep 0.5
xdotool windowsize "$win" $width $height || true
sleep 3

count() { grep -c "$1" "$log" 2>/dev/null || true; }
box_shown() { xdotool search --name "^Midi port closed$" >/dev/null 2>&1; }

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

# The content area right of the side panel and below the header, before any device is selected.
crop="$((width - 260))x$((height - 130))+260+130"
capture "$win" "$home/empty.png" "window capture"
$IM "$home/empty.png" -crop "$crop" +repage "$home/empty_page.png"

# The buttons (200 wide, 10 apart from each other and the edge) are packed to the right of the
# header, one per device found; count them from the right.
devices=0
while [ $devices -lt 30 ]; do
    colours=$($IM "$home/empty.png" -alpha off -crop "180x70+$((width - 220 * (devices + 1) + 20))+37" +repage -format '%k' info:)
    [ "$colours" -gt 2 ] || break
    devices=$((devices + 1))
done
echo "$name: $devices devices in the header"
[ $devices -ge 12 ] || fail "only $devices devices in the header"
for i in $(seq 0 $((devices - 1))); do
    x=$((width - 220 * (devices - i) + 110)); y=72
    done_before=$(count "change device done"); in_before=$(count "^In : ")

    xdotool mousemove --window "$win" $x $y click 1 || fail "no click on device $i"
    for _ in $(seq 1 40); do
        [ "$(count "change device done")" -gt "$done_before" ] && break
        sleep 0.25
    done
    [ "$(count "change device done")" -gt "$done_before" ] || fail "device $i never reported its versions"
    wait_quiet
    box_shown && fail "device $i was given up as not answering"

    answers=$(( $(count "^In : ") - in_before ))
    [ "$answers" -ge 1 ] || fail "device $i got no answers"

    xdotool windowsize "$win" $width $((height + 1)) || true; sleep 0.3
    xdotool windowsize "$win" $width $height || true; sleep 0.7
    capture "$win" "$home/device.png" "capture of device $i"
    $IM "$home/device.png" -crop "$crop" +repage "$home/page.png"
    changed=$(compare -metric AE -fuzz 5% "$home/empty_page.png" "$home/page.png" null: 2>&1 || true)
    echo "$name: device $i: $answers answers, page pixels $changed"
    awk -v c="${changed%% *}" 'BEGIN { exit !(c + 0 > 5000) }' || fail "device $i shows no page ($changed pixels changed)"
    $IM "$home/device.png" -crop "1200x800+0+0" +repage "$shots/all_devices_$i.png"
done

# Halvo and Merrow answered their sync; a device that answers only its versions would be
# given up about 10 s after it was selected, so the box is looked for once more.
sleep 4
box_shown && fail "a device was given up as not answering"

# File > Quit: the menu's last item.
xdotool mousemove --window "$win" 20 12 click 1; sleep 0.8
xdotool key Up Return || fail "no Quit"
finish_app
echo "$name: ok"
