#!/usr/bin/env bash
# The Fennick factory restore end to end: with the settings page of an
# emulated Fennick on screen, Restore asks for confirmation, sends the factory
# restore, shows the "Waiting" window until the device reports that it is done
# and then reads every settings block again. Screenshots of the confirmation
# and of the page afterwards; the program must quit with 0 when asked.
#   fennick_restore.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=fennick_restore
source "$(dirname "$0")/lib/common.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

last_get="f0 00 20 32 00 01 42 00 74 20 01 f7"
start_app Fennick
# The read's progress window is modal: Restore takes a click once it has closed.
wait_synced "$last_get"
sleep 1

click_once_for_window 1136 155 '^Restore$' "confirmation box"; box=$found
capture root "$shots/fennick_restore_confirm.png" "confirmation screenshot"
# The box closes on the key's press; on a busy machine it is gone before the release is sent to
# it, which xdotool reports as an error. Whether the key was taken shows in what is sent next.
xdotool key --window "$box" Return 2>/dev/null || true

wait_for_send "f0 00 20 32 00 01 42 00 7d f7"
# The device answers, the wait ends and the settings are read again, which a busy machine can
# take well over half a minute for.
wait_log_grows "sendToMidiOutputs : .*$last_get" 1 "the settings were not read again after the restore"
sleep 2
repaint_window
capture "$win" "$shots/fennick_restore_after.png"

finish_app
echo "$name: ok"
