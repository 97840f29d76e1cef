#pragma once

#include "MidiDeviceListEntry.h"

#include <atomic>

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

    /** This connection's number, never given to another record in the run. A command that waits
        for the user keeps it in place of the record, so that it holds no ports open meanwhile. */
    const juce::uint32 connection = nextConnection();
    Device* device = nullptr;      // not owned: the registry keeps it for the whole run
    int lastStatus = -1;
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputs, outputs;
    int firmwareVersion = -1;      // 0xMMmmpp once reported
    int productVersion = -1;

private:
    static juce::uint32 nextConnection() noexcept
    {
        static std::atomic<juce::uint32> last { 0 };
        return ++last;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConnectedDevice)
};

} // namespace Lumenstation
