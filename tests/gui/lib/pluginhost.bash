# Shared steps of the plug-in host screenshot tests (tests/gui/pluginhost_*.sh),
# sourced after lib/common.bash:
#   open_plugin_host           starts the program (no devices) with the demo chain
#                              MIDI Input -> Arpeggiator -> Sine Wave Synth ->
#                              Gain PlugIn -> Audio Output as its graph, clicks
#                              "Open Plugin Host" and takes the screenshot
#                              "$home/graph.png" once the chain's wires show
#                              (the window before the click: "$home/closed.png")
#   gain_node_x, gain_node_y   where the Gain PlugIn's box is in the window
#   wire_pixels <image> <colour>   pixels of a wire colour: audio green, MIDI red
#   wires_shown <image>        the chain's audio and MIDI wires are on screen (a check)

# The box centres are fractions of the graph panel; the panel's place in the
# window follows from the main window's layout at 1200x760.
gain_node_x=913; gain_node_y=509

write_demo_graph() {
    cat > "$1" <<'GRAPH'
<?xml version="1.0" encoding="UTF-8"?>
<FILTERGRAPH>
  <FILTER uid="1" x="0.12" y="0.12"><PLUGIN name="MIDI Input" format="Internal" file="MIDI Input"/></FILTER>
  <FILTER uid="2" x="0.85" y="0.88"><PLUGIN name="Audio Output" format="Internal" file="Audio Output"/></FILTER>
  <FILTER uid="3" x="0.3" y="0.3"><PLUGIN name="Arpeggiator" format="Internal" file="Arpeggiator"/></FILTER>
  <FILTER uid="4" x="0.5" y="0.5"><PLUGIN name="Sine Wave Synth" format="Internal" file="Sine Wave Synth"/></FILTER>
  <FILTER uid="5" x="0.7" y="0.7"><PLUGIN name="Gain PlugIn" format="Internal" file="Gain PlugIn"/></FILTER>
  <CONNECTION srcFilter="1" srcChannel="4096" dstFilter="3" dstChannel="4096"/>
  <CONNECTION srcFilter="3" srcChannel="4096" dstFilter="4" dstChannel="4096"/>
  <CONNECTION srcFilter="4" srcChannel="0" dstFilter="5" dstChannel="0"/>
  <CONNECTION srcFilter="4" srcChannel="1" dstFilter="5" dstChannel="1"/>
  <CONNECTION srcFilter="5" srcChannel="0" dstFilter="2" dstChannel="0"/>
  <CONNECTION srcFilter="5" srcChannel="1" dstFilter="2" dstChannel="1"/>
</FILTERGRAPH>
GRAPH
}

open_plugin_host() {
    new_home
    write_demo_graph "$home/demo.filtergraph"
    export LUMEN_PLUGIN_HOST_GRAPH="$home/demo.filtergraph"
    start_app ""
    # The page is made before the log file is opened: its line goes to the program's output.
    for _ in $(seq 1 40); do
        grep -q "PluginHostPage::openTestGraph : .*: opened" "$home/app.out" && break
        sleep 0.5
    done
    grep -q "PluginHostPage::openTestGraph : .*: opened" "$home/app.out" || fail "the demo graph was not opened"
    capture "$win" "$home/closed.png"
    # The button sits at the foot of the side column.
    xdotool mousemove --window "$win" 130 725 click 1 || fail "no click on the plug-in host button"
    capture_until "$win" "$home/graph.png" "the plug-in host did not open with the chain's wires" wires_shown
}

wire_pixels() {
    $IM "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

# The chain's audio (green) and MIDI (red) wires are on screen (a check).
wires_shown() {
    local audio midi
    audio=$(wire_pixels "$1" '#008000'); midi=$(wire_pixels "$1" '#ff0000')
    echo "$name: audio wire pixels $audio, MIDI wire pixels $midi"
    [ "$audio" -gt 500 ] && [ "$midi" -gt 300 ]
}
