/*
 * Sends a firmware file one block per poll, as a state machine driven by repeated pollTransfer()
 * calls. A poll sends only while the device status is FIRMWARE_UPDATING_READY; sendBlock() then
 * sets a waiting status, so the next block goes out only after READY has been set again elsewhere.
 * The stream opened in phase 0 is read front to back by the later phases, and fail() or
 * cancelled() ends the run through finished.
 */
#include "KelpinFirmwareTransfer.h"
#include "KelpinBuilders.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

KelpinFirmwareTransfer::KelpinFirmwareTransfer (AppEnvironment& s, Device& d, const juce::File& file)
    : FirmwareTransferStepper (d), sender (s), firmwarePath (file.getFullPathName())
{
}

// Returns false in every case, so a caller can write return fail (...) and pollTransfer() hands
// that on as the end of the transfer.
bool KelpinFirmwareTransfer::fail (const juce::String& why)
{
    juce::Logger::writeToLog ("KelpinFirmwareUpdateThreadV010000::run : cannot send firmware file \"" + firmwarePath + "\", " + why);
    stream.reset();
    device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
    finished = true;
    return false;
}

bool KelpinFirmwareTransfer::open()
{
    const juce::File file (juce::File::isAbsolutePath (firmwarePath) ? juce::File (firmwarePath) : juce::File());
    juce::String failure;
    stream = openFirmwareFile (file, failure, device.getEmptyFirmwareFile());

    if (stream == nullptr)
        return fail (failure);

    // Counts whole blocks only: 200 bytes give 200 / 56 = 3 although 4 blocks go out, which is why
    // sendBlock() caps progress at 1.0. Under 56 bytes the division gives 0, raised to 1 because
    // it is a divisor there.
    blockTotal = juce::jmax (1, (int) (stream->getTotalLength() / (juce::int64) block.size()));
    return true;
}

bool KelpinFirmwareTransfer::sendBlock (int command, const juce::String& description, int nextStatus)
{
    // Clears the previous block, so a short read is followed by zeros and not by old data.
    block.fill (0);
    juce::String failure;
    if (readFirmwareBlock (*stream, block.data(), (int) block.size(), failure) < 0)
        return fail (failure);

    const auto message = command == 0x01 ? KelpinBuilders::buildFirmwareUpdateStart (block.data(), (int) block.size())
                       : command == 0x02 ? KelpinBuilders::buildFirmwareUpdateBlock (block.data(), (int) block.size())
                                         : KelpinBuilders::buildFirmwareUpdateEnd (block.data(), (int) block.size());
    if (command == 0x03)
        device.sendingFirmwareEndBlock();
    sender.sendToMidiOutputs (message, description);
    waitingForAnswer = true;
    device.setStatus (nextStatus);

    ++blocksSent;
    progress = juce::jmin (1.0, blocksSent / (double) blockTotal);
    return true;
}

bool KelpinFirmwareTransfer::pollTransfer()
{
    if (finished || device.getStatus() != DeviceStatus::FIRMWARE_UPDATING_READY)
        return ! finished;

    waitingForAnswer = false;
    const auto blockSize = (juce::int64) block.size();

    switch (phase)
    {
        case 0:
            if (! open() || ! sendBlock (0x01, "FW UPDATE START", DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE))
                return false;
            phase = stream->getNumBytesRemaining() > 0 ? 1 : 2;
            break;

        case 1:
            if (! sendBlock (0x02, "FW UPDATE", DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE))
                return false;
            // Keeps the last 56 bytes or fewer for the end block. With 200 bytes, 144 remain after
            // the start block, then 88 and 32 after two data blocks, so the end block carries 32
            // bytes and 24 zeros.
            phase = stream->getNumBytesRemaining() <= blockSize ? 2 : 1;
            break;

        case 2:
            if (! sendBlock (0x03, "FW UPDATE END", DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE))
                return false;
            phase = 3;
            break;

        default:
            // The device's answer to the end block ends the transfer where it arrives.
            break;
    }

    return ! finished;
}

void KelpinFirmwareTransfer::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
    finished = true;
}

} // namespace Lumenstation
