#pragma once

#include "platform/MidiPortLayer.h"

namespace Lumenstation
{

/** One MIDI port of a connected device: its name and identifier, copied when
    the entry is made, and the port while it is open. Destroying the entry
    closes the output, then stops and closes the input. */
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& info) : deviceInfo (info) {}

    ~MidiDeviceListEntry() override
    {
        outDevice.reset();
        if (inDevice != nullptr)
            inDevice->stop();
        inDevice.reset();
    }

    juce::MidiDeviceInfo deviceInfo;
    std::unique_ptr<MidiPortLayer::InputPort> inDevice;
    std::unique_ptr<MidiPortLayer::OutputPort> outDevice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDeviceListEntry)
};

} // namespace Lumenstation
