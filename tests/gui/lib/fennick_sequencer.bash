# Shared steps of the Fennick sequencer screenshot tests: sourced after common.bash.
#   load_fennick_project   starts the program with an emulated Fennick, waits for
#                          its settings read, opens the Sequencer page and reads
#                          the whole sequencer project (the last item is the drum
#                          track's pattern 16), then lets the window repaint
#   expect_fennick_project_read   the log shows at least 86 sequencer requests

load_fennick_project() {
    start_app Fennick
    wait_synced "f0 00 20 32 00 01 42 00 74 20 01 f7"
    sleep 1
    xdotool mousemove --window "$win" 130 421 click 1 || fail "no click on the Sequencer page button"
    sleep 1.5
    xdotool mousemove --window "$win" 932 168 click 1 || fail "no click on Load"
    wait_for_send "f0 00 20 32 00 01 42 00 74 32 04 0f f7" 120
    wait_gone "Loading Sequencer" "sequencer read window"
    sleep 1
    repaint_window
}

expect_fennick_project_read() {
    [ -f "$log" ] || fail "no log"
    [ "$(grep -ci "sendToMidiOutputs : .*f0 00 20 32 00 01 42 00 74 3[012] " "$log")" -ge 86 ] || fail "the project was not read whole"
}
