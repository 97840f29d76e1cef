/*
 * Sends a firmware file to a Halvo or Merrow bootloader, one block per answer. Each poll does
 * nothing until the device status is ready again, then sends the block its phase calls for and
 * picks the next phase from the bytes left. Sending sets a waiting status, which closes the gate
 * until the answer reopens it. A file failure or a cancellation sets the final status and the done
 * phase, after which polling ends the task.
 */
#include "HalvoFirmwareTransfer.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

const HalvoFirmwareTransfer::Format& HalvoFirmwareTransfer::halvoFormat()
{
    // The prefix ends just before the command byte. The two formats differ in the sixth byte, the
    // status after the first block and the log name.
    static const Format f { SysExFrame { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f },
                            DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, "HalvoFirmwareUpdateThreadV010400" };
    return f;
}

const HalvoFirmwareTransfer::Format& HalvoFirmwareTransfer::merrowFormat()
{
    static const Format f { SysExFrame { 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f },
                            DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE, "MerrowFirmwareUpdateThreadV010800" };
    return f;
}

// The format is kept by reference, so it must outlive the transfer, as the static ones do. The
// file is not touched until the first poll, where a failure to open it is reported.
HalvoFirmwareTransfer::HalvoFirmwareTransfer (AppEnvironment& s, Device& d, const juce::File& f, const Format& fmt)
    : FirmwareTransferStepper (d), sender (s), file (f), format (fmt), block ((size_t) blockSize, 0)
{
}

HalvoFirmwareTransfer::~HalvoFirmwareTransfer() = default;

void HalvoFirmwareTransfer::fail (const juce::String& reason)
{
    juce::Logger::writeToLog (juce::String (format.logName) + "::run : cannot send firmware file " + file.getFullPathName() + ", " + reason);
    // Destroys the stream that sendBlock reads from, so callers must return without using it
    // again.
    stream.reset();
    device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
    phase = Phase::done;
}

bool HalvoFirmwareTransfer::open()
{
    juce::String failure;
    stream = openFirmwareFile (file, failure, device.getEmptyFirmwareFile());
    if (stream == nullptr)
    {
        fail (failure);
        return false;
    }

    // Whole blocks only, for the progress: 1200 bytes give 2.
    blocks = stream->getTotalLength() / blockSize;
    return true;
}

bool HalvoFirmwareTransfer::sendBlock (juce::uint8 command, const juce::String& description, int nextStatus)
{
    juce::String failure;
    // Zero bytes is a valid result and sends a block without data; only a negative count is a
    // failure.
    const int got = readFirmwareBlock (*stream, block.data(), blockSize, failure);
    if (got < 0)
    {
        fail (failure);
        return false;
    }

    // The status goes first: the answer may arrive before the send returns.
    if (command == 0x03)
        device.sendingFirmwareEndBlock();
    device.setStatus (nextStatus);
    sender.sendToMidiOutputs (format.frame.buildPayload (command, block.data(), got), description);
    return true;
}

bool HalvoFirmwareTransfer::pollTransfer()
{
    // Must precede the status check: after a failure or cancellation the status is not ready, and
    // that check would keep the task alive.
    if (phase == Phase::done)
        return false;

    if (device.getStatus() != DeviceStatus::FIRMWARE_UPDATING_READY)
        return true;

    switch (phase)
    {
        case Phase::first:
            // The file must open first, since sendBlock dereferences the stream.
            if (! open() || ! sendBlock (0x01, "FW UPDATE START", format.statusAfterFirst))
                return false;
            statusText = "Erasing Flash...";
            progress = 0.0;
            // Only a fully read file skips the middle phase. A 600-byte file goes out as 512
            // bytes, 88 in a middle block, and an empty end block.
            phase = stream->getNumBytesRemaining() == 0 ? Phase::last : Phase::middle;
            break;

        case Phase::middle:
            if (! sendBlock (0x02, "FW UPDATE", DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE))
                return false;
            statusText = "Updating...";
            ++count;
            // Up to one full block is left for the end: 1200 bytes go out as 512, 512 and 176.
            phase = stream->getNumBytesRemaining() <= blockSize ? Phase::last : Phase::middle;
            break;

        case Phase::last:
            if (! sendBlock (0x03, "FW UPDATE END", DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE))
                return false;
            stream.reset();
            phase = Phase::awaitEnd;
            break;

        case Phase::awaitEnd:
            // The bootloader's answer to the end block ends the transfer where it arrives.
            return true;

        case Phase::done:
            return false;
    }

    // A file shorter than one block has zero whole blocks, so the division is skipped. Only middle
    // blocks are counted: the 1200-byte file stops at 1 of 2.
    if (blocks > 0)
        progress = juce::jlimit (0.0, 1.0, count / (double) blocks);

    return true;
}

void HalvoFirmwareTransfer::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
    phase = Phase::done;
}

std::unique_ptr<FirmwareTransferStepper> makeHalvoFirmwareTransfer (AppEnvironment& sender, Device& device,
                                                                    const juce::File& firmwareFile)
{
    // The extra format argument is why the general makeFirmwareTransfer template does not fit
    // here.
    return std::make_unique<HalvoFirmwareTransfer> (sender, device, firmwareFile, HalvoFirmwareTransfer::halvoFormat());
}

std::unique_ptr<FirmwareTransferStepper> makeMerrowFirmwareTransfer (AppEnvironment& sender, Device& device,
                                                                     const juce::File& firmwareFile)
{
    return std::make_unique<HalvoFirmwareTransfer> (sender, device, firmwareFile, HalvoFirmwareTransfer::merrowFormat());
}

} // namespace Lumenstation
