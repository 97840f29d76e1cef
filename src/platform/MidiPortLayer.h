#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <memory>

namespace Lumenstation
{

/** Everything that lists, opens, sends to or receives from a MIDI port goes
    through this interface. The system implementation uses the framework's
    MIDI classes; the emulated one is a hub of emulated devices. */
class MidiPortLayer
{
public:
    /** An opened input port. Calls to its callback come from a non-message thread
        once started; stop() returns only after the last call has finished.
        The callback's MidiInput argument is null for emulated ports: callers
        identify the port by the InputPort they opened, not by that argument. */
    class InputPort
    {
    public:
        virtual ~InputPort() = default;
        virtual void start() = 0;
        virtual void stop() = 0;
        virtual juce::MidiDeviceInfo getDeviceInfo() const = 0;
    };

    /** An opened output port; sendMessageNow sends at once. */
    class OutputPort
    {
    public:
        virtual ~OutputPort() = default;
        virtual void sendMessageNow (const juce::MidiMessage&) = 0;
        virtual juce::MidiDeviceInfo getDeviceInfo() const = 0;
    };

    virtual ~MidiPortLayer() = default;

    /** The available ports, in the system's order. */
    virtual juce::Array<juce::MidiDeviceInfo> getInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getOutputs() = 0;

    /** Opens a port by its identifier; null when it can't be opened (gone, or held by another program). */
    virtual std::unique_ptr<InputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) = 0;
    virtual std::unique_ptr<OutputPort> openOutput (const juce::String& identifier) = 0;
};

} // namespace Lumenstation
