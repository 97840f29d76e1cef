#pragma once

#include "AppEnvironment.h"

#include <juce_events/juce_events.h>

namespace Lumenstation
{

class Device;

/** The sender one registry device, its pages, panels and tasks are given. It passes everything
    on to the device manager, except that the device's messages go out only while that device is
    the connected, current one: work of a device that was unplugged (or that a control left open
    after its page went) never reaches the device that became current after it. A dropped message
    is logged once for each run of dropped messages of one kind, not once per message.

    When the device is lost the manager tells its sender, which tells every DeviceLossWatch of
    the device's work, so that work ends. */
class DeviceSender : public AppEnvironment
{
public:
    explicit DeviceSender (AppEnvironment& manager);

    /** The device this sender is for, once the registry has made it. */
    void attach (Device* registryDevice) noexcept { device = registryDevice; }
    Device* getDevice() const noexcept { return device; }

    /** The device manager lost this sender's device: its work ends. */
    void deviceLost();

    // AppEnvironment: the device's own sends and watches ...
    void sendToMidiOutputs (const juce::MidiMessage& message, const juce::String& description) override;
    bool isDeviceCurrent() const override;
    void addLossWatch (DeviceLossWatch& watch) override;
    void removeLossWatch (DeviceLossWatch& watch) override { watches.remove (&watch); }

    // ... and everything else, as the manager does it.
    int reservedOperation1() override                  { return manager.reservedOperation1(); }
    void setDeviceFirmwareVersion (int p, int f) override { manager.setDeviceFirmwareVersion (p, f); }
    juce::StringArray* getStringList (int kind) override { return manager.getStringList (kind); }
    void establishConnection (int index, juce::MidiDeviceInfo in, juce::MidiDeviceInfo out) override
    {
        manager.establishConnection (index, std::move (in), std::move (out));
    }
    void deviceLost (int index) override               { manager.deviceLost (index); }
    void checkDevices() override                       { manager.checkDevices(); }
    void reservedOperation7() override                 { manager.reservedOperation7(); }
    void setSettingsChanged (bool changed) override    { manager.setSettingsChanged (changed); }
    int reservedOperation10() override                 { return manager.reservedOperation10(); }
    int reservedOperation11() override                 { return manager.reservedOperation11(); }
    void reservedOperation12 (const juce::ValueTree& tree) override { manager.reservedOperation12 (tree); }
    void resetTimeoutCounter() override                { manager.resetTimeoutCounter(); }
    ConnectedDevice::Ptr getCurrentDevice() const override { return manager.getCurrentDevice(); }

private:
    juce::String getName() const;
    void logNotCurrent (const juce::String& caller, const juce::String& what) const;

    AppEnvironment& manager;
    Device* device = nullptr;
    // Tasks make and delete their watches on their own threads, with the message-manager lock.
    juce::ListenerList<DeviceLossWatch, juce::Array<DeviceLossWatch*, juce::CriticalSection>> watches;
    // The kind of the dropped messages last logged; empty once a message of the device went out.
    juce::String droppedKind;
    bool dropping = false;

    JUCE_DECLARE_NON_COPYABLE (DeviceSender)
};

} // namespace Lumenstation
