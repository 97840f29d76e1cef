#!/usr/bin/env bash
# On an X server where no window manager runs (nor ever ran), the program's windows make no
# request that the server refuses: it is started with the emulated Castel, its global settings
# page is opened, then View > Midi Monitor, then the page's "Reset" confirmation box, which is
# closed again; once the program has quit, its output must hold no line of the framework's X
# error handler ("ERROR: X returned ...", such as BadAtom for a window manager's property).
#   bare_server_x_errors.sh <program> <screenshot folder>
set -u
app=${1:?program}; name=bare_server_x_errors; screen=1920x1080x24
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"

source "$(dirname "$0")/lib/window_manager.bash"

# The global settings page's button in the side panel and its Factory Reset row's Reset button,
# in the 1200 x 760 window at 0,0; the monitor is put clear of the window.
global_x=130; global_y=386
reset_x=795; reset_y=483

fresh_home
start_app Castel
# The read from the device ends with the request for the global block (42).
wait_synced "f0 00 20 32 00 01 6b 00 42 00 f7"

view_midi_monitor
wait_visible '^Midi Monitor$' 20 || fail "View > Midi Monitor did not show the monitor"
monitor=$found
move_window "$monitor" 1600 860 300 200 "the monitor"

# The page is shown as its button takes the click, before the click on Reset is handled.
click_at "$global_x" "$global_y"
click_at "$reset_x" "$reset_y"
wait_visible '^Reset$' 20 || fail "no \"Reset\" confirmation after a click on Reset"
xdotool key Escape
wait_gone '^Reset$' "\"Reset\" confirmation"

finish_app
errors=$(grep -c "ERROR: X returned" "$home/app.out")
if [ "$errors" -gt 0 ]; then
    grep "ERROR: X returned" "$home/app.out" | sort | uniq -c
    fail "$errors X errors in the program's output"
fi
echo "$name: ok"
