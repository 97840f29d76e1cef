/*
 * Reads or writes a device's values in phases: mode check, settings, favourites, extra items, end.
 * Both directions share the same walk through the lists, with position as the index into whichever
 * list is current. A read sends a request and waits for the status to come back, checking at the
 * next step that the right answer did it. A write leaves the status as it is, so one value goes
 * out per poll with no wait.
 */
#include "VersionedSyncStepper.h"
#include "devices/versioned/protocol/VersionedFrame.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include <utility>

namespace Lumenstation
{

// The base takes the poll interval from l before l is moved into lists; after that only lists may
// be read.
VersionedSyncStepper::VersionedSyncStepper (AppEnvironment& s, Device& d, VersionedSyncLists l, bool read)
    : VersionedStepper (s, d, DeviceStatus::DEVICE_BUSY, l.pollIntervalMs),
      lists (std::move (l)),
      readDirection (read),
      total ((int) lists.settingsIds.size() + 10)
{
    // The mode question waits in WAITING_ANSWER_OR_CONTINUE too, so this resending covers it as
    // well as the values.
    setResendAfter (lists.resendAfterPolls);
    setAwaitedAnswer (lists.answers);
}

bool VersionedSyncStepper::lastAnswerMissing()
{
    // Nothing is awaited before the first value request, and without an AwaitedAnswer each return
    // of the status is taken as an answer.
    if (awaitedReply < 0 || lists.answers == nullptr)
        return false;

    // The status came back: by the answer to the request that waited (no other reply ends a
    // wait), or because the device manager gave up waiting for it.
    const int key = std::exchange (awaitedReply, -1);
    if (answered())
        return false;

    // The mask drops the 0x100 that marks a favourite's key, leaving the command byte. The count
    // includes the unanswered request, hence the 1 taken off.
    juce::Logger::writeToLog ("VersionedSyncStepper::step : no valid answer for parameter "
                              + juce::String::toHexString (key & 0xff) + ", read after "
                              + juce::String (count - 1) + " of " + juce::String (total - 10) + " values ended");
    device.setSyncedFromDevice (false);
    device.setStatus (DeviceStatus::DEVICE_READY);
    finish();
    return true;
}

void VersionedSyncStepper::requestValue (const VersionedFrame& frame, juce::uint8 id, int replyKey)
{
    awaitedReply = replyKey;
    request (frame.build (id, 0, true), {}, replyKey);
}

void VersionedSyncStepper::step()
{
    // Runs ahead of every phase, so the last request of a list is checked even though phase has
    // already moved on.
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

    // A missing reply gives -1, which matches neither branch below: phase stays 0 and the next
    // step asks again, unless the third miss has ended the task.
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

    // Tested in the same step as the last send, so no poll is lost between lists. An empty list
    // passes straight through here.
    if (position >= ids.size())
    {
        position = 0;
        phase = phaseAfter (favourites ? 2 : 1);
    }
}

int VersionedSyncStepper::phaseAfter (int finishedPhase) const
{
    // Empty lists are skipped: with no favourites but some extras, phase 1 leads directly to
    // extrasPhase.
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
        // Progress starts over for the extras: with 8 items, the first step shows 1/8.
        count = 0;
        total = (int) lists.extraItems.size();
    }

    const auto& item = lists.extraItems[position];
    statusText = item.statusText;

    if (readDirection)
    {
        // Remembered for the check at the next step; a negative key would switch that check off
        // for this item.
        awaitedReply = item.replyKey;
        request (item.message, item.description, item.replyKey);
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
        requestValue (lists.frame, id, id);
        return;
    }

    // The cast drops any fraction of the stored value.
    send (lists.frame.build (id, (int) device.getParameterValue (0, id), false), {});
}

void VersionedSyncStepper::sendFavParameterById (juce::uint8 id)
{
    // Without a favourites frame nothing is sent or awaited, yet stepList still advances, so the
    // list runs out quietly.
    if (lists.favouritesFrame == nullptr)
        return;

    if (readDirection)
    {
        // The added 0x100 keeps a favourite's answer apart from the setting with the same id: 0x12
        // waits under 0x112.
        requestValue (*lists.favouritesFrame, id, 0x100 + id);
        return;
    }

    // Favourites come from the favourites page (section 1): the settings page's values under the
    // same command bytes belong to other settings.
    send (lists.favouritesFrame->build (id, (int) device.getParameterValue (1, id), false), {});
}

void VersionedSyncStepper::cancelled()
{
    // A cancelled transfer is incomplete, so the flag of its own direction is cleared and the
    // other one is left as it was.
    if (readDirection)
        device.setSyncedFromDevice (false);
    else
        device.setSentToDevice (false);

    VersionedStepper::cancelled();
}

} // namespace Lumenstation
