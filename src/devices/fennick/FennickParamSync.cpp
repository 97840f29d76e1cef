/*
 * Steps through the list of settings blocks, with position as the cursor that polls and replies
 * share. In read mode poll sends a request and handleReply moves the cursor on; in write mode
 * sending alone moves it. Every ending except abandon goes through finish, which settles the
 * device's marks and status.
 */
#include "FennickParamSync.h"
#include "FennickProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

FennickParamSync::FennickParamSync (AppEnvironment& s, Device& d, ParameterState& v, Mode m)
    : sender (s), device (d), values (v), mode (m), blockList (Fennick::syncBlockList())
{
}

bool FennickParamSync::poll()
{
    if (! running)
        return false;

    if (waitingForReply)
    {
        // With ticks restarting at 0 for each request, resends go out on polls 5, 10 and 15, and
        // poll 20 gives up, about 400 ms after the request. That same poll then falls through and
        // requests the next block.
        if (++ticks % 5 != 0)
            return true;

        if (++retries <= 3)
        {
            sender.sendToMidiOutputs (Fennick::buildParamMessage (blockList[position], values, true),
                                      "Resend Settings Request");
            return true;
        }

        // Given up: the block keeps what the state held.
        waitingForReply = false;
        ++givenUp;
        ++position;
    }

    if (position < blockList.size())
    {
        sendRequest();
        return true;
    }

    finish (true);
    return false;
}

void FennickParamSync::sendRequest()
{
    const int row = blockList[position];
    const bool read = mode == Mode::read;
    sender.sendToMidiOutputs (Fennick::buildParamMessage (row, values, read),
                              (read ? "Get " : "Set ") + values.getTable()[row].key);

    if (read)
    {
        waitingForReply = true;
        ticks = 0;
        retries = 0;
    }
    else
    {
        ++position;
    }
}

void FennickParamSync::handleReply (int command, const juce::uint8* payload, int length)
{
    // A late or unrelated message must not move the cursor, so a reply counts only while one is
    // awaited and only if it answers the block at position.
    if (! running || ! waitingForReply || position >= blockList.size())
        return;

    const int b = Fennick::blockOfParameter (blockList[position]);
    if (b < 0 || ! Fennick::answersBlock (Fennick::parameterBlocks()[(size_t) b], command, payload, length))
        return;

    waitingForReply = false;
    ++position;
}

double FennickParamSync::getProgress() const
{
    if (blockList.empty())
        return 1.0;
    return juce::jlimit (0.0, 1.0, (double) position / (double) blockList.size());
}

void FennickParamSync::cancelled()
{
    if (running)
        finish (false);
}

void FennickParamSync::finish (bool success)
{
    running = false;
    waitingForReply = false;

    // Blocks given up turn a completed read into a failure before the marks below are set.
    if (success && givenUp > 0)
    {
        const auto text = juce::String (givenUp) + " of " + juce::String ((int) blockList.size())
                        + " settings requests were not answered; the page does not show all of the device's settings.";
        juce::Logger::writeToLog ("FennickParamSync::finish : " + text);
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Syncing...", text, "OK");
        success = false;
    }

    if (success)
    {
        if (mode == Mode::read)
            device.setSyncedFromDevice (true);
        else
            device.setSentToDevice (true);
    }

    device.setStatus (success ? DeviceStatus::DEVICE_READY : DeviceStatus::OPERATION_CANCELLED);
}

} // namespace Lumenstation
