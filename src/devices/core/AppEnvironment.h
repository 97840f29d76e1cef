#pragma once

#include "ConnectedDevice.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

namespace Lumenstation
{

class DeviceLossWatch;

/** The interface through which device implementations and their threads reach
    the device manager (their "sender"). LumenstationComponent implements it.

    Called on the message thread, except sendToMidiOutputs, which worker threads
    call while holding the message-manager lock. */
class AppEnvironment
{
public:
    virtual ~AppEnvironment() = default;

    virtual int reservedOperation1() { return 0; }

    /** Reports the two 24-bit numbers of a product-info answer. */
    virtual void setDeviceFirmwareVersion (int /*productVersion*/, int /*firmwareVersion*/) {}

    /** Registry lists: 0 model names, 1 input-name patterns, 2 output-name patterns; otherwise null. */
    virtual juce::StringArray* getStringList (int /*kind*/) { return nullptr; }

    virtual void establishConnection (int /*registryIndex*/, juce::MidiDeviceInfo /*input*/,
                                      juce::MidiDeviceInfo /*output*/) {}
    virtual void deviceLost (int /*registryIndex*/) {}
    virtual void checkDevices() {}
    virtual void reservedOperation7() {}

    /** Sends a message to the current device's open output; description is a short
        text for the log and the MIDI monitor ("Product Info Request", "FW UPDATE" or ""). */
    virtual void sendToMidiOutputs (const juce::MidiMessage& /*message*/, const juce::String& /*description*/) {}

    virtual void setSettingsChanged (bool /*changed*/) {}
    virtual int reservedOperation10() { return -1; }
    virtual int reservedOperation11() { return -1; }
    virtual void reservedOperation12 (const juce::ValueTree& /*projectTree*/) {}

    /** Restarts the state machine's tick count (a firmware block was acknowledged). */
    virtual void resetTimeoutCounter() {}

    /** The sender a registry device of that index is given. The device manager gives each device
        a sender of its own (DeviceSender), which sends that device's messages only while it is the
        connected, current device; an environment without devices of its own gives itself. */
    virtual AppEnvironment& senderFor (int /*registryIndex*/) { return *this; }

    /** Whether what this sender sends reaches its device: for a device's sender, whether that
        device is the connected, current one; for the device manager itself, always. */
    virtual bool isDeviceCurrent() const { return true; }

    /** Work of the device that goes on by itself (a timer, a preview, a transfer waiting for
        replies) is told through its watch when its device is lost (message thread, or a thread
        holding the message-manager lock). See DeviceLossWatch. */
    virtual void addLossWatch (DeviceLossWatch&) {}
    virtual void removeLossWatch (DeviceLossWatch&) {}

    /** The record of the current device; null when there is none. A record stands for one
        connection: a device that is lost and found again comes back with a new one. */
    virtual ConnectedDevice::Ptr getCurrentDevice() const { return {}; }

    /** What a command keeps of the device that was current when it was opened, while it waits
        for the user: the connection's number and the device's model name, not the record, so
        that a long wait keeps no port of a lost device open. */
    struct OpenedFor
    {
        juce::uint32 connection = 0;   // 0: no device was current
        juce::String modelName;
    };

    /** The current device, as a command opened now keeps it. */
    OpenedFor noteCurrentDevice() const { return noteOf (getCurrentDevice()); }

    /** Whether a command opened for the device of `openedFor` may go on after it waited for the
        user (a file chooser or a question, while which the device may have been lost and another
        one selected): only while that connection is still the current one. Otherwise writes
        "<caller> : <model> is no longer the connected, current device; <dropped>" to the log and
        returns false; the loss itself has told the user. */
    bool isStillCurrent (const OpenedFor& openedFor, const juce::String& caller, const juce::String& dropped) const;

    /** The same for a command that holds the record while a modal chooser gave it `file`. */
    bool isStillCurrent (const ConnectedDevice::Ptr& openedFor, const juce::String& caller, const juce::File& file) const;

private:
    static OpenedFor noteOf (const ConnectedDevice::Ptr& record);
};

} // namespace Lumenstation
