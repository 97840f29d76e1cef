# Shared steps of the page screenshot tests of the versioned families: sourced
# by <family>_page.sh after it has set `name` (the test's name). Starts nothing
# by itself.
#   xvfb_wrap "$@"            re-runs the calling script under Xvfb (once)
#   start_app <family> <ms>   starts the program with that emulated device,
#                             quitting by itself after ms; sets pid, win, home, log
#   wait_for_send <hex>       waits until the log shows that message sent
#   repaint_window            makes the window paint itself afresh
#   expect_bands <image>      the settings page's bands are on screen
#   finish_app                waits for the program's own exit, which must be 0

IM=/usr/bin/convert

xvfb_wrap() {
    if [ -z "${LUMEN_UNDER_XVFB:-}" ]; then
        export LUMEN_UNDER_XVFB=1
        exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
    fi
}

fail() { echo "$name: $*"; [ -f "$home/app.out" ] && tail -20 "$home/app.out"; exit 1; }

start_app() {
    home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
    log="$home/.config/lumenstation.log"
    HOME="$home" "$app" --emulate-devices="$1" --quit-after-ms="$2" > "$home/app.out" 2>&1 &
    pid=$!

    win=$(timeout 20 xdotool search --sync --name '^Lumenstation$' | head -1)
    [ -n "$win" ] || fail "no window appeared"
    xdotool windowsize "$win" 1200 760 || true
    xdotool windowmove "$win" 0 0 || true
}

wait_for_send() {
    local sent="sendToMidiOutputs : $1"
    for _ in $(seq 1 60); do
        grep -qi "$sent" "$log" 2>/dev/null && return 0
        sleep 0.5
    done
    fail "never sent: $1"
}

# Under Xvfb the area a closed progress window covered may stay unpainted; a
# resize makes the window paint itself afresh.
repaint_window() {
    xdotool windowsize "$win" 1200 761 || true; sleep 0.5; xdotool windowsize "$win" 1200 760 || true
    sleep 1.5
}

# The page's bands: dark 0xff505050 and lighter 0xff716e6e.
expect_bands() {
    local dark light
    share() { $IM "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info:; }
    dark=$(share "$1" '#505050'); light=$(share "$1" '#716e6e')
    echo "$name: dark band share $dark, light band share $light"
    awk -v d="$dark" -v l="$light" 'BEGIN { exit !(d > 0.02 && l > 0.02) }' || fail "the page's bands are not on screen"
}

finish_app() {
    local rc
    wait $pid; rc=$?
    [ $rc -eq 0 ] || fail "exit code $rc"
}
