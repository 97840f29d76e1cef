/*
 * Answers the shared SysEx commands of a family's device: versions, bootloader status and entry,
 * firmware transfer, and gets and sets of settings. A message passes the header check, then the
 * derived device's family handler, then a switch in which bootloader mode decides between firmware
 * blocks and settings. The settings, block faults and transfer state are shared under stateLock,
 * which is released before a reply is sent. Periodic reports run as a chain of scheduled calls,
 * tied to an epoch that ends the chain when the interval changes.
 */
#include "VersionedEmulatedDevice.h"
#include "../EmulatedDevices.h"
#include "EmulatedSevenBit.h"

namespace Lumenstation
{

namespace
{
    enum Command : uint8_t
    {
        productInfo       = 0x00,
        firmwareStart     = 0x01,
        firmwareBlock     = 0x02,
        firmwareEnd       = 0x03,
        bootloaderStatus  = 0x74,
        requestBootloader = 0x77
    };

    constexpr size_t headerSize = 5;
}

VersionedEmulatedDevice::VersionedEmulatedDevice (const VersionedFamily& f, int unit)
    : EmulatedDevice (f.portName, EmulatedDevices::makePortIdentifier (f.productId, unit)),
      family (f)
{
    // If the family lists a command twice, the later value wins.
    for (auto& [command, value] : family.settings)
        settings[command] = value;

    firmwareVersion = family.firmwareVersion;
}

//==============================================================================
bool VersionedEmulatedDevice::hasSetting (uint8_t command) const
{
    const juce::ScopedLock sl (stateLock);
    return settings.count (command) != 0;
}

int VersionedEmulatedDevice::getSetting (uint8_t command) const
{
    const juce::ScopedLock sl (stateLock);
    auto it = settings.find (command);
    return it != settings.end() ? it->second : -1;
}

void VersionedEmulatedDevice::setSetting (uint8_t command, int value)
{
    const juce::ScopedLock sl (stateLock);
    // Creates the setting if the family lacks it, and the device then answers gets for it; a set
    // arriving as a message cannot add one.
    settings[command] = value;
}

void VersionedEmulatedDevice::setVersions (int product, int firmware)
{
    productVersion = product;
    firmwareVersion = firmware;
}

void VersionedEmulatedDevice::setBlockFault (int blockIndex, BlockFault fault)
{
    const juce::ScopedLock sl (stateLock);
    // Blocks count from 0 at the start block. The entry is not used up, so the same index fails
    // again in the next transfer.
    blockFaults[blockIndex] = fault;
}

std::vector<uint8_t> VersionedEmulatedDevice::getFirmwareImage() const
{
    const juce::ScopedLock sl (stateLock);
    return image;
}

int VersionedEmulatedDevice::getNumBlocksReceived() const
{
    const juce::ScopedLock sl (stateLock);
    return blocksReceived;
}

bool VersionedEmulatedDevice::isFirmwareComplete() const
{
    const juce::ScopedLock sl (stateLock);
    return firmwareComplete;
}

//==============================================================================
void VersionedEmulatedDevice::sendReply (uint8_t command, const std::vector<uint8_t>& payload)
{
    auto body = header();
    body.push_back (command);
    body.insert (body.end(), payload.begin(), payload.end());
    sendSysEx (body);
}

void VersionedEmulatedDevice::sendPackedReport (uint8_t command, const std::vector<uint8_t>& bytes)
{
    sendReply (command, EmulatedSevenBit::pack (bytes));
}

void VersionedEmulatedDevice::sendNoteReport (uint8_t command, bool noteOn, int noteNumber)
{
    sendReply (command, { (uint8_t) (noteOn ? 0x10 : 0x00), (uint8_t) (noteNumber & 0x7f) });
}

std::vector<uint8_t> VersionedEmulatedDevice::encodeValue (int value) const
{
    // In a wide family 200 leaves as the packed bytes 00 C8, while 127 still fits one plain byte.
    // Elsewhere the mask keeps seven bits, so 200 would go out as 72.
    if (family.wideValues && value >= 128)
        return EmulatedSevenBit::pack ({ (uint8_t) ((value >> 8) & 0xff), (uint8_t) (value & 0xff) });

    return { (uint8_t) (value & 0x7f) };
}

//==============================================================================
void VersionedEmulatedDevice::handleMessage (const juce::MidiMessage& message)
{
    const auto body = sysExBody (message);
    const auto head = header();

    if (body.size() < headerSize + 1 || ! std::equal (head.begin(), head.end(), body.begin()))
        return;

    // The family handler comes first so that it can claim commands the switch would take for
    // settings. It is called in bootloader mode too and has to check the mode itself.
    if (handleFamilyMessage (body))
        return;

    const uint8_t command = body[headerSize];
    const uint8_t* rest = body.data() + headerSize + 1;
    const size_t restSize = body.size() - headerSize - 1;

    switch (command)
    {
        case productInfo:
            if (restSize == 0)
            {
                std::vector<uint8_t> versions;
                // Each version holds one part per byte, so 0x010801 is sent as 01 08 01; the
                // product comes before the firmware.
                for (int v : { productVersion.load(), firmwareVersion.load() })
                    versions.insert (versions.end(), { (uint8_t) ((v >> 16) & 0x7f), (uint8_t) ((v >> 8) & 0x7f),
                                                       (uint8_t) (v & 0x7f) });
                sendReply (productInfo, versions);
            }
            return;

        case bootloaderStatus:
        {
            // A negative value means the real mode is reported; from 0 up it replaces the mode in
            // the answer.
            const int forced = forcedStatus;
            sendReply (bootloaderStatus, { (uint8_t) (forced >= 0 ? forced & 0x7f : (isInBootloader() ? 1 : 0)) });
            return;
        }

        case requestBootloader:
            // Each ignored request uses up one count: with 2 set, the third request changes the
            // mode.
            if (requestsToIgnore > 0)
                --requestsToIgnore;
            else
                setBootloaderModeInPlace (true);
            return;

        case firmwareStart:
        case firmwareBlock:
        case firmwareEnd:
            // Outside the bootloader a block is dropped without an answer.
            if (isInBootloader())
                handleFirmwareBlock (command, rest, restSize);
            return;

        default:
            if (! isInBootloader())
                handleSetting (command, rest, restSize);
            return;
    }
}

void VersionedEmulatedDevice::handleSetting (uint8_t command, const uint8_t* value, size_t valueSize)
{
    // The payload size picks the action: none is a get, one byte a plain set, three bytes a packed
    // set in a wide family. Other sizes change nothing and get no answer, as stored then stays -1.
    int stored = -1;
    {
        const juce::ScopedLock sl (stateLock);
        auto it = settings.find (command);
        if (it == settings.end())
            return; // a command the device does not know: no answer

        if (valueSize == 1)
        {
            it->second = value[0];
        }
        else if (valueSize == 3 && family.wideValues)
        {
            // The high byte comes first: 00 C8 unpacks to 200.
            const auto bytes = EmulatedSevenBit::unpack (value, valueSize);
            if (bytes.size() == 2)
                it->second = (bytes[0] << 8) | bytes[1];
        }

        if (valueSize == 0)
            stored = it->second;
    }

    // A get is answered with the stored value; a set is stored silently.
    if (stored >= 0)
        sendReply (command, encodeValue (stored));
}

void VersionedEmulatedDevice::handleFirmwareBlock (uint8_t command, const uint8_t* packed, size_t packedSize)
{
    const auto data = EmulatedSevenBit::unpack (packed, packedSize);
    BlockFault fault = BlockFault::none;
    bool finished = false;

    {
        const juce::ScopedLock sl (stateLock);

        // The reset has to precede the fault lookup, so that the start block is looked up as index
        // 0.
        if (command == firmwareStart)
        {
            image.clear();
            blocksReceived = 0;
            transferStarted = true;
            firmwareComplete = false;
        }

        if (auto it = blockFaults.find (blocksReceived); it != blockFaults.end())
            fault = it->second;

        // A block outside a transfer or of the wrong size is refused.
        if (fault == BlockFault::none && (! transferStarted || data.size() != family.blockSize))
            fault = BlockFault::refuse;

        // Refused and unanswered blocks count as well. With a fault on index 3, a block sent again
        // arrives as index 4 and can pass.
        ++blocksReceived;

        if (fault == BlockFault::none)
        {
            // The end block carries data too, so it is appended before the transfer closes.
            image.insert (image.end(), data.begin(), data.end());
            if (command == firmwareEnd)
            {
                firmwareComplete = true;
                transferStarted = false;
                finished = true;
            }
        }
    }

    // Such a block was counted but not stored, and an end block lost this way leaves the transfer
    // open.
    if (fault == BlockFault::noAcknowledgement)
        return;

    sendReply (command, { (uint8_t) (fault == BlockFault::none ? 1 : 0) });

    // The acknowledgement is sent before the mode changes, while the device is still in its
    // bootloader.
    if (finished)
        setBootloaderModeInPlace (false); // the new firmware starts
}

//==============================================================================
void VersionedEmulatedDevice::setReportIntervalMs (int intervalMs)
{
    reportIntervalMs = juce::jmax (0, intervalMs);
    // The new epoch makes a callback still pending from the earlier interval give up, so two
    // chains do not report side by side.
    const int epoch = ++reportEpoch;
    if (intervalMs > 0)
        scheduleReport (epoch);
}

void VersionedEmulatedDevice::attached()
{
    // Joins the current epoch, so a later change of interval ends this chain as well.
    if (reportIntervalMs > 0)
        scheduleReport (reportEpoch);
}

void VersionedEmulatedDevice::scheduleReport (int epoch)
{
    schedule (reportIntervalMs, [this, epoch]
    {
        if (epoch != reportEpoch || reportIntervalMs <= 0)
            return;

        // While unplugged or in the bootloader the report is skipped but the chain goes on, so
        // reports resume by themselves.
        if (isPlugged() && ! isInBootloader())
            sendPeriodicReport();

        scheduleReport (epoch);
    });
}

} // namespace Lumenstation
