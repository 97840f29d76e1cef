#include "BriselFirmwareTransfer.h"
#include "BriselProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/BoundedFile.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

BriselFirmwareTransfer::BriselFirmwareTransfer (AppEnvironment& s, Device& d, const juce::File& f)
    : sender (s), device (d), file (f)
{
}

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
        do sizes.push_back (take()); // data
        while (length > blockSize);
    }
    sizes.push_back (take());        // end
    return sizes;
}

void BriselFirmwareTransfer::sendBlock (juce::uint8 command, const char* description)
{
    const int n = stream != nullptr ? stream->read (block, blockSize) : 0;
    sender.sendToMidiOutputs (makeBriselSysexPacked (command, block, juce::jmax (0, n)), description);
    device.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    waitingForAnswer = true;
    ++blocksSent;
}

bool BriselFirmwareTransfer::poll()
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
            stream = openFirmwareFile (file, failure, EmptyFirmwareFile::sent);

            if (stream == nullptr)
            {
                juce::Logger::writeToLog ("BriselFirmwareTransfer::poll : cannot open " + file.getFullPathName() + ", " + failure);
                device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
                return false;
            }

            blocksTotal = (int) blockSizesFor (stream->getTotalLength()).size();
            sendBlock (BriselCommand::firmwareStart, "FW UPDATE START");
            step = stream->getNumBytesRemaining() > 0 ? 1 : 2;
            return true;
        }
        case 1:
            sendBlock (BriselCommand::firmwareData, "FW UPDATE");
            step = stream->getNumBytesRemaining() <= blockSize ? 2 : 1;
            return true;
        case 2:
            sendBlock (BriselCommand::firmwareEnd, "FW UPDATE END");
            step = 3;
            return true;
        default:
            device.setStatus (DeviceStatus::FIRMWARE_UPDATE_DONE);
            return false;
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
