# Tests that run first on a bare X server and then under a window manager:
# sourced after common.bash. Sets the clean-up of the manager and of the
# program's home on exit.
#   start_window_manager       starts openbox and waits until it manages the screen and has
#                              published on the root window what the scripts read of it
#   fresh_home                 a new empty home for the next start of the program
#   monitor_settings <shown 0|1> <x> <y>
#                              a fresh home whose settings put a 500x300 MIDI
#                              monitor there, shown at start or not
#   start_read_kelpin          a fresh home, the program placed with the emulated
#                              Kelpin whose sequences hold notes, its read done
#   openbox_settled            under openbox, waits until it has handled every event it had before:
#                              a click it takes first (to focus and raise the window clicked) is
#                              done with, although it changes nothing that can be read
#   start_test_manager [VAR=value...]
#                              the test window manager (LUMEN_TEST_WINDOW_MANAGER) with those
#                              switches, its output in $wm_home/manager.out; the shared helpers
#                              wait for its pending work (wm_settled) until stop_test_manager
#   start_row_manager <none|openbox|test> [VAR=value...]
#                              the window manager of a script's row: none, openbox, or the test
#                              window manager with those switches
#   stop_row_manager <none|openbox|test>
#                              stops the manager that start_row_manager started for the row
#   wait_framing_held <window> <what>
#                              under the test window manager with LUMEN_TEST_WM_FRAME_WHEN_TOLD,
#                              waits until the manager says that it holds the window's framing for
#                              the script's word: the program has asked to map the window, and so
#                              has done all it does before the window shows (its first placement)

wm_pid=""; wm_home=$(mktemp -d)
trap '[ -n "$wm_pid" ] && kill $wm_pid 2>/dev/null; rm -rf "${home:-}" "$wm_home"' EXIT

# What the scripts read of the manager on the root window: the actions it supports
# (wmctrl's -a and -c), the work area and its list of windows in stacking order.
# The manager answers `wmctrl -m` as soon as it has taken the screen and sets
# these after that, the work area among the last, so each one is waited for.
wm_root_properties="_NET_SUPPORTED _NET_WORKAREA _NET_CLIENT_LIST_STACKING"

wm_ready() {
    local p
    wmctrl -m > /dev/null 2>&1 || return 1
    for p in $wm_root_properties; do
        xprop -root "$p" 2>/dev/null | grep -q "^$p(" || return 1
    done
}

# On a busy machine the manager can take more than a few seconds to take the
# screen, or stop before it does: it is given 20 s a try, and started again
# (at most three times) when it stopped; its own output is shown when it never did.
start_window_manager() {
    for _ in 1 2 3; do
        HOME="$wm_home" openbox --sm-disable > "$wm_home/openbox.out" 2>&1 &
        wm_pid=$!
        for _ in $(seq 1 40); do
            wm_ready && return 0
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.5
        done
        kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; wm_pid=""
    done
    cat "$wm_home/openbox.out"
    fail "the window manager did not start"
}

# openbox takes its events in the order they come: it is asked to change the number of desktops
# and back, which it publishes on the root window, after the events to wait for.
openbox_settled() {
    local n count
    n=$(xprop -root _NET_NUMBER_OF_DESKTOPS | sed 's/.*= //')
    for count in $((n + 1)) "$n"; do
        wmctrl -n "$count"
        for _ in $(seq 1 600); do
            [ "$(xprop -root _NET_NUMBER_OF_DESKTOPS | sed 's/.*= //')" = "$count" ] && continue 2
            sleep 0.1
        done
        fail "openbox did not answer a change of the number of desktops in a minute"
    done
}

fresh_home() {
    [ -n "${home:-}" ] && rm -rf "$home"
    home=$(mktemp -d); log="$home/.config/lumenstation.log"
}

monitor_settings() {
    fresh_home
    mkdir -p "$home/.Lumenstation"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="ShowMidiMonitor" val="%s"/>\n  <VALUE name="MidiMonitor_X" val="%s"/>\n  <VALUE name="MidiMonitor_Y" val="%s"/>\n  <VALUE name="MidiMonitor_WIDTH" val="500"/>\n  <VALUE name="MidiMonitor_HEIGHT" val="300"/>\n</PROPERTIES>\n' \
        "$1" "$2" "$3" > "$home/.Lumenstation/Lumenstation.settings"
}

start_read_kelpin() {
    fresh_home
    launch KelpinNotes
    place_window
    # The read asks for the second sequence's last step (of eight) last.
    wait_synced "f0 00 20 32 7f 42 71 01 07 f7"
    sleep 1
}

# start_test_manager [VAR=value...]: the test window manager with those switches.
start_test_manager() {
    local manager=${LUMEN_TEST_WINDOW_MANAGER:?the test window manager (LUMEN_TEST_WINDOW_MANAGER)}
    env "$@" "$manager" > "$wm_home/manager.out" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 40); do grep -q ready "$wm_home/manager.out" && { test_wm=1; return 0; }; sleep 0.5; done
    cat "$wm_home/manager.out"; fail "the window manager did not start"
}

stop_test_manager() {
    test_wm=""
    kill "$wm_pid"; wait "$wm_pid" 2>/dev/null; wm_pid=""
}

start_row_manager() {
    local wm=$1; shift
    case $wm in
        openbox) start_window_manager ;;
        test) start_test_manager "$@" ;;
    esac
}

stop_row_manager() {
    case $1 in
        openbox) kill "$wm_pid"; wait "$wm_pid" 2>/dev/null; wm_pid="" ;;
        test) stop_test_manager ;;
    esac
}

wait_framing_held() {
    local held="LUMEN_TEST_WM_HOLDING(STRING) = \"$1\""
    for _ in $(seq 1 120); do
        [ "$(xprop -root LUMEN_TEST_WM_HOLDING 2>/dev/null)" = "$held" ] && return 0
        sleep 0.5
    done
    fail "the test window manager never said that it held the framing of the $2 ($1)"
}
