#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{

class Device;

/** Interface of a bootloader implementation that is told its owning device
    through setDevice. All operations run on the message thread. */
class IDeviceImp
{
public:
    virtual ~IDeviceImp() = default;

    /** Handles one message the device received. */
    virtual void processIncomingMidi (const juce::MidiMessage& message) = 0;
    /** Sends the family's product-info request through the sender. */
    virtual void requestProductInfo() = 0;
    /** Chooses the firmware file and starts the family's firmware-update thread. */
    virtual void startFirmwareUpdate (Device* device) = 0;
    /** Stops the firmware-update thread (up to 1000 ms) and deletes it; nothing when none runs. */
    virtual void stopFirmwareUpdate() = 0;
    /** Stores the owning device. */
    virtual void setDevice (Device* /*device*/) {}
};

} // namespace Lumenstation
