#pragma once

#include "MidiPortLayer.h"

namespace Lumenstation
{

/** The system's MIDI ports through the framework's MidiInput and MidiOutput
    (ALSA on Linux, the multimedia API on Windows).

    On Linux the ports are only looked at when the ALSA sequencer exists:
    without /dev/snd/seq nothing is listed and nothing is opened, which also
    keeps the framework from leaking a half-made port when opening fails.

    The framework names an ALSA port by its sequencer "client-port" numbers,
    which say nothing of the USB device behind it. So on Linux each listed
    identifier also carries the USB vendor and product id of the port's sound
    card, "20-0#VID_1397&PID_12CF", which is what the device registry matches;
    opening takes the part before the '#'. */
class SystemMidiPortLayer : public MidiPortLayer
{
public:
    /** systemRoot: the folder that holds proc/asound, the file-system root
        unless a test passes a tree of its own. */
    explicit SystemMidiPortLayer (const juce::File& systemRoot = juce::File ("/"));

    juce::Array<juce::MidiDeviceInfo> getInputs() override;
    juce::Array<juce::MidiDeviceInfo> getOutputs() override;
    std::unique_ptr<InputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override;
    std::unique_ptr<OutputPort> openOutput (const juce::String& identifier) override;

    /** False on Linux when the ALSA sequencer device is missing. */
    static bool isMidiSystemAvailable();

    /** The identifier listed for a port of the framework's identifier: an ALSA
        "client-port" whose client is a sound card's gets "#VID_vvvv&PID_pppp"
        from that card's proc/asound/card<N>/usbid; any other comes back as it is. */
    juce::String withUsbId (const juce::String& alsaIdentifier) const;

    /** The framework's identifier inside one that this layer listed. */
    static juce::String systemIdentifierOf (const juce::String& identifier);

private:
    juce::Array<juce::MidiDeviceInfo> withUsbIds (juce::Array<juce::MidiDeviceInfo> ports) const;
    juce::String usbIdOfCard (int card) const;

    juce::File root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemMidiPortLayer)
};

} // namespace Lumenstation
