#!/usr/bin/env bash
# The plug-in host in the running program: started under Xvfb (no audio
# hardware: the host plays on the offline device) with a demo chain as its
# graph, the "Open Plugin Host" button of the main window opens the host page.
# Takes a screenshot and checks that the chain's audio and MIDI wires are on
# screen (none are before the page opens).
#   pluginhost_graph.sh <program> <screenshot folder>
set -u
app=${1:?program}; shots=${2:?screenshot folder}; name=pluginhost_graph
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/pluginhost.bash"
xvfb_wrap "$@"
mkdir -p "$shots"

open_plugin_host
cp "$home/graph.png" "$shots/pluginhost_graph.png"
finish_app

[ "$(wire_pixels "$home/closed.png" '#008000')" -eq 0 ] || fail "wires on screen before the host was opened"
echo "$name: ok"
