#!/usr/bin/env bash
# Where the system has a chooser program of its own (here stand-ins for `zenity` and `kdialog` first
# on the PATH, where the program looks for them), the program's file choosers are that program, run
# modally in the program's working folder, on a bare X server and under openbox, with the emulated
# Tarvik. No chooser finds a WINDOWID in its environment: the program leaves none for the programs
# it starts.
#   save     File > Save As asks zenity with the title, the starting place (project.tarvik named
#            in the program's working folder: --filename=<folder>/project.tarvik), the pattern and
#            the question before overwriting; a click on the main window's File menu while it is
#            open opens nothing; its answer is the file saved;
#   cancel   File > Load asks it with the title, the pattern and the saved file as the starting
#            place; its cancel (exit code 1, no output) loads nothing;
#   folder   Device > Firmware Upgrade, which starts in the program's working folder, asks it with
#            that folder and no name (--filename=<folder>/), never the folder's own name;
#   load     File > Load again: its answer is the file taken (other.tarvik, random bytes, refused
#            as no project file);
#   quit     File > Load, and the system's request to quit (SIGTERM) while the chooser is open:
#            the program ends it and quits, storing its settings;
#   kdialog  in a KDE session, File > Save As asks kdialog, attached to the main window, with the
#            path of the proposed file (also where that file does not exist yet); its answer is
#            the file saved.
#   system_chooser.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=system_chooser
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"
source "$(dirname "$0")/lib/window_manager.bash"

file_menu_x=20; load_y=65; save_as_y=119; device_menu_x=80; firmware_y=75
setting_sent='sendToMidiOutputs : .*00 20 32 01 4f (1[0-9a-f]|2[0-9a]) [0-7][0-9a-f] f7'

# The stand-ins note the folder they were started in, their name, their arguments (a line each), a
# WINDOWID in their environment, their open descriptors and their process id in asked/, then wait (a minute at most) for
# the script's answer: a path they print, or `cancel`.
stand_in() {
    system_choosers="$home/choosers"; mkdir -p "$system_choosers"
    for program in zenity kdialog; do
        cat > "$system_choosers/$program" <<EOF
#!/bin/sh
mkdir -p '$home/asked'; pwd > '$home/asked/cwd'; echo $program > '$home/asked/program'
ls -l /proc/\$\$/fd > '$home/asked/fds'
printf '%s\n' "\$@" > '$home/asked/args'; env | grep '^WINDOWID=' > '$home/asked/windowid'; echo \$\$ > '$home/asked/pid'
i=0; while [ ! -e '$home/answer' ] && [ \$i -lt 600 ]; do sleep 0.1; i=\$((i + 1)); done
answer=\$(cat '$home/answer'); rm -f '$home/answer' '$home/asked/pid'
[ "\$answer" = cancel ] && exit 1
printf '%s\n' "\$answer"
EOF
        chmod +x "$system_choosers/$program"
    done
}

# asked <entry y> <what> [program] [menu x]: File (or the menu at that x) > that entry, then waits
# until the stand-in was started, in the program's working folder, with no WINDOWID and none of the
# program's descriptors (only its standard three, and the shell's own), and
# checks it is that program (zenity); sets args, chooser_pid.
asked() {
    rm -rf "$home/asked"
    menu_entry "${4:-$file_menu_x}" "$((${4:-$file_menu_x} + 20))" "$1" "($wm) menu"
    for _ in $(seq 1 120); do [ -s "$home/asked/pid" ] && break; sleep 0.5; done
    [ -s "$home/asked/pid" ] || fail "$step: $2 did not ask the system's chooser"
    args=$(cat "$home/asked/args"); chooser_pid=$(cat "$home/asked/pid")
    [ "$(cat "$home/asked/cwd")" = "$working" ] || fail "$step: the chooser started in $(cat "$home/asked/cwd"), not in the program's working folder $working"
    [ -s "$home/asked/windowid" ] && fail "$step: the chooser found $(cat "$home/asked/windowid") in its environment"
    local held
    # The shell keeps its own descriptors (the script, a copy of its output while it redirects) at 10
    # and above; below that, and any socket (the program's display connection and its own pairs),
    # is the program's.
    held=$(awk '$9 ~ /^[0-9]+$/ && $9 > 2 && ($9 < 10 || $11 ~ /^socket:/) { printf "%s -> %s; ", $9, $11 }' "$home/asked/fds")
    [ -z "$held" ] || fail "$step: the chooser holds descriptors of the program's: $held"
    [ "$(cat "$home/asked/program")" = "${3:-zenity}" ] || fail "$step: $2 asked $(cat "$home/asked/program"), not ${3:-zenity}"
}

# asked_with <argument...>: each is one of the chooser's arguments.
asked_with() {
    local a
    for a in "$@"; do printf '%s\n' "$args" | grep -qxF -- "$a" || fail "$step: the chooser was not asked with $a (asked: $(echo $args))"; done
}

answer() { echo "$1" > "$home/answer"; }

# running <pid>: the process runs (an ended one not yet reaped, a zombie, does not).
running() { [ -r "/proc/$1/stat" ] && ! awk '{ sub(/.*\) /, ""); exit $1 == "Z" ? 0 : 1 }' "/proc/$1/stat"; }

for wm in none openbox; do
    [ "$wm" = openbox ] && start_window_manager
    fresh_home
    stand_in
    projects="$home/projects"; mkdir -p "$projects"
    head -c 600 /dev/urandom > "$projects/other.tarvik"
    start_app Tarvik
    wait_synced "f0 00 20 32 01 4f 2a f7"
    working=$(readlink "/proc/$pid/cwd")

    step="($wm) save"
    asked "$save_as_y" "File > Save As"
    asked_with --file-selection --save --confirm-overwrite "--title=Choose a file to save..." \
        "--file-filter=*.tarvik" "--filename=$working/project.tarvik"
    # The click reaches the program before the chooser answers, and a menu it opened would stay.
    others=$(visible_others | grep -c .)
    hand_click "$win" "$file_menu_x" 15
    answer "$projects/saved.tarvik"
    for _ in $(seq 1 120); do [ -s "$projects/saved.tarvik" ] && break; sleep 0.5; done
    [ -s "$projects/saved.tarvik" ] || fail "$step: the chooser's answer was not saved"
    [ "$(visible_others | grep -c .)" = "$others" ] || fail "$step: a click on the File menu while the chooser was open opened a window"

    step="($wm) cancel"
    asked "$load_y" "File > Load"
    asked_with --file-selection "--title=Choose a file to load..." "--file-filter=*.tarvik" "--filename=$projects/saved.tarvik"
    printf '%s\n' "$args" | grep -qx -- --save && fail "$step: the chooser to load was asked to save"
    sent=$(grep -Eic "$setting_sent" "$log")
    answer cancel

    step="($wm) folder"
    # The Device menu opens again only once the cancelled chooser has returned.
    asked "$firmware_y" "Device > Firmware Upgrade" zenity "$device_menu_x"
    asked_with --file-selection "--title=Select a firmware file to open..." "--filename=$working/"
    answer cancel

    step="($wm) load"
    # The File menu opens again only once the cancelled chooser has returned.
    asked "$load_y" "File > Load"
    [ "$(grep -Eic "$setting_sent" "$log")" = "$sent" ] && ! grep -q loadProjectFile "$log" \
        || fail "($wm) cancel: a file was loaded from a cancelled chooser"
    answer "$projects/other.tarvik"
    wait_log_grows "loadProjectFile : The file \"$projects/other.tarvik\" was not loaded: it is not a project file." 0 \
        "$step: the chooser's answer, other.tarvik (not a project), was not the file taken"
    wait_visible '^Load Project$' 40 || fail "$step: no box saying that other.tarvik was not loaded"
    wait_in_front "$found" "$step: Load Project box"
    press_keys Return
    wait_gone '^Load Project$' "$step: Load Project box"

    step="($wm) quit"
    settings="$home/.Lumenstation/Lumenstation.settings"
    rm -f "$settings"
    asked "$load_y" "File > Load"
    finish_app
    running "$chooser_pid" && fail "$step: the chooser still runs after the program quit"
    [ -s "$settings" ] || fail "$step: the settings were not stored at the quit"

    step="($wm) kdialog"
    fresh_home
    stand_in
    KDE_FULL_SESSION=true start_app Tarvik
    wait_synced "f0 00 20 32 01 4f 2a f7"
    working=$(readlink "/proc/$pid/cwd")
    asked "$save_as_y" "File > Save As" kdialog
    asked_with "--title=Choose a file to save..." --attach "$win" --getsavefilename "$working/project.tarvik" "(*.tarvik)"
    answer "$home/kdialog.tarvik"
    for _ in $(seq 1 120); do [ -s "$home/kdialog.tarvik" ] && break; sleep 0.5; done
    [ -s "$home/kdialog.tarvik" ] || fail "$step: kdialog's answer was not saved"
    finish_app
    [ "$wm" = openbox ] && { kill "$wm_pid"; wait "$wm_pid" 2>/dev/null; wm_pid=""; }
done
echo "$name: ok"
