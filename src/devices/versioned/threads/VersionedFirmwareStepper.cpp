/*
 * Sends a firmware file block by block, with the device status as the gate: each block moves it
 * away from the work status, and the next step runs only once it is back. The stream is opened in
 * the first step and kept until the last block is out or a failure closes it. After the last block
 * the task stays alive, sending nothing, until poll sees the end acknowledgement.
 */
#include "VersionedFirmwareStepper.h"
#include "devices/versioned/protocol/VersionedFrame.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

VersionedFirmwareStepper::VersionedFirmwareStepper (AppEnvironment& s, Device& d, const VersionedFrame& f,
                                                    const juce::String& p, int b, const juce::String& name)
    : VersionedStepper (s, d, DeviceStatus::FIRMWARE_UPDATING_READY, pollIntervalMs),
      frame (f), path (p), blockSize (juce::jmax (1, b)), logName (name),
      block ((size_t) blockSize, 0)
{
    device.beginFirmwareTransfer();
}

bool VersionedFirmwareStepper::poll()
{
    // The acknowledgement of the end block ended the transfer where it arrived.
    if (device.isFirmwareEndAnswered())
    {
        // This has to come before the base poll: the status is then no longer the work status, so
        // step would not run to end the task.
        progress = 1.0;
        finish();
        return false;
    }

    return VersionedStepper::poll();
}

// Must count as step sends, since the progress is measured against it. With blocks of 40, a file
// of 40 bytes takes 2 messages, and files of 60, 100 and 120 bytes take 3 each.
int VersionedFirmwareStepper::countBlockMessages (juce::int64 fileSize, int b) noexcept
{
    if (fileSize <= 0 || b <= 0)
        return 0;

    auto remaining = fileSize - juce::jmin (fileSize, (juce::int64) b);
    if (remaining == 0)
        return 2;

    int messages = 1;
    // A middle block is counted even when the rest would fit the last one, as step also sends one
    // whenever bytes remain after the first.
    do
    {
        remaining -= juce::jmin (remaining, (juce::int64) b);
        ++messages;
    }
    while (remaining > b);

    return messages + 1;
}

void VersionedFirmwareStepper::fail (const juce::String& reason)
{
    juce::Logger::writeToLog (logName + "::run : cannot send firmware file " + path + ", " + reason);
    stream.reset();
    device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
    finish();
}

bool VersionedFirmwareStepper::open()
{
    // juce::File expects an absolute path, so any other text becomes an empty File and is left to
    // openFirmwareFile.
    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());

    juce::String failure;
    stream = openFirmwareFile (file, failure, device.getEmptyFirmwareFile());
    if (stream == nullptr)
    {
        fail (failure);
        return false;
    }

    total = countBlockMessages (stream->getTotalLength(), blockSize);
    return true;
}

bool VersionedFirmwareStepper::sendBlock (juce::uint8 command, const juce::String& description, int nextStatus)
{
    // The buffer is reused, so without this a short read would carry bytes of the previous block
    // as its padding.
    std::fill (block.begin(), block.end(), (juce::uint8) 0);
    juce::String failure;
    if (readFirmwareBlock (*stream, block.data(), blockSize, failure) < 0)
    {
        fail (failure);
        return false;
    }

    // Announced before the block goes out, so that its acknowledgement can be told from a middle
    // block's.
    if (command == 0x03)
        device.sendingFirmwareEndBlock();
    send (frame.buildPayload (command, block.data(), blockSize), description);
    device.setStatus (nextStatus);

    ++count;
    progress = juce::jlimit (0.0, 1.0, count / (double) total);
    return true;
}

void VersionedFirmwareStepper::step()
{
    switch (phase)
    {
        case Phase::first:
            // On failure the stream is already gone, so step must return before it asks for the
            // remaining bytes.
            if (! open() || ! sendBlock (0x01, "FW UPDATE START", DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE))
                return;
            phase = stream->getNumBytesRemaining() == 0 ? Phase::last : Phase::middle;
            break;

        case Phase::middle:
            if (! sendBlock (0x02, "FW UPDATE", DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE))
                return;
            phase = stream->getNumBytesRemaining() <= blockSize ? Phase::last : Phase::middle;
            break;

        case Phase::last:
            if (! sendBlock (0x03, "FW UPDATE END", DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE))
                return;
            stream.reset();
            phase = Phase::awaitEnd;
            break;

        case Phase::awaitEnd:
            // The device's acknowledgement of the end block ends the transfer where it arrives.
            break;
    }
}

} // namespace Lumenstation
