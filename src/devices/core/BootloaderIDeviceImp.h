#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{

class Device;

/** Interface of a bootloader implementation that gets its owning device from
    the device's constructor directly. All operations run on the message thread. */
class BootloaderIDeviceImp
{
public:
    virtual ~BootloaderIDeviceImp() = default;

    virtual void processIncomingMidi (const juce::MidiMessage& message) = 0;
    virtual void requestProductInfo() = 0;
    virtual void startFirmwareUpdate (Device* device) = 0;
    virtual void stopFirmwareUpdate() = 0;
};

} // namespace Lumenstation
