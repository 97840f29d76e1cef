#!/usr/bin/env bash
# The MIDI monitor window comes back where it was, on a bare X server and under
# a window manager:
#  - with a monitor stored shown at 600,300 and never moved, the program is
#    started, asked to quit and started again twice. At each start the
#    monitor's content is at one place on the screen, and at each quit the
#    stored place is the one that was there before;
#  - with a monitor stored hidden at 300,150, three times the program is started,
#    the monitor shown from View > Midi Monitor, hidden again (its title bar's
#    close button or the menu, clicked once), and the program quit from
#    File > Quit: each time the monitor shows with its frame (on a bare X server, its
#    content) at 300,150, and 300,150 stays stored; in the first round it is shown and
#    hidden from the menu nine times more before quitting, and shows at the same place each time;
#  - a monitor stored above the top of the screen shows with its title bar (on a
#    bare X server, its top) on the screen.
#   monitor_restore_place.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=monitor_restore_place
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

source "$(dirname "$0")/lib/window_manager.bash"

stored_x=600; stored_y=300
hidden_x=300; hidden_y=150

stored() {
    grep -o "name=\"$1\" val=\"[^\"]*\"" "$home/.Lumenstation/Lumenstation.settings" | sed 's/.*val="\(.*\)"/\1/'
}

# The monitor's content on the screen once it is shown: sets monitor to its window and
# place to "x,y" of its top-left corner.
monitor_place() {
    local state=""
    for _ in $(seq 1 20); do
        monitor=$(timeout 5 xdotool search --name '^Midi Monitor$' 2>/dev/null | head -1)
        state=$([ -n "$monitor" ] && xwininfo -id "$monitor" 2>/dev/null | awk '/Map State/ { print $3 }')
        [ "$state" = IsViewable ] && break
        sleep 0.5
    done
    [ "$state" = IsViewable ] || fail "($wm) the monitor is not on screen"
    wait_placed "$monitor" "($wm) the monitor"
}

# The frame the window manager has put around the monitor: sets frame to "left right top
# bottom" (0 0 0 0 on a bare X server).
monitor_frame() {
    frame="0 0 0 0"
    [ "$wm" = none ] || frame=$(xprop -id "$monitor" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
}

monitor_state() { xwininfo -id "$monitor" 2>/dev/null | awk '/Map State/ { print $3 }'; }

# File > Quit, as a user takes it: "File" is the first item of the menu bar, Quit its last entry
# (150 down).
menu_quit() {
    menu_entry 20 40 150 "File menu"
}

# A start whose settings read, under a modal progress window that takes the
# clicks, has finished (the last start's log is set aside, so the read seen is this one's).
launch_ready() {
    rm -f "$log"
    launch Tarvik
    place_window
    wait_synced "f0 00 20 32 01 4f 2a f7"
}

# One click on the close button at the right of the monitor's title bar.
close_from_title_bar() {
    local cx cy cw fl fr ft fb
    read -r cx cy cw < <(xwininfo -id "$monitor" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                                                      /^ *Width:/ { w = $2 } END { print x, y, w }')
    monitor_frame; read -r fl fr ft fb <<< "$frame"
    xdotool mousemove $((cx + cw - 10)) $((cy - ft / 2)); sleep 0.3
    xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
}


for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager

    monitor_settings 1 "$stored_x" "$stored_y"

    first=""
    for start in 1 2 3; do
        launch Halvo
        monitor_place
        [ "$start" = 1 ] && capture root "$shots/monitor_restore_place_$wm.png" "screen capture"
        finish_app
        echo "$name: ($wm) start $start: monitor at $place, stored $(stored MidiMonitor_X),$(stored MidiMonitor_Y)"
        [ -n "$first" ] || first=$place
        [ "$place" = "$first" ] || fail "($wm) start $start: the monitor moved from $first to $place"
        [ "$(stored MidiMonitor_X),$(stored MidiMonitor_Y)" = "$stored_x,$stored_y" ] \
            || fail "($wm) start $start: a monitor not moved was stored at another place"
        [ "$(stored MidiMonitor_WIDTH)x$(stored MidiMonitor_HEIGHT)" = 500x300 ] \
            || fail "($wm) start $start: a monitor not resized was stored at another size"
    done

    # Shown, hidden, quit, three times: the monitor hidden at quit keeps its place.
    monitor_settings 0 "$hidden_x" "$hidden_y"
    first=""
    for round in 1 2 3; do
        launch_ready
        view_midi_monitor
        monitor_place
        monitor_frame; read -r fl _ ft _ <<< "$frame"
        echo "$name: ($wm) round $round: shown at $place, frame $frame"
        # Its frame (under a window manager) where it is stored, so its content that far in:
        # not where the window manager would place a window of its own choosing.
        [ "$place" = "$((hidden_x + fl)),$((hidden_y + ft))" ] \
            || { capture root "$shots/monitor_restore_place_round_$wm.png" "screen capture";
                 fail "($wm) round $round: the monitor stored at $hidden_x,$hidden_y showed at $place"; }
        [ -n "$first" ] || first=$place
        [ "$place" = "$first" ] || fail "($wm) round $round: the monitor hidden at the last quit came back at $place, not $first"

        # Under the window manager the title bar's close button hides it in odd rounds, the menu in even ones.
        if [ "$wm" = openbox ] && [ $((round % 2)) = 1 ]; then how="title bar"; close_from_title_bar; else how=menu; view_midi_monitor; fi
        for _ in $(seq 1 20); do [ "$(monitor_state)" = IsUnMapped ] && break; sleep 0.5; done
        [ "$(monitor_state)" = IsUnMapped ] || fail "($wm) round $round: one click ($how) did not hide the monitor"

        # Shown again from the menu before quitting (round 1), until it has shown ten times: each
        # time where it was, not moved by its frame nor placed by a window manager.
        if [ "$round" = 1 ]; then
            shown=$place
            for show in $(seq 2 10); do
                view_midi_monitor
                monitor_place
                echo "$name: ($wm) round $round: show $show at $place"
                [ "$place" = "$shown" ] \
                    || { capture root "$shots/monitor_restore_place_show_$wm.png" "screen capture";
                         fail "($wm) round $round: the monitor hidden and shown again (show $show) came back at $place, not $shown"; }
                view_midi_monitor
                for _ in $(seq 1 20); do [ "$(monitor_state)" = IsUnMapped ] && break; sleep 0.5; done
                [ "$(monitor_state)" = IsUnMapped ] || fail "($wm) round $round: one click (menu) did not hide the monitor again (show $show)"
            done
        fi

        menu_quit
        await_exit "($wm) File > Quit"
        echo "$name: ($wm) round $round: hidden from the $how, stored $(stored MidiMonitor_X),$(stored MidiMonitor_Y)"
        [ "$(stored ShowMidiMonitor)" = 0 ] || fail "($wm) round $round: the hidden monitor was stored shown"
        [ "$(stored MidiMonitor_X),$(stored MidiMonitor_Y)" = "$hidden_x,$hidden_y" ] \
            || fail "($wm) round $round: the monitor shown at $place and hidden was stored at $(stored MidiMonitor_X),$(stored MidiMonitor_Y), not $hidden_x,$hidden_y"
    done

    # Stored above the top of the screen: it shows with its title bar on the screen.
    monitor_settings 1 "$hidden_x" -200
    launch Tarvik
    monitor_place
    monitor_frame; read -r _ _ ft _ <<< "$frame"
    top=$((${place#*,} - ft))
    echo "$name: ($wm) stored at $hidden_x,-200: content at $place, title bar top at $top"
    [ $top -ge 0 ] || { capture root "$shots/monitor_restore_place_above_$wm.png" "screen capture"; fail "($wm) the monitor stored above the screen shows with its title bar off it (top at $top)"; }
    finish_app
    echo "$name: ($wm) ok"
done
echo "$name: ok"
