/*
 * Plays a MIDI device from a table of family data: incoming SysEx is matched against the family's
 * header, offered to the subclass, then sent through a command table or treated as a setting.
 * Firmware blocks build up an image in bootloader mode, and the last good one takes the device
 * back to its application. Settings, faults and transfer state are shared under stateLock, which
 * is released before a reply goes out. Periodic sends are chains of one-shot jobs that an epoch
 * counter ends.
 */
#include "FamilyEmulatedDevice.h"
#include "EmulatedDevices.h"
#include "EmulatedSevenBit.h"

namespace Lumenstation
{

FamilyEmulatedDevice::FamilyEmulatedDevice (const EmulatedFamily& f, int unit)
    : EmulatedDevice (f.portName, EmulatedDevices::makePortIdentifier (f.productId, unit)),
      family (f)
{
    // The device changes its own copy of the values; the family data stays const.
    for (auto& [command, value] : family.settings)
        settings[command] = value;

    const auto& c = family.commands;
    // The three firmware commands share one handler, which tells them apart by the command byte.
    // If a family gave two entries the same byte, the map would keep the first.
    dispatch = { { c.productInfo, &FamilyEmulatedDevice::answerProductInfo },
                 { c.bootloaderStatus, &FamilyEmulatedDevice::answerBootloaderStatus },
                 { c.requestBootloader, &FamilyEmulatedDevice::switchToBootloader },
                 { c.firmwareStart, &FamilyEmulatedDevice::handleFirmwareBlock },
                 { c.firmwareBlock, &FamilyEmulatedDevice::handleFirmwareBlock },
                 { c.firmwareEnd, &FamilyEmulatedDevice::handleFirmwareBlock } };

    firmwareVersion = family.firmwareVersion;
}

//==============================================================================
bool FamilyEmulatedDevice::hasSetting (uint8_t command) const
{
    const juce::ScopedLock sl (stateLock);
    return settings.count (command) != 0;
}

// Returns -1 for a command without a setting, which callers use to tell it from a stored 0.
int FamilyEmulatedDevice::getSetting (uint8_t command) const
{
    const juce::ScopedLock sl (stateLock);
    auto it = settings.find (command);
    return it != settings.end() ? it->second : -1;
}

void FamilyEmulatedDevice::setSetting (uint8_t command, int value)
{
    const juce::ScopedLock sl (stateLock);
    settings[command] = value;
}

void FamilyEmulatedDevice::setVersions (int product, int firmware)
{
    productVersion = product;
    firmwareVersion = firmware;
}

void FamilyEmulatedDevice::setBlockFault (int blockIndex, BlockFault fault)
{
    const juce::ScopedLock sl (stateLock);
    // Stays set across transfers, since a firmware start does not clear it; BlockFault::none for
    // the same index takes it back.
    blockFaults[blockIndex] = fault;
}

std::vector<uint8_t> FamilyEmulatedDevice::getFirmwareImage() const
{
    const juce::ScopedLock sl (stateLock);
    return image;
}

int FamilyEmulatedDevice::getNumBlocksReceived() const
{
    const juce::ScopedLock sl (stateLock);
    return blocksReceived;
}

bool FamilyEmulatedDevice::isFirmwareComplete() const
{
    const juce::ScopedLock sl (stateLock);
    return firmwareComplete;
}

//==============================================================================
void FamilyEmulatedDevice::sendReply (uint8_t command, const std::vector<uint8_t>& payload)
{
    auto body = header();
    body.push_back (command);
    body.insert (body.end(), payload.begin(), payload.end());
    sendSysEx (body);
}

void FamilyEmulatedDevice::sendPackedReport (uint8_t command, const std::vector<uint8_t>& bytes)
{
    sendReply (command, EmulatedSevenBit::pack (bytes, family.bitOrder));
}

void FamilyEmulatedDevice::sendNoteReport (uint8_t command, bool noteOn, int noteNumber)
{
    sendReply (command, { (uint8_t) (noteOn ? 0x10 : 0x00), (uint8_t) (noteNumber & 0x7f) });
}

std::vector<uint8_t> FamilyEmulatedDevice::encodeValue (int value) const
{
    // With lowest-first order 200 is 00 c8 before packing and travels as 02 00 48. Below 128, or
    // in a family without wide values, a single byte with the low seven bits goes out.
    if (family.wideValues && value >= 128)
        return EmulatedSevenBit::pack ({ (uint8_t) ((value >> 8) & 0xff), (uint8_t) (value & 0xff) }, family.bitOrder);

    return { (uint8_t) (value & 0x7f) };
}

//==============================================================================
void FamilyEmulatedDevice::handleMessage (const juce::MidiMessage& message)
{
    const auto body = sysExBody (message);
    const auto& head = family.headerBytes;

    // The size is tested first, so std::equal never reads past a short body and the command byte
    // below is sure to exist.
    if (body.size() < head.size() + 1 || ! std::equal (head.begin(), head.end(), body.begin()))
        return;

    const uint8_t command = body[head.size()];

    // A lost message reaches nothing of the device's logic.
    if (! isInBootloader() && isLost (command))
        return;

    // The subclass comes before the table, so it can take over any command, in bootloader mode
    // too.
    if (handleFamilyMessage (body))
        return;

    const uint8_t* rest = body.data() + head.size() + 1;
    const size_t restSize = body.size() - head.size() - 1;

    // In bootloader mode a command outside the table is dropped, so settings can be neither read
    // nor written there.
    if (auto it = dispatch.find (command); it != dispatch.end())
        (this->*(it->second)) (command, rest, restSize);
    else if (! isInBootloader())
        handleSetting (command, rest, restSize);
}

void FamilyEmulatedDevice::answerProductInfo (uint8_t command, const uint8_t*, size_t restSize)
{
    // A product-info command that carries data is not a request and gets no answer.
    if (restSize != 0)
        return;

    std::vector<uint8_t> versions;
    for (int v : { productVersion.load(), firmwareVersion.load() })
        versions.insert (versions.end(), { (uint8_t) ((v >> 16) & 0x7f), (uint8_t) ((v >> 8) & 0x7f), (uint8_t) (v & 0x7f) });
    sendReply (command, versions);
}

void FamilyEmulatedDevice::answerBootloaderStatus (uint8_t command, const uint8_t*, size_t)
{
    // Read once, so that the test and the value sent agree even if another thread changes it in
    // between.
    const int forced = forcedStatus;
    sendReply (command, { (uint8_t) (forced >= 0 ? forced & 0x7f : (isInBootloader() ? 1 : 0)) });
}

void FamilyEmulatedDevice::switchToBootloader (uint8_t, const uint8_t*, size_t)
{
    // Each ignored request uses up one count and gets no reply; the first one after the count
    // reaches 0 switches the mode.
    if (requestsToIgnore > 0)
        --requestsToIgnore;
    else if (family.bootloaderReenumerates)
        enterBootloader();
    else
        setBootloaderModeInPlace (true);
}

void FamilyEmulatedDevice::handleSetting (uint8_t command, const uint8_t* value, size_t valueSize)
{
    // Stays -1 unless this is a get, and so decides after the lock is released whether a reply is
    // due.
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
            // The lead byte and two data bytes give the high and low byte: 02 00 48 with
            // lowest-first order is stored as 200. A value of any other length changes nothing and
            // gets no answer.
            const auto bytes = EmulatedSevenBit::unpack (value, valueSize, family.bitOrder);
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

// Takes one block through unpacking, the scripted fault, the size rules and storage, in that
// order. The outcome is decided under the lock, the reply sent after it.
void FamilyEmulatedDevice::handleFirmwareBlock (uint8_t command, const uint8_t* packed, size_t packedSize)
{
    if (! isInBootloader())
        return;

    const auto data = EmulatedSevenBit::unpack (packed, packedSize, family.bitOrder);
    BlockFault fault = BlockFault::none;
    bool finished = false;

    {
        const juce::ScopedLock sl (stateLock);

        // A start block carries data as well: after the reset it goes on through the checks below
        // as block 0. The reset must come before the fault lookup, which uses the count as the
        // block's index.
        if (command == family.commands.firmwareStart)
        {
            image.clear();
            blocksReceived = 0;
            transferStarted = true;
            firmwareComplete = false;
        }

        if (auto it = blockFaults.find (blocksReceived); it != blockFaults.end())
            fault = it->second;

        // A block outside a transfer or of the wrong size is refused, and so is a last block
        // that would leave the image short of a block that went missing. Where blocks carry only
        // the file's bytes, a short block ends the file: only an empty end block may follow it.
        const size_t wholeSize = (size_t) blocksReceived * family.blockSize;
        // With 256-byte blocks, three received and one of them lost, the image holds 512 bytes
        // against 768, so it is not whole.
        const bool imageWhole = image.size() == wholeSize;
        // With 256-byte blocks, 612 bytes after three blocks means that the last one carried only
        // 100. The strict comparison with 512 keeps a completely missing block from passing as a
        // short one.
        const bool lastBlockShort = blocksReceived > 0 && image.size() < wholeSize
                                      && image.size() > wholeSize - family.blockSize;
        // With fixed-size blocks a gap is noticed only at the end block; with exact blocks the
        // very next block after a gap is refused.
        const bool fits = family.exactBlocks
                            ? data.size() <= family.blockSize
                                && (imageWhole || (command == family.commands.firmwareEnd && data.empty() && lastBlockShort))
                            : data.size() == family.blockSize && (command != family.commands.firmwareEnd || imageWhole);
        // A scripted fault takes precedence, so a block set to be lost does not also end the
        // transfer.
        if (fault == BlockFault::none && (! transferStarted || ! fits))
            fault = BlockFault::refuse;

        // Lost and refused blocks count too. This keeps the fault indexes in step with what was
        // sent and lets the size test notice the gap.
        ++blocksReceived;

        // Every later block is then refused as well, until a start block opens a new transfer.
        if (fault == BlockFault::refuse)
            transferStarted = false;

        if (fault == BlockFault::none)
        {
            image.insert (image.end(), data.begin(), data.end());
            if (command == family.commands.firmwareEnd)
            {
                firmwareComplete = true;
                transferStarted = false;
                finished = true;
            }
        }
    }

    // Neither a lost nor a refused block is answered: the program sees no acknowledgement.
    if (fault != BlockFault::none)
        return;

    const auto acknowledge = [this, command] { sendReply (command, { 1 }); };
    // For the last block both the reply and the return to the application are handed to
    // answerUpdateEnd; other blocks are acknowledged at once.
    if (finished)
        answerUpdateEnd (acknowledge, [this] { setBootloaderModeInPlace (false); }); // the new firmware starts
    else
        acknowledge();
}

//==============================================================================
void FamilyEmulatedDevice::loseNextMessageOf (std::initializer_list<uint8_t> commands)
{
    const juce::ScopedLock sl (stateLock);
    // A set holds each command once, so naming it twice before it arrives still loses one message.
    toLose.insert (commands.begin(), commands.end());
}

bool FamilyEmulatedDevice::isLost (uint8_t command)
{
    const juce::ScopedLock sl (stateLock);
    // Erasing tests and clears the mark in one step, so the next message with this command gets
    // through.
    return toLose.erase (command) != 0;
}

//==============================================================================
void FamilyEmulatedDevice::setReportIntervalMs (int intervalMs)
{
    reportIntervalMs = juce::jmax (0, intervalMs);
    // Ends the chain already running. Without it the old job would carry on beside the new one and
    // reports would come twice as often.
    ++reportEpoch;
    repeatReport();
}

void FamilyEmulatedDevice::sendSettingEvery (uint8_t command, int intervalMs)
{
    unaskedCommand = command;
    unaskedIntervalMs = juce::jmax (0, intervalMs);
    ++unaskedEpoch;
    repeatUnaskedReply();
}

void FamilyEmulatedDevice::attached()
{
    repeatReport();
    repeatUnaskedReply();
}

void FamilyEmulatedDevice::repeatReport()
{
    repeat (reportIntervalMs, reportEpoch, [this] { sendPeriodicReport(); });
}

void FamilyEmulatedDevice::repeatUnaskedReply()
{
    repeat (unaskedIntervalMs, unaskedEpoch, [this]
    {
        // The command is read at each firing. If it has no setting nothing is sent, but the chain
        // goes on.
        const auto command = (uint8_t) unaskedCommand.load();
        if (const int value = getSetting (command); value >= 0)
            sendReply (command, encodeValue (value));
    });
}

// Each job schedules its successor. If a 500 ms interval is changed to 200 after 100 ms, the new
// chain fires at 300, while the old job wakes at 500, finds another epoch and stops. The atomics
// are captured by reference, so they must be members that live as long as the device.
void FamilyEmulatedDevice::repeat (std::atomic<int>& interval, std::atomic<int>& epoch, std::function<void()> job)
{
    if (interval <= 0)
        return;

    const int started = epoch;
    schedule (interval, [this, &interval, &epoch, started, job]
    {
        if (epoch != started || interval <= 0)
            return;

        // Unplugged or in its bootloader the device skips the send but keeps the chain, so reports
        // resume by themselves afterwards.
        if (isPlugged() && ! isInBootloader())
            job();

        repeat (interval, epoch, job);
    });
}

} // namespace Lumenstation
