/*
 * Sends the bootloader-mode request, asks for the mode and confirms it, one step per poll in the
 * work status. The request leaves the status alone, so the question follows at the next poll; the
 * question changes the status, which holds further steps back until it is restored. No answer
 * leads to another question, 0 to the whole request again, and 1 to the confirming step.
 */
#include "VersionedBootloaderStepper.h"
#include "devices/versioned/protocol/VersionedFrame.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

VersionedBootloaderStepper::VersionedBootloaderStepper (AppEnvironment& s, Device& d, const VersionedFrame& f,
                                                        const juce::String& name)
    : VersionedStepper (s, d, DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED, pollIntervalMs),
      frame (f),
      familyName (name)
{
}

void VersionedBootloaderStepper::step()
{
    if (phase == 0)
    {
        statusText = "Request " + familyName + " Bootloader Mode to Device";
        send (frame.build (0x77, 0, true), "Request" + familyName + "  BootLoader Mode");
        phase = 1;
        ++count;
    }
    else if (phase == 1 && ! asked)
    {
        askMode (frame.build (0x74, 0, true), "Get " + familyName + " BootLoader Status",
                 DeviceStatus::BOOTLOADER_STATUS_REQUESTED);
        ++count;
    }
    else if (phase == 1)
    {
        const int reply = takeModeAnswer();
        if (isFinished())
            return;

        if (reply == 1)
        {
            phase = 2;
            ++count;
        }
        else if (reply == 0)
        {
            phase = 0;
        }
    }
    else
    {
        device.setStatus (DeviceStatus::BOOTLOADER_MODE_CONFIRMED);
        finish();
        return;
    }

    // Request, question and a reply of 1 make 3 of 3.
    progress = count / 3.0;
}

} // namespace Lumenstation
