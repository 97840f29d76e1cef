#pragma once

#include "VersionedStepper.h"

namespace Lumenstation
{
class VersionedFrame;

/** The bootloader request of the Tarvik, Dovrin, Zorvin and Orvane devices: sends the
    bootloader-mode request (77), then asks for the mode (74) until the device reports its
    bootloader; the result goes to the device status (BOOTLOADER_MODE_CONFIRMED (9), or
    DEVICE_NOT_RESPONDING (17) after three unanswered questions). Works while the status is
    FIRMWARE_BOOLOADER_REQUESTED (7). */
class VersionedBootloaderStepper : public VersionedStepper
{
public:
    static constexpr int pollIntervalMs = 100;

    /** familyName is the model text the window text and descriptions carry ("Tarvik"). */
    VersionedBootloaderStepper (AppEnvironment& sender, Device& device, const VersionedFrame& frame,
                                const juce::String& familyName);

private:
    void step() override;

    const VersionedFrame& frame;
    const juce::String familyName;
    int phase = 0;
    int count = 0;
};

} // namespace Lumenstation
