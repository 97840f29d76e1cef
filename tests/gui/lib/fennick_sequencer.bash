# Shared steps of the Fennick sequencer screenshot tests: sourced after common.bash.
#   load_fennick_project   starts the program with an emulated Fennick, waits for
#                          its settings read, opens the Sequencer page and reads
#                          the whole sequencer project (the last item is the drum
#                          track's pattern 16), then lets the window repaint
#   expect_fennick_project_read   the log shows at least 86 sequencer requests

# The Sequencer page in place of the settings page (a check): the content area of the 1200x760
# window (right of the side panel, below the header) changed, the page's Load button on screen.
sequencer_page_shown() {
    content_changed "$1" "$home/settings_page.png" \
        && colour_above "$1" '#333333' 0.8 "Load button" 60x24+902+156
}

load_fennick_project() {
    start_app Fennick
    wait_synced "f0 00 20 32 00 01 42 00 74 20 01 f7"
    # The settings page, its groups' panels on screen, before the Sequencer page replaces it.
    capture_until "$win" "$home/settings_page.png" "the settings page's panels are not on screen" \
        colour_above '#2a2828' 0.05 "settings page panel"
    xdotool mousemove --window "$win" 130 421 click 1 || fail "no click on the Sequencer page button"
    # Load is clicked once the page has taken the content area, its Load button (grey) on screen.
    capture_until "$win" "$home/sequencer_page.png" "the Sequencer page did not come up" sequencer_page_shown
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
