/*
 * Works as a small state machine: each step() call does one action and returns, so sending a poll
 * and judging its answer fall in two consecutive calls. In between, the incoming handler leaves
 * the answer in statusReply, where 0xff stands for none yet.
 */
#include "KelpinBootloaderStepper.h"
#include "KelpinBuilders.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

KelpinBootloaderStepper::KelpinBootloaderStepper (AppEnvironment& s, Device& d)
    : DeviceStatusStepper (s, d, DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED)
{
}

void KelpinBootloaderStepper::step()
{
    if (phase == 0)
    {
        statusText = "Request Bootloader Mode to Device";
        send (KelpinBuilders::buildRequestBootloaderMode(), "Request BootLoader Mode");
        phase = 1;
        ++count;
    }
    else if (phase == 1 && ! waiting)
    {
        // Cleared before the poll goes out, so an answer left from an earlier poll is not read as
        // this one's.
        statusReply = 0xff;
        send (KelpinBuilders::buildGetBootloaderStatus(), "Get BootLoader Status");
        device.setStatus (DeviceStatus::BOOTLOADER_STATUS_REQUESTED);
        waiting = true;
        ++count;
    }
    else if (phase == 1)
    {
        waiting = false;
        if (statusReply == 0xff)
        {
            if (--budget <= 0)
            {
                device.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
                finish();
                return;
            }
        }
        else if (statusReply == 1)
        {
            phase = 2;
            budget = 3;
            ++count;
        }
        else
        {
            if (statusReply == 0)
                phase = 0;
            budget = 3;
        }
    }
    else
    {
        device.setStatus (DeviceStatus::BOOTLOADER_MODE_CONFIRMED);
        progress = 1.0;
        finish();
        return;
    }

    // The shortest run counts 3 actions (request, poll, answer 1) and so reaches 3 / 3.0; repeats
    // push count higher, hence the cap.
    progress = juce::jmin (1.0, count / 3.0);
}

} // namespace Lumenstation
