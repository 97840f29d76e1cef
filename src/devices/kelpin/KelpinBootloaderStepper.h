#pragma once

#include "devices/core/tasks/DeviceStatusStepper.h"

namespace Lumenstation
{

/** Puts the Kelpin into bootloader mode while the status is FIRMWARE_BOOLOADER_REQUESTED (7):
    sends the bootloader-mode request (77), then polls the bootloader status (74, status 8 while
    waiting) until the device reports 1 and sets BOOTLOADER_MODE_CONFIRMED (9). An answer of 0
    sends the request again; three unanswered polls in a row give DEVICE_NOT_RESPONDING (17). */
class KelpinBootloaderStepper : public DeviceStatusStepper
{
public:
    KelpinBootloaderStepper (AppEnvironment& sender, Device& device);

    /** The bootloader-status answer, stored by the incoming handler. */
    void noteStatusReply (juce::uint8 value) noexcept { statusReply = value; }

private:
    void step() override;

    int phase = 0;
    juce::uint8 statusReply = 0xff;
    int budget = 3;
    bool waiting = false;
    int count = 0;
};

} // namespace Lumenstation
