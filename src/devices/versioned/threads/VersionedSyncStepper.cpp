#include "VersionedSyncStepper.h"
#include "devices/versioned/protocol/VersionedFrame.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

VersionedSyncStepper::VersionedSyncStepper (AppEnvironment& s, Device& d, VersionedSyncLists l, bool read)
    : VersionedStepper (s, d, DeviceStatus::DEVICE_BUSY, l.pollIntervalMs),
      lists (std::move (l)),
      readDirection (read),
      total ((int) lists.settingsIds.size() + 10)
{
    setResendAfter (lists.resendAfterPolls);
}

bool VersionedSyncStepper::lastAnswerMissing()
{
    if (awaitedReply < 0 || lists.valueReplies == nullptr)
        return false;

    const int noted = lists.valueReplies->load();
    if (noted == awaitedReply)
    {
        awaitedReply = -1;
        return false;
    }

    // The value of another request came back (a late second answer to a request that was sent
    // again, or a knob turned on the device): the awaited answer may still come, or come to the
    // request sent again, so the wait goes on. Only a wait that ended with no value at all (the
    // device manager gave up, or the answer was unreadable) ends the read.
    if (noted >= 0)
    {
        lists.valueReplies->store (-1);
        device.setStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
        return true;
    }

    juce::Logger::writeToLog ("VersionedSyncStepper::step : no valid answer for parameter "
                              + juce::String::toHexString (awaitedReply & 0xff) + ", read after "
                              + juce::String (count - 1) + " of " + juce::String (total - 10) + " values ended");
    device.setSyncedFromDevice (false);
    device.setStatus (DeviceStatus::DEVICE_READY);
    finish();
    return true;
}

void VersionedSyncStepper::request (const VersionedFrame& frame, juce::uint8 id, int replyKey)
{
    if (lists.valueReplies != nullptr)
        lists.valueReplies->store (-1);
    awaitedReply = replyKey;
    const auto message = frame.build (id, 0, true);
    keepRequest (message);
    send (message, {});
    device.setStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
}

void VersionedSyncStepper::step()
{
    if (readDirection && lastAnswerMissing())
        return;

    if (phase == 0)
        checkDevice();
    else if (phase == 1)
        stepList (lists.settingsIds, false);
    else if (phase == 2)
        stepList (lists.favouriteIds, true);
    else if (phase == extrasPhase)
        stepExtras();
    else if (phase < endPhase())
        ++phase;
    else
    {
        device.setStatus (DeviceStatus::DEVICE_READY);
        if (readDirection)
            device.setSyncedFromDevice (true);
        else
            device.setSentToDevice (true);
        finish();
        return;
    }

    if (! isFinished())
        progress = total > 0 ? juce::jmin (1.0, count / (double) total) : 0.0;
}

void VersionedSyncStepper::checkDevice()
{
    if (! asked)
    {
        statusText = "Checking Device Status";
        askMode (lists.frame.build (0x74, 0, true), "BootLoader Status", DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
        return;
    }

    const int reply = takeModeAnswer();

    if (reply == 0)
    {
        device.setBootloaderState (2);
        phase = 1;
    }
    else if (reply > 0)
    {
        device.setStatus (DeviceStatus::DEVICE_IN_BOOTLOADER_MODE);
        device.setBootloaderState (1);
        finish();
    }
}

void VersionedSyncStepper::stepList (const std::vector<juce::uint8>& ids, bool favourites)
{
    statusText = favourites ? "Favourites" : "Settings";

    if (position < ids.size())
    {
        if (favourites)
            sendFavParameterById (ids[position]);
        else
            sendParameterById (ids[position]);

        ++count;
        ++position;
    }

    if (position >= ids.size())
    {
        position = 0;
        phase = phaseAfter (favourites ? 2 : 1);
    }
}

int VersionedSyncStepper::phaseAfter (int finishedPhase) const
{
    if (finishedPhase == 1 && ! lists.favouriteIds.empty())
        return 2;
    if (finishedPhase != extrasPhase && ! lists.extraItems.empty())
        return extrasPhase;
    return endPhase() - 1;
}

void VersionedSyncStepper::stepExtras()
{
    if (position >= lists.extraItems.size())
    {
        position = 0;
        phase = phaseAfter (extrasPhase);
        return;
    }

    if (position == 0)
    {
        count = 0;
        total = (int) lists.extraItems.size();
    }

    const auto& item = lists.extraItems[position];
    statusText = item.statusText;

    if (readDirection)
    {
        if (lists.valueReplies != nullptr)
            lists.valueReplies->store (-1);
        awaitedReply = item.replyKey;
        keepRequest (item.message);
        send (item.message, item.description);
        device.setStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
    }
    else
    {
        send (item.message, item.description);
    }

    ++count;
    ++position;

    if (position >= lists.extraItems.size())
    {
        position = 0;
        phase = phaseAfter (extrasPhase);
    }
}

void VersionedSyncStepper::sendParameterById (juce::uint8 id)
{
    if (readDirection)
    {
        request (lists.frame, id, id);
        return;
    }

    send (lists.frame.build (id, (int) device.getParameterValue (0, id), false), {});
}

void VersionedSyncStepper::sendFavParameterById (juce::uint8 id)
{
    if (lists.favouritesFrame == nullptr)
        return;

    if (readDirection)
    {
        request (*lists.favouritesFrame, id, 0x100 + id);
        return;
    }

    // Favourites come from the favourites page (section 1): the settings page's values under the
    // same command bytes belong to other settings.
    send (lists.favouritesFrame->build (id, (int) device.getParameterValue (1, id), false), {});
}

void VersionedSyncStepper::cancelled()
{
    if (readDirection)
        device.setSyncedFromDevice (false);
    else
        device.setSentToDevice (false);

    VersionedStepper::cancelled();
}

} // namespace Lumenstation
