/*
 * Sends a firmware file to the bootloader as a start block, data blocks and an end block. A poll
 * sends at most one block and then waits for the answer before the next. Read errors, a failed
 * device status and cancelling all set the ended flag, after which every poll returns false.
 */
#include "YstrelFirmwareUpdateThread.h"
#include "YstrelProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

YstrelFirmwareUpdateThread::YstrelFirmwareUpdateThread (AppEnvironment& s, Device& d, const juce::File& f)
    : FirmwareTransferStepper (d), sender (s), file (f)
{
}

// Closes the file and returns false, so that callers can end the poll with "return fail (...)".
bool YstrelFirmwareUpdateThread::fail (const juce::String& why)
{
    juce::Logger::writeToLog ("YstrelFirmwareUpdateThread::poll : cannot read " + file.getFullPathName() + ", " + why);
    input.reset();
    device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
    ended = true;
    return false;
}

bool YstrelFirmwareUpdateThread::pollTransfer()
{
    if (ended)
        return false;

    // The bootloader implementation refused a block.
    if (device.getStatus() == DeviceStatus::FIRMWARE_UPDATE_FAILED)
    {
        ended = true;
        return false;
    }

    if (waitingForAnswer)
        return true;

    switch (step)
    {
        case Step::start:
        {
            juce::String failure;
            input = openFirmwareFile (file, failure, device.getEmptyFirmwareFile());
            if (input == nullptr)
                return fail (failure);
            length = input->getTotalLength();
            return sendBlock (Step::start);
        }

        case Step::data:
        case Step::end:
            return sendBlock (step);

        case Step::done:
            // The bootloader's answer to the end block ends the transfer where it arrives.
            return true;
    }

    return false;
}

bool YstrelFirmwareUpdateThread::sendBlock (Step current)
{
    juce::String failure;
    const int count = readFirmwareBlock (*input, block.data(), (int) block.size(), failure);
    if (count < 0)
        return fail (failure);

    // Counts bytes when they are read, before the bootloader has answered for them.
    sentBytes += count;
    const auto remaining = input->getNumBytesRemaining();

    // The step for the next poll depends on what is left. With 100-byte blocks, a 350-byte file
    // goes out as start 100, data 100 (150 left), data 100 (50 left) and end 50.
    switch (current)
    {
        case Step::start:
            sender.sendToMidiOutputs (YstrelProtocol::ystrelFirmwareStart (block.data(), count), "FW UPDATE START");
            step = remaining <= 0 ? Step::end : Step::data;
            break;
        case Step::data:
            sender.sendToMidiOutputs (YstrelProtocol::ystrelFirmwareData (block.data(), count), "FW UPDATE");
            step = remaining <= (juce::int64) block.size() ? Step::end : Step::data;
            break;
        case Step::end:
        case Step::done:
            // The device is told before the end block leaves, so it knows of it before an answer
            // can arrive.
            device.sendingFirmwareEndBlock();
            sender.sendToMidiOutputs (YstrelProtocol::ystrelFirmwareEnd (block.data(), count), "FW UPDATE END");
            step = Step::done;
            break;
    }

    device.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    waitingForAnswer = true;
    return true;
}

void YstrelFirmwareUpdateThread::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
    ended = true;
}

double YstrelFirmwareUpdateThread::getProgress() const
{
    // A length of zero or less gives 0.0 instead of a division by zero.
    return length <= 0 ? 0.0 : juce::jlimit (0.0, 1.0, (double) sentBytes / (double) length);
}

} // namespace Lumenstation
