/*
 * Sends a firmware file to the bootloader one block per answer. Each pollTransfer call sends at
 * most one block through sendBlock, which sets waitingForAnswer; further calls then do nothing
 * until that flag is cleared from outside. The member step moves from start through data to end
 * and then stays at 3. File errors leave through fail, which logs them, drops the stream and sets
 * the failed status, so the next poll ends at once.
 */
#include "BriselFirmwareTransfer.h"
#include "BriselProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

BriselFirmwareTransfer::BriselFirmwareTransfer (AppEnvironment& s, Device& d, const juce::File& f)
    : FirmwareTransferStepper (d), sender (s), file (f)
{
}

// Must cut the file exactly as pollTransfer does, since the count feeds getProgress. 1000 bytes
// give 448, 448 and 104; 448 bytes give 448 and an empty end block.
std::vector<int> BriselFirmwareTransfer::blockSizesFor (juce::int64 length)
{
    std::vector<int> sizes;
    auto take = [&length]
    {
        const auto n = (int) juce::jmin ((juce::int64) blockSize, juce::jmax ((juce::int64) 0, length));
        length -= n;
        return n;
    };

    sizes.push_back (take());        // start
    if (length > 0)
    {
        // Runs at least once, so a short remainder after the start block goes out as data: 500
        // bytes give 448, 52 and 0.
        do sizes.push_back (take()); // data
        while (length > blockSize);
    }
    sizes.push_back (take());        // end
    return sizes;
}

bool BriselFirmwareTransfer::fail (const juce::String& why)
{
    juce::Logger::writeToLog ("BriselFirmwareTransfer::poll : cannot send " + file.getFullPathName() + ", " + why);
    stream.reset();
    device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
    return false;
}

bool BriselFirmwareTransfer::sendBlock (juce::uint8 command, const char* description)
{
    juce::String failure;
    const int n = readFirmwareBlock (*stream, block, blockSize, failure);
    // A negative count means the read failed; zero is valid and sends an empty block.
    if (n < 0)
        return fail (failure);

    if (command == BriselCommand::firmwareEnd)
        device.sendingFirmwareEndBlock();
    sender.sendToMidiOutputs (makeBriselSysexPacked (command, block, n), description);
    device.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    waitingForAnswer = true;
    ++blocksSent;
    return true;
}

bool BriselFirmwareTransfer::pollTransfer()
{
    if (device.getStatus() == DeviceStatus::FIRMWARE_UPDATE_FAILED)
        return false;   // a refused block or the device manager's time-out ended the transfer

    if (waitingForAnswer)
        return true;

    switch (step)
    {
        case 0:
        {
            juce::String failure;
            stream = openFirmwareFile (file, failure, device.getEmptyFirmwareFile());

            if (stream == nullptr)
                return fail (failure);

            blocksTotal = (int) blockSizesFor (stream->getTotalLength()).size();
            if (! sendBlock (BriselCommand::firmwareStart, "FW UPDATE START"))
                return false;
            step = stream->getNumBytesRemaining() > 0 ? 1 : 2;
            return true;
        }
        case 1:
            if (! sendBlock (BriselCommand::firmwareData, "FW UPDATE"))
                return false;
            // Up to one block's worth is held back for the end command; with nothing left, the end
            // block is empty.
            step = stream->getNumBytesRemaining() <= blockSize ? 2 : 1;
            return true;
        case 2:
            if (! sendBlock (BriselCommand::firmwareEnd, "FW UPDATE END"))
                return false;
            step = 3;
            return true;
        default:
            // The bootloader's answer to the end block ends the transfer where it arrives.
            return true;
    }
}

void BriselFirmwareTransfer::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
}

double BriselFirmwareTransfer::getProgress() const
{
    return juce::jlimit (0.0, 1.0, (double) blocksSent / (double) juce::jmax (1, blocksTotal));
}

} // namespace Lumenstation
