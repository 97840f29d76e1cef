#pragma once

#include "MidiPortLayer.h"

namespace Lumenstation
{

/** The system's MIDI ports through the framework's MidiInput and MidiOutput
    (ALSA on Linux, the multimedia API on Windows).

    On Linux the ports are only looked at when the ALSA sequencer exists:
    without /dev/snd/seq nothing is listed and nothing is opened, which also
    keeps the framework from leaking a half-made port when opening fails. */
class SystemMidiPortLayer : public MidiPortLayer
{
public:
    SystemMidiPortLayer() = default;

    juce::Array<juce::MidiDeviceInfo> getInputs() override;
    juce::Array<juce::MidiDeviceInfo> getOutputs() override;
    std::unique_ptr<InputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override;
    std::unique_ptr<OutputPort> openOutput (const juce::String& identifier) override;

    /** False on Linux when the ALSA sequencer device is missing. */
    static bool isMidiSystemAvailable();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemMidiPortLayer)
};

} // namespace Lumenstation
