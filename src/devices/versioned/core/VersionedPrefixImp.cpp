/*
 * Identifies a device of the prefix families and keeps its status in step with its replies.
 * Requests are built from family.frame and go out through sender. Replies come in through
 * processIncomingMidi, which checks the prefix, reads the command at byte 7 and then passes on the
 * firmware versions or moves the device's status. Until setDevice has been called, replies change
 * no status.
 */
#include "VersionedPrefixImp.h"
#include "devices/versioned/protocol/VersionedFrame.h"
#include "devices/versioned/protocol/SevenBitCodec.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

// Keeps only a reference to the family, which must outlive this object.
VersionedPrefixImp::VersionedPrefixImp (AppEnvironment* s, const VersionedPrefixFamily& f)
    : VersionedDeviceImp (s), family (f)
{
}

juce::String VersionedPrefixImp::getPageName (int index)
{
    juce::Logger::writeToLog ("Creating " + family.className + " Page idx = " + juce::String (index));
    return index == 0 ? "Device Settings" : (index == 1 ? "Sequencer" : "NoName");
}

void VersionedPrefixImp::requestProductInfo()
{
    if (sender != nullptr)
        sender->sendToMidiOutputs (family.frame.build (0x00, 0, true), "Product Info Request");
}

juce::MidiMessage VersionedPrefixImp::createCommand72Message()
{
    return family.frame.build (0x72, 0, false);
}

void VersionedPrefixImp::processIncomingMidi (const juce::MidiMessage& message)
{
    if (family.logsIncoming)
        juce::Logger::writeToLog (family.className + " processIncomingMidi " + message.getDescription());

    if (! message.isSysEx())
        return;

    const auto* d = message.getSysExData();
    const int n = message.getSysExDataSize();
    const auto* prefix = family.frame.getHeader();

    // The prefix is compared up to the family byte; the byte after it is not examined. A
    // product-information reply is taken only in its full 14-byte form.
    if (d == nullptr || n < 8 || ! std::equal (prefix, prefix + 6, d))
        return;

    const int command = d[7];

    // Changes the status only when it is exactly `from`, so a late or unasked reply leaves other
    // states alone.
    auto moveStatus = [this] (int from, int to)
    {
        if (device != nullptr && device->getStatus() == from)
            device->setStatus (to);
    };

    if (command == 0x00)
    {
        // Two 3-byte values follow the command, at bytes 8 to 10 and 11 to 13, hence at least 14
        // bytes.
        if (n >= 14 && sender != nullptr)
            sender->setDeviceFirmwareVersion (SevenBitCodec::read24 (d + 8), SevenBitCodec::read24 (d + 11));
        return;
    }

    if (command == 0x74)
    {
        if (n >= 9)
        {
            moveStatus (DeviceStatus::WAITING_ANSWER_OR_STOP, DeviceStatus::DEVICE_BUSY);
            moveStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE, DeviceStatus::DEVICE_BUSY);
            moveStatus (DeviceStatus::BOOTLOADER_STATUS_REQUESTED, DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
        }
        return;
    }

    // Any other command counts as an answer, with or without a value byte.
    moveStatus (DeviceStatus::WAITING_ANSWER_OR_STOP, DeviceStatus::DEVICE_BUSY);
    moveStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE, DeviceStatus::DEVICE_BUSY);

    if (family.acknowledgesBlocks)
    {
        moveStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE, DeviceStatus::FIRMWARE_UPDATING_READY);
        moveStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, DeviceStatus::FIRMWARE_UPDATING_READY);
    }
}

} // namespace Lumenstation
