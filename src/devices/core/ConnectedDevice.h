#pragma once

#include "MidiDeviceListEntry.h"

namespace Lumenstation
{

class Device;

/** A registry device whose ports were found by the port scan: the device, the
    status the state machine last handled for it, its matched input and output
    port entries and the versions it reported. Records are told apart by their
    device's model name. */
class ConnectedDevice : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ConnectedDevice>;

    ConnectedDevice (Device* registryDevice, const juce::MidiDeviceInfo& input, const juce::MidiDeviceInfo& output)
        : device (registryDevice)
    {
        inputs.add (new MidiDeviceListEntry (input));
        outputs.add (new MidiDeviceListEntry (output));
    }

    ~ConnectedDevice() override
    {
        outputs.clear();
        inputs.clear();
    }

    Device* device = nullptr;      // not owned: the registry keeps it for the whole run
    int lastStatus = -1;
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputs, outputs;
    int firmwareVersion = -1;      // 0xMMmmpp once reported
    int productVersion = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConnectedDevice)
};

} // namespace Lumenstation
