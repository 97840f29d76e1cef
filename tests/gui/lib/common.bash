# Shared steps of the screenshot tests: sourced by tests/gui/<test>.sh after it
# has set `name` (the test's name), `app` (the program) and, if it needs
# another screen than 1280x800x24, `screen`. Starts nothing by itself.
#   xvfb_wrap "$@"             re-runs the calling script under Xvfb (once)
#   new_home                   a fresh HOME for the program; sets home, log
#   launch [devices]           starts the program with those emulated devices (none: the
#                              system's ports only) and waits
#                              for its window; sets pid, win (makes a home if none yet). The
#                              program finds no chooser program of the system's (it uses its own
#                              chooser window), unless system_choosers names a folder of stand-in
#                              chooser programs, which it then finds first on its PATH.
#                              The program runs until the script asks it to quit
#                              (finish_app, or a user's Quit and await_exit): never
#                              by a time of its own, which a slow script could outlast
#   wm_settled                 under the test window manager (start_test_manager), waits until it
#                              has nothing due (no window waiting to be framed, no late move
#                              waiting); every helper below that clicks, types, moves a window or
#                              reads its place waits for it first
#   press_keys <keys...>       xdotool key, once the test window manager has nothing due
#   wait_placed <window> <what>
#                              waits until the window is on screen, framed where a window manager
#                              runs, and its place and size have held still; sets place to "x,y"
#                              of its content's top-left corner
#   move_window <window> <x> <y> <width> <height> <what>
#                              once the window is placed, makes it that size and moves it there,
#                              as a user can only move a window on screen in its frame; then
#                              waits until it is placed there
#   place_window               move_window of the main window to 0,0, 1200x760
#   start_app <devices>        launch, then place_window
#   start_brisel               start_app with the emulated Brisel, then wait until
#                              its versions are taken, the device is set up and its page shows
#   open_lightfx_page          the Brisel's Light Effects page opened from the side panel, once
#                              it is on screen
#   focused                    the window that has the keyboard focus
#   click_for_focus <window> <x> <y> <what>
#                              once the window is placed, a click at that point of it, which then
#                              has the focus
#   find_window <title> <what> waits for a window of that title; sets found
#   capture <window> <file> [what]
#                              captures the window (or root) into the file
#   capture_until <window> <file> <what> <check> [args]
#                              captures the window into the file until `check <file> [args]`
#                              holds (a minute at most); fails saying what did not show, its
#                              last picture kept in the screenshot folder (shots) where there is one
#   differs <image> <other> [crop]
#                              some pixel differs between the two images (in the crop)
#   still <image> <check> [args]
#                              the check holds and the window has stopped changing (a check)
#   content_changed <image> <before>
#                              the content area of the 1200x760 window differs from before
#   wait_for_send <hex> [tries] waits until the log shows that message sent
#   wait_log_grows <text> <count before> <what>
#                              waits (two minutes at most) until the log holds the text
#                              more often than before
#   wait_synced <hex> [tries]  wait_for_send for a read's last request, then waits
#                              until its progress window has closed
#   click_for_window <x> <y> <title> <what>
#                              clicks in the main window until a window of that
#                              title is up; sets found
#   visible_others             the visible windows other than the main one
#   wait_other_window <what> [n]
#                              waits until more than n (0) visible windows other than
#                              the main one are up (a box without a title has no name
#                              to search by); sets found to the first of them
#   wait_no_other_window <what>
#                              waits until no window but the main one is visible
#   click_once_for_window <x> <y> <title> <what>
#                              one click in the main window, as a user gives it,
#                              then waits until a window of that title is up; sets found
#   click_at <x> <y>           a left click at that point of the program's window
#   hand_click <window> <x> <y> a left click at that point of the window as a hand gives it: the
#                              pointer at rest there first, then press, a moment, release
#   front_window               the top-most visible window of the program's (the manager's
#                              stacking order where one runs, the server's where none does)
#   wait_in_front <window> <what>
#                              waits until the window is the top-most one and has the keyboard
#                              focus
#   open_menu <menu x> <what>  opens the menu of the bar at that x and waits until it is on screen
#   menu_entry <menu x> <entry x> <entry y> <what>
#                              a menu of the bar opened, its entry clicked once the menu is on screen
#   view_midi_monitor          View > Midi Monitor from the menu bar
#   choose_file <chooser> <path>
#                              types the path into a file chooser in place of the name it holds
#                              and takes it
#   window_geometry <window>   "x y width height" of the window's content on the screen
#   centred_on <x> <y> <w> <h> <cx> <cy>
#                              a window with that geometry is centred on that point
#   repaint_window             makes the window paint itself afresh
#   colour_share <image> <colour> [crop]   the share of the image (or the crop) in that colour
#   bright_pixels <image> <threshold> [crop]   pixels brighter than threshold
#   colour_above <image> <colour> <share> <what> [crop]
#   colour_below <image> <colour> <share> <what> [crop]
#                              more (less) than that share of the image (or crop) is in the colour
#                              (checks)
#   bands_shown <image> [page] the settings page's bands are on screen (a check)
#   finish_app                 once the checks are done: asks the program to quit as the
#                              system does (SIGTERM, which it takes as File > Quit), then
#                              await_exit
#   await_exit <how asked>     waits for the exit of a program asked to quit, which must
#                              be 0; one still running after quit_limit seconds is killed
#                              and the script fails, saying so

IM=/usr/bin/convert

# Scripts run side by side (ctest -j): each gets its own X server, searched from a
# random display number so that parallel starts don't all race for the first free
# one, and its own temporary folder. The server repeats no key (-r): xdotool sends a key's
# press and release as two requests, and on a busy machine it can be held up between them
# for longer than the repeat delay, when a server that repeats keys sends presses to the
# next window that takes the focus (a Return meant for a confirmation box then cancels the
# progress window that follows it).
xvfb_wrap() {
    if [ -z "${LUMEN_UNDER_XVFB:-}" ]; then
        export LUMEN_UNDER_XVFB=1
        exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 ${screen:-1280x800x24} -r" bash "$0" "$@"
    fi
}

# wm_settled: the test window manager carries out the framing of a window and a client's move
# late when a script asks it to; a click, a key, a move or a reading of a place made before that
# would act on a window that is yet to move. The script hands the manager a token of its own and
# waits until the manager gives it back, which it does once it has nothing due, having taken in
# every request made before the token (the script's and the program's). Under no manager, or
# under openbox, it returns at once. A minute without an answer is a hang.
wm_settled() {
    [ -n "${test_wm:-}" ] || return 0
    local token="$BASHPID.$EPOCHREALTIME" answer
    xprop -root -f LUMEN_TEST_WM_SYNC 8s -set LUMEN_TEST_WM_SYNC "$token" 2>/dev/null \
        || { echo "$name: the test window manager could not be asked for its pending work" >&2; fail "no wm sync"; }
    for _ in $(seq 1 600); do
        answer=$(xprop -root LUMEN_TEST_WM_IDLE 2>/dev/null)
        [ "$answer" = "LUMEN_TEST_WM_IDLE(STRING) = \"$token\"" ] && return 0
        sleep 0.1
    done
    echo "$name: the test window manager still had work due after a minute" >&2
    fail "the test window manager still had work due after a minute"
}

press_keys() {
    wm_settled
    xdotool key "$@"
}

# A failing script leaves no program behind.
fail() {
    echo "$name: $*"; [ -f "${home:-}/app.out" ] && tail -20 "$home/app.out"
    [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
    exit 1
}

new_home() {
    home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
    log="$home/.config/lumenstation.log"
    export TMPDIR="$home"
}

# search_windows <xdotool search arguments>: the ids found, one a line. The walk of the window
# tree aborts with an X error when a window vanishes during it (a menu, a box closing), which
# would read as "no such window": such a walk is made again. It runs in a command substitution,
# so it says on stderr when no walk got through.
search_windows() {
    local out
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        out=$(timeout 5 xdotool search "$@" 2>&1)
        case "$out" in *"X Error"*) sleep 0.1; continue ;; esac
        printf '%s\n' "$out" | grep -E '^[0-9]+$'
        return 0
    done
    echo "$name: no search for a window ($*) got through the window tree" >&2
    return 1
}

find_window() {
    # A search can abort when a window vanishes while the tree is walked, so it is retried.
    found=""
    for _ in $(seq 1 40); do
        found=$(timeout 5 xdotool search --sync --name "$1" 2>/dev/null | head -1)
        [ -n "$found" ] && break
        sleep 0.5
    done
    [ -n "$found" ] || fail "no $2 appeared"
}

# A machine with a chooser program of the desktop's would give a script the system's chooser
# where it drives the program's own: the program looks for those programs with `which`, which
# here finds neither.
no_system_choosers() {
    local bin="$home/no-system-choosers"
    mkdir -p "$bin"
    printf '#!/bin/sh\ncase "$1" in zenity|kdialog) exit 1 ;; esac\nexec /usr/bin/which "$@"\n' > "$bin/which"
    chmod +x "$bin/which"
    echo "$bin"
}

launch() {
    [ -n "${home:-}" ] || new_home
    PATH="${system_choosers:-$(no_system_choosers)}:$PATH" HOME="$home" "$app" ${1:+--emulate-devices="$1"} > "$home/app.out" 2>&1 &
    pid=$!
    find_window '^Lumenstation$' window; win=$found
}

# A window manager frames a window some time after it is mapped and then moves its content by
# the frame's borders, and tells the frame's size (_NET_FRAME_EXTENTS) when it frames it: a place
# or a frame read before that is not the one on screen, and a window moved before that is put by
# the manager (and the program) where they place it. With no manager (wm_pid unset or empty), and
# for a window that no manager frames (a menu, a popup), a window is placed once it is mapped and
# its geometry holds still.
wait_placed() {
    local info geometry last=""
    place=""
    for _ in $(seq 1 120); do
        info=$(xwininfo -id "$1" 2>/dev/null)
        if echo "$info" | grep -q "Map State: IsViewable" \
            && { [ -z "${wm_pid:-}" ] || echo "$info" | grep -q "Override Redirect State: yes" \
                 || xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; }; then
            geometry=$(window_geometry "$1")
            [ -n "$last" ] && [ "$geometry" = "$last" ] && { place=$(echo "$geometry" | awk '{ print $1 "," $2 }'); return 0; }
            last=$geometry
        fi
        sleep 0.5
    done
    fail "$2 was never framed, or its place never held still"
}

# move_window <window> <x> <y> <width> <height> <what>: once the window is placed, as a user can
# only move a window on screen in its frame, makes it that size and moves it there, then waits
# until it is placed again.
move_window() {
    wait_placed "$1" "$6"
    xdotool windowsize "$1" "$4" "$5" || true
    xdotool windowmove "$1" "$2" "$3" || true
    wait_placed "$1" "$6, moved"
}

place_window() {
    move_window "$win" 0 0 1200 760 "the main window"
}

start_app() {
    launch "$1"
    place_window
}

start_brisel() {
    start_app Brisel
    wait_for_send "f0 00 20 32 00 01 6d 7f 00 f7"
    for _ in $(seq 1 40); do
        grep -q "change device done" "$log" 2>/dev/null && break
        sleep 0.5
    done
    grep -q "change device done" "$log" || fail "the versions were never taken"
    capture_until "$win" "$home/brisel.png" "the Brisel's page is not on screen" colour_above '#605E5F' 0.05 "Brisel page"
}

# The Brisel's Light Effects page (its button in the side panel) in place of the page before,
# "$home/brisel.png" from start_brisel.
open_lightfx_page() {
    wm_settled
    xdotool mousemove --window "$win" 130 466 click 1 || fail "no click on the Light Effects page button"
    capture_until "$win" "$home/lightfx.png" "the Light Effects page is not on screen" lightfx_page_shown
}
lightfx_page_shown() { content_changed "$1" "$home/brisel.png" && colour_above "$1" '#605E5F' 0.02 "page"; }

# The window that has the keyboard focus: openbox's active window where it runs.
focused() {
    if [ -n "${wm_pid:-}" ] && [ -z "${test_wm:-}" ]; then xdotool getactivewindow 2>/dev/null; else xdotool getwindowfocus 2>/dev/null; fi
}

# click_for_focus <window> <x> <y> <what>: once the window is placed (a click at a point of a window
# that a manager is yet to frame or move lands where the window no longer is), a click at that point
# of it, then waits until the window has the keyboard focus: keys typed before the program has taken
# the click would go to the window that had it.
click_for_focus() {
    wait_placed "$1" "the window of the $4"
    xdotool mousemove --window "$1" "$2" "$3" click 1 || fail "no click on the $4"
    for _ in $(seq 1 40); do
        [ "$(focused)" = "$1" ] && return 0
        sleep 0.25
    done
    fail "a click on the $4 did not give its window the focus (focus on $(focused))"
}

# An `import` of a window that has gone away can hang the X server, so every
# capture has a time limit.
capture() {
    timeout 20 import -window "$1" "$2" || fail "no ${3:-screenshot}"
}

# A step's picture is taken once the window shows what the step should bring, however long the
# program takes to paint it: the check is given the file (and the arguments after it), prints
# its figures and returns 0 once they are as expected; it never ends the script itself.
capture_until() {
    local window=$1 file=$2 what=$3 check=$4 said=""
    shift 4
    for _ in $(seq 1 120); do
        capture "$window" "$file" "$what screenshot"
        said=$("$check" "$file" "$@") && { [ -n "$said" ] && echo "$said"; return 0; }
        sleep 0.5
    done
    [ -n "$said" ] && echo "$said"
    [ -n "${shots:-}" ] && cp "$file" "$shots/${name}_not_shown_$(basename "$file")"
    fail "$what"
}

# still <image> <check> [args]: the check holds and the picture is the one that the capture before
# took (a check for capture_until): the window shows what it should and has stopped changing.
still() {
    local image=$1 check=$2 last="$home/$(basename "$1" .png).last.png" same=1
    shift 2
    [ -f "$last" ] && ! differs "$image" "$last" && same=0
    cp "$image" "$last"
    "$check" "$image" "$@" && [ $same = 0 ]
}

# content_changed <image> <before>: the content area of the 1200x760 window (right of the side
# panel, below the header) differs from the image before (a check): another page took it.
content_changed() { differs "$1" "$2" 930x620+270+140; }

differs() {
    [ "$(compare -metric AE "$1${3:+[$3]}" "$2${3:+[$3]}" null: 2>&1 | cut -d' ' -f1)" != 0 ]
}

wait_for_send() {
    local sent="sendToMidiOutputs : $1"
    for _ in $(seq 1 "${2:-60}"); do
        grep -qi "$sent" "$log" 2>/dev/null && return 0
        sleep 0.5
    done
    fail "never sent: $1"
}

wait_log_grows() {
    for _ in $(seq 1 240); do
        [ "$(grep -c "$1" "$log")" -gt "$2" ] && return 0
        sleep 0.5
    done
    fail "$3"
}

# The progress window of a settings read is modal: a click while it is up goes nowhere.
wait_synced() {
    wait_for_send "$@"
    wait_gone "Sync" "sync window"
}

# wait_visible <name pattern> [tries]: waits (half a second a try) until a visible window has
# that name; sets found, returns 1 if none came.
wait_visible() {
    found=""
    for _ in $(seq 1 "${2:-10}"); do
        found=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$found" ] && return 0
        sleep 0.5
    done
    return 1
}

# The visible windows other than the main one (and the root window), one id a line.
visible_others() {
    local root
    root=$(printf '%d' "$(xwininfo -root | awk '/Window id:/ { print $4 }')")
    timeout 5 xdotool search --onlyvisible --name '' 2>/dev/null | grep -vx -e "$win" -e "$root"
}

wait_other_window() {
    local others
    found=""
    for _ in $(seq 1 120); do
        others=$(visible_others)
        if [ "$(printf '%s' "$others" | grep -c .)" -gt "${2:-0}" ]; then
            found=$(printf '%s\n' "$others" | head -1)
            return 0
        fi
        sleep 0.5
    done
    fail "no $1 appeared"
}

# wait_no_other_window <what>: waits until no window but the main one is visible.
wait_no_other_window() {
    for _ in $(seq 1 40); do
        [ -z "$(visible_others)" ] && return 0
        sleep 0.5
    done
    fail "the $1 never closed"
}

click_for_window() {
    for _ in 1 2 3 4 5; do
        wm_settled
        xdotool mousemove --window "$win" "$1" "$2" click 1 || fail "no click for the $4"
        wait_visible "$3" && return 0
    done
    fail "no $4 appeared"
}

click_once_for_window() {
    wm_settled
    xdotool mousemove --window "$win" "$1" "$2" click 1 || fail "no click for the $4"
    wait_visible "$3" 20 || fail "no $4 appeared after one click"
}

# wait_gone <name pattern> <what>: waits until no visible window has that name.
wait_gone() {
    for _ in $(seq 1 120); do
        [ -z "$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" ] && return 0
        sleep 0.5
    done
    fail "the $2 never closed"
}

# The pointer first rests over the point, as a user's does, so the widget
# under it sees it arrive before the button goes down.
click_at() {
    hand_click "$win" "$1" "$2"
}

# A hand holds the button down a moment: a widget that acts at the release (a button) has by then
# handled what the press set off (a field that lost the focus).
hand_click() {
    wm_settled
    xdotool mousemove --window "$1" "$2" "$3" || fail "no pointer over window $1"; sleep 0.3
    xdotool mousedown 1; sleep 0.25; xdotool mouseup 1
}

# The top-most window that is viewable: under openbox the last of its stacking order, otherwise the
# first of the root window's children as xwininfo lists them (top-most first), which under the test
# window manager is the frame of the window inside it.
front_window() {
    local w
    wm_settled
    if [ -n "${wm_pid:-}" ] && [ -z "${test_wm:-}" ]; then
        for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g' | tr ' ' '\n' | tac); do
            xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && { printf '%d\n' "$w"; return; }
        done
    else
        xwininfo -root -children | awk '/^ +0x/ { print $1 }' | while read -r w; do
            xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" || continue
            [ -n "${test_wm:-}" ] && w=$(xwininfo -id "$w" -children | awk '/^ +0x/ { print $1; exit }')
            printf '%d\n' "$w"; break
        done
    fi
}

# wait_in_front <window> <what>: waits until the window is top-most and has the keyboard focus.
wait_in_front() {
    for _ in $(seq 1 120); do
        [ "$(front_window)" = "$1" ] && [ "$(focused)" = "$1" ] && return 0
        sleep 0.5
    done
    fail "the $2 is not in front with the focus: in front $(front_window) (\"$(xdotool getwindowname "$(front_window)" 2>/dev/null)\"), focus on $(focused), the $2 is $1"
}

# open_menu <menu x> <what>: opens the bar's menu at that x and waits until it is on screen: one more
# visible window than before (the window that an entry shows or hides may be one of those already
# there).
open_menu() {
    local before
    before=$(visible_others | grep -c .)
    click_at "$1" 15
    wait_other_window "$2" "$before"
}

menu_entry() {
    open_menu "$1" "$4"
    click_at "$2" "$3"
}

# "View" is the third item of the bar, the monitor its first entry.
view_midi_monitor() {
    menu_entry 150 165 45 "View menu"
}

# choose_file <chooser> <path>: types the path into the chooser's file field (at its foot) in place
# of the name it holds, once a click there gave the chooser the focus (the field, which has the
# focus from the start, places its caret at the click: Ctrl+A selects its text again), with the
# pointer then at rest off the program's windows (at rest_x, rest_y where a script sets them): the
# first Return opens the file's folder, the second takes the file.
choose_file() {
    click_for_focus "$1" 310 436 "file chooser's file field"
    press_keys ctrl+a
    xdotool type --delay 20 "$2"; sleep 0.3
    xdotool mousemove "${rest_x:-1270}" "${rest_y:-795}"; sleep 0.5
    press_keys Return; sleep 1
    press_keys Return
}

window_geometry() {
    wm_settled
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                             /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}

# A window manager frames a window placed at a point with its frame's top-left corner there,
# which moves the content by the frame's left border and title bar: its centre may lie up to
# 20 pixels across and 40 down from the point.
centred_on() {
    local dx=$(( $1 + $3 / 2 - $5 )) dy=$(( $2 + $4 / 2 - $6 ))
    [ ${dx#-} -le 20 ] && [ ${dy#-} -le 40 ]
}

# A resize makes the window paint itself afresh.
repaint_window() {
    wm_settled
    xdotool windowsize "$win" 1200 761 || true; sleep 0.5; xdotool windowsize "$win" 1200 760 || true
    sleep 1.5
}

colour_share() {
    $IM "$1" -alpha off ${3:+-crop "$3" +repage} -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info:
}

bright_pixels() {
    $IM "$1" -alpha off ${3:+-crop "$3" +repage} -colorspace gray -threshold "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# colour_above / colour_below <image> <colour> <share> <what> [crop]: more (less) than that share
# of the image (or the crop) is in the colour (checks).
colour_bound() {
    local share
    share=$(colour_share "$1" "$2" "${6:-}")
    echo "$name: $5 share $share"
    awk -v s="$share" -v m="$4" -v op="$3" 'BEGIN { exit !(op == ">" ? s > m : s < m) }'
}
colour_above() { colour_bound "$1" "$2" ">" "$3" "$4" "${5:-}"; }
colour_below() { colour_bound "$1" "$2" "<" "$3" "$4" "${5:-}"; }

# The page's bands: dark 0xff505050 and lighter 0xff716e6e.
bands_shown() {
    local dark light
    dark=$(colour_share "$1" '#505050'); light=$(colour_share "$1" '#716e6e')
    echo "$name: ${2:+$2: }dark band share $dark, light band share $light"
    awk -v d="$dark" -v l="$light" 'BEGIN { exit !(d > 0.02 && l > 0.02) }'
}

# The program quits when the script's checks are done, not at a time of its own: SIGTERM is
# the system's request to end a program, which it takes as File > Quit (storing its settings).
finish_app() {
    kill -TERM "$pid" 2>/dev/null
    await_exit "SIGTERM"
}

# A program asked to quit has quit_limit seconds for it (its own quit on a busy machine takes
# a few); one still running then is killed, and the script fails saying so instead of holding
# the suite until its time limit. A program that a signal ended (SIGTERM not taken as Quit)
# fails with its exit code.
quit_limit=60
await_exit() {
    local rc waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt $((quit_limit * 2)) ]; do sleep 0.5; waited=$((waited + 1)); done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
        fail "the program did not quit within $quit_limit s of being asked ($1) and was killed"
    fi
    wait "$pid"; rc=$?; pid=""
    [ $rc -eq 0 ] || fail "exit code $rc after it was asked to quit ($1)"
}

# wait_answered <request hex> [tries] [line]: waits (half a second a try) until the log, after
# that line (0: from its start), shows the request sent and its last sending answered: an "In"
# line that begins with the request's bytes but its closing f7, as the read replies do. Returns 1
# if no answer came.
wait_answered() {
    local sent="sendtomidioutputs : $1" answer="in : ${1% f7} "
    for _ in $(seq 1 "${2:-60}"); do
        tail -n +$((${3:-0} + 1)) "$log" 2>/dev/null | awk -v s="$sent" -v a="$answer" '
            { line = tolower($0); s = tolower(s); a = tolower(a) }
            index(line, s) { pending = 1; ok = 0; next }
            pending && index(line, a) == 1 { ok = 1 }
            END { exit !ok }' && return 0
        sleep 0.5
    done
    return 1
}

# wait_sync_complete <last request hex> <line> <what>: a sync that began after that log line is
# complete once its last request was answered and its progress window has closed.
wait_sync_complete() {
    wait_answered "$1" 240 "$2" || fail "$3: the sync's last request was never answered ($1)"
    wait_gone "Sync" "sync window of $3"
}
