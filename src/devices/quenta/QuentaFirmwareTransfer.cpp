/*
 * Feeds a firmware image to the bootloader, at most one message per poll, paced by the device
 * status. Each sent message moves the status away from ready, and the next one waits until the
 * status is ready again. The step says which message is due, and the sent count says where in the
 * image its bytes begin. A final status, a failed load or a cancel ends the transfer.
 */
#include "QuentaFirmwareTransfer.h"
#include "QuentaProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

QuentaFirmwareTransfer::QuentaFirmwareTransfer (AppEnvironment& s, Device& d, const juce::File& firmware)
    : FirmwareTransferStepper (d), sender (s), file (firmware)
{
}

// Sets both the status and the step, so the next poll returns false whatever the status has become
// by then.
void QuentaFirmwareTransfer::fail (const juce::String& why)
{
    juce::Logger::writeToLog ("QuentaFirmwareTransfer::poll : " + why);
    device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
    step = Step::ended;
}

// Runs on the first poll that finds the device ready, not in the constructor, so a bad file is
// reported through the device status.
bool QuentaFirmwareTransfer::load()
{
    if (auto loaded = loadFirmwareFile (file, image, device.getEmptyFirmwareFile()); loaded.failed())
    {
        fail ("cannot use " + file.getFullPathName() + ": " + loaded.getErrorMessage());
        return false;
    }
    return true;
}

bool QuentaFirmwareTransfer::pollTransfer()
{
    if (step == Step::ended)
        return false;

    const int status = device.getStatus();
    // Tested before the ready check, because the end can be set from outside this class at any
    // step.
    if (status == DeviceStatus::FIRMWARE_UPDATE_DONE || status == DeviceStatus::FIRMWARE_UPDATE_FAILED
        || status == DeviceStatus::OPERATION_CANCELLED)
    {
        step = Step::ended;
        return false;
    }

    // Only the bootloader's answer to the end block (status 13) finishes the transfer.
    if (status != DeviceStatus::FIRMWARE_UPDATING_READY || step == Step::waitingForEnd)
        return true;

    if (step == Step::size)
    {
        if (! load())
            return false;
        sender.sendToMidiOutputs (quentaFirmwareSizeMessage ((juce::uint32) image.getSize()), {});
        device.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE);
        step = Step::start;
        return true;
    }

    // The start block takes up to 512 bytes; data blocks follow while more than 512 bytes are
    // left; the end block takes the rest (0 to 512 bytes).
    const auto* bytes = static_cast<const juce::uint8*> (image.getData());
    const size_t total = image.getSize();
    const size_t from = sent;
    const int n = (int) juce::jmin ((size_t) QuentaProtocol::firmwareBlockSize, total - sent);
    // Counted before the message goes out, which is why the blocks below start at the saved offset
    // and not at the sent count.
    sent += (size_t) n;

    if (step == Step::start)
    {
        sender.sendToMidiOutputs (quentaFirmwareStartMessage (bytes + from, n), "FW UPDATE START");
        device.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE);
        step = sent == total ? Step::end : Step::data;
    }
    else if (step == Step::data)
    {
        sender.sendToMidiOutputs (quentaFirmwareDataMessage (bytes + from, n), "FW UPDATE");
        device.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
        // For 1300 bytes, the start block and one data block bring the count to 1024; the 276 left
        // are at most 512, so the end block is next. Exactly 512 left also go into the end block.
        step = total - sent <= (size_t) QuentaProtocol::firmwareBlockSize ? Step::end : Step::data;
    }
    else
    {
        // Wait for the bootloader's end answer: it alone reports the update as done (13).
        sender.sendToMidiOutputs (quentaFirmwareEndMessage (bytes + from, n), "FW UPDATE END");
        device.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
        step = Step::waitingForEnd;
    }

    return true;
}

void QuentaFirmwareTransfer::cancelled()
{
    step = Step::ended;
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
}

double QuentaFirmwareTransfer::getProgress() const
{
    return image.getSize() == 0 ? 0.0 : juce::jlimit (0.0, 1.0, (double) sent / (double) image.getSize());
}

} // namespace Lumenstation
