/*
 * Plays a device with three stores: settings blocks, sequencer images and the messages of a
 * firmware update. handleMessage() drops foreign frames and splits by mode. In application mode a
 * message is tried as version request, factory restore, bootloader request, sequencer command and
 * at last settings block, and the first that fits takes it. Sequencer items 1 to 5 travel in one
 * message, the others as a start message and numbered packets. Fault tables keyed by item or
 * message number change what is sent, lost or acknowledged.
 */
#include "EmulatedFennick.h"
#include "../EmulatedDevices.h"
#include "../EmulatedSevenBit.h"

#include <algorithm>

namespace Lumenstation
{

namespace
{
    const std::vector<uint8_t> fennickHeader { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42 };

    /** The device's own table of its settings blocks: command, fixed bytes, factory values. */
    struct DeviceBlock
    {
        uint8_t command;
        // The payload bytes that tell this block from the others of its command; empty when the
        // command alone names it. A message carrying nothing more is a read.
        std::vector<uint8_t> fixed;
        std::vector<uint8_t> factory;
    };

    std::vector<uint8_t> repeat (uint8_t value, size_t n) { return std::vector<uint8_t> (n, value); }

    const std::vector<DeviceBlock>& deviceBlocks()
    {
        // A block's index is its row in this list, and the constructor sets blocks by those
        // numbers, so a row added in the middle shifts them. No row may have fixed bytes that
        // begin a later row of the same command, since findBlock() takes the first match.
        static const std::vector<DeviceBlock> table {
            { 0x74, { 0x10 }, repeat (0, 5) },          { 0x74, { 0x11 }, repeat (0, 5) },
            { 0x74, { 0x12 }, { 0, 2, 4 } },
            { 0x74, { 0x14 }, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 127, 0 } },
            { 0x1a, {}, { 0 } },                        { 0x1b, {}, { 0 } },
            { 0x28, {}, { 0, 0, 0 } },                  { 0x74, { 0x40 }, { 1, 0, 0 } },
            { 0x74, { 0x22 }, repeat (0, 3) },          { 0x11, {}, { 0 } },
            { 0x74, { 0x2a }, repeat (0, 4) },          { 0x74, { 0x2b }, repeat (127, 7) },
            { 0x74, { 0x08 }, { 0 } },                  { 0x74, { 0x24 }, { 0 } },
            { 0x74, { 0x25 }, { 16 } },                 { 0x74, { 0x41 }, repeat (0, 8) },
            { 0x74, { 0x21 }, repeat (0, 12) },         { 0x74, { 0x15 }, repeat (0, 4) },
            { 0x74, { 0x16 }, repeat (60, 4) },         { 0x74, { 0x17 }, repeat (0, 4) },
            { 0x74, { 0x18 }, repeat (0, 4) },          { 0x74, { 0x19 }, repeat (0, 4) },
            { 0x74, { 0x1a }, repeat (0, 4) },          { 0x74, { 0x1b }, { 0 } },
            { 0x74, { 0x23 }, { 0 } },
            { 0x74, { 0x1d, 0 }, repeat (2, 8) },       { 0x74, { 0x1d, 1 }, repeat (2, 8) },
            { 0x74, { 0x1e, 0 }, repeat (16, 8) },      { 0x74, { 0x1e, 1 }, repeat (16, 8) },
            { 0x74, { 0x1c, 0 }, repeat (0, 8) },       { 0x74, { 0x1c, 1 }, repeat (0, 8) },
            { 0x74, { 0x1f, 0 }, repeat (0, 8) },       { 0x74, { 0x1f, 1 }, repeat (0, 8) },
            { 0x74, { 0x20, 0 }, repeat (0, 8) },       { 0x74, { 0x20, 1 }, repeat (0, 8) },
        };
        return table;
    }

    bool isFennick (const std::vector<uint8_t>& body)
    {
        return body.size() >= 8 && std::equal (fennickHeader.begin(), fennickHeader.end(), body.begin());
    }
}

EmulatedFennick::EmulatedFennick (int unit)
    : EmulatedDevice ("FENNICK", EmulatedDevices::makePortIdentifier ("1293", unit))
{
    setBootloaderIdentity ("FENNICK", EmulatedDevices::makePortIdentifier ("1292", unit));
    // Has to come before the calls below: setBlockValues() ignores an index that is not in blocks
    // yet.
    restoreFactoryValues();

    // A unit as it comes from use, so that a read shows values other than the factory ones.
    setBlockValues (2, { 1, 2, 4 });                       // count in 1 bar
    setBlockValues (3, { 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 127, 0 });   // exp. after touch, MIDI out 2 as thru
    setBlockValues (5, { 2 });                             // clock from USB
    setBlockValues (6, { 1, 0, 0 });                       // MIDI to USB
    setBlockValues (7, { 2, 0, 0 });                       // brightness high
    setBlockValues (11, { 110, 100, 90, 80, 70, 60, 50 }); // volumes
    setBlockValues (14, { 3 });                            // global channel 4
    setBlockValues (25, { 0, 1, 2, 0, 1, 2, 0, 1 });       // bank A knob ports
    setBlockValues (29, { 10, 11, 12, 13, 14, 15, 16, 17 }); // bank A knob CCs (block indices count from 0)

    // A sequencer store as a used unit holds it: every byte some value of its own.
    juce::Random random (0x5e9 + unit);
    // The seed depends only on the unit number, so the same unit starts with the same bytes each
    // time.
    for (int i = 0; i < numSequencerItems; ++i)
    {
        std::vector<uint8_t> image (sequencerImageSize (i));
        for (auto& b : image)
            b = (uint8_t) random.nextInt (256);
        sequencer.push_back (std::move (image));
    }
}

// Item 0 is the project, 1 to 5 are small images sent in one message, and from 6 on come the
// patterns in groups of sixteen: item = 6 + 16 * group + place. The pattern size changes at item
// 70, the first of group 4. An unknown item gives 0.
size_t EmulatedFennick::sequencerImageSize (int item)
{
    if (item == 0)
        return 2566;
    if (item >= 1 && item <= 5)
        return item == 5 ? 11 : 14;
    if (item >= 6 && item < numSequencerItems)
        return item >= 6 + 64 ? 1410 : 1558;
    return 0;
}

std::vector<uint8_t> EmulatedFennick::getSequencerImage (int item) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (item, (int) sequencer.size()) ? sequencer[(size_t) item] : std::vector<uint8_t>();
}

void EmulatedFennick::setSequencerImage (int item, const std::vector<uint8_t>& image)
{
    const juce::ScopedLock sl (lock);
    if (juce::isPositiveAndBelow (item, (int) sequencer.size()) && image.size() == sequencerImageSize (item))
        sequencer[(size_t) item] = image;
}

int EmulatedFennick::getSequencerProjectIndex() const
{
    const juce::ScopedLock sl (lock);
    return sequencerProjectIndex;
}

void EmulatedFennick::setSequencerFault (int item, SequencerFault fault)
{
    const juce::ScopedLock sl (lock);
    sequencerFaults[item] = fault;
}

// Sends an item as the answer to a read, altered by the fault set for the item asked for. The
// state is copied under the lock and sent without it.
void EmulatedFennick::answerSequencerItem (int item)
{
    SequencerFault fault;
    std::vector<uint8_t> image;
    int index;
    {
        const juce::ScopedLock sl (lock);
        const auto found = sequencerFaults.find (item);
        fault = found == sequencerFaults.end() ? SequencerFault::none : found->second;
        index = sequencerProjectIndex;
        // A mismatched answer carries another item under that item's own address: 3 answers as 4,
        // and 5 wraps to 1 to stay among the single-message items. Item 0 and the last item are
        // left out and answer normally.
        if (fault == SequencerFault::mismatched && item + 1 < numSequencerItems && item != 0)
            item = item == 5 ? 1 : item + 1;
        image = sequencer[(size_t) item];
    }
    if (fault == SequencerFault::silent)
        return;

    if (item >= 1 && item <= 5)
    {
        std::vector<uint8_t> answer { 0x31, (uint8_t) (item - 1) };
        const auto packed = EmulatedSevenBit::pack (image, SevenBitOrder::highFirst);
        answer.insert (answer.end(), packed.begin(), packed.end());
        reply (0x74, answer);
        return;
    }

    // A project or pattern: a start message, then the byte string in packets of up to 114 bytes.
    std::vector<uint8_t> string;
    if (item == 0)
        string.push_back ((uint8_t) index);
    else
    {
        // Item 6 becomes 0 0 and item 22 becomes 1 0: the group and the place within it, sent
        // ahead of the packed image.
        string.push_back ((uint8_t) ((item - 6) / 16));
        string.push_back ((uint8_t) ((item - 6) % 16));
    }
    const auto packed = EmulatedSevenBit::pack (image, SevenBitOrder::highFirst);
    string.insert (string.end(), packed.begin(), packed.end());

    if (fault == SequencerFault::shortPacket)
        string.resize (1);
    else if (fault == SequencerFault::oversize)
        string.assign (5000, 0x11);

    reply (0x74, { 0x50, (uint8_t) (item == 0 ? 0x30 : 0x32) });
    const size_t chunk = fault == SequencerFault::oversize ? string.size() : 114;
    // Rounds up: a string of 250 bytes gives three packets of 114, 114 and 22 bytes.
    const auto count = (string.size() + chunk - 1) / chunk;
    for (size_t k = 0; k < count; ++k)
    {
        const auto from = k * chunk, n = std::min (chunk, string.size() - from);
        std::vector<uint8_t> packet (4 + n);
        packet[0] = 0x51;
        packet[1] = (uint8_t) count;
        packet[2] = (uint8_t) (k + 1);
        // 114 bytes give 0 and 22 bytes give 36; the remainder keeps the value below 0x80, as a
        // SysEx data byte must be.
        packet[3] = (uint8_t) ((n + 14) % 128);
        std::copy_n (string.begin() + (long) from, n, packet.begin() + 4);
        reply (0x74, packet);
    }
}

void EmulatedFennick::setSequencerWriteFault (int message, WriteFault fault)
{
    const juce::ScopedLock sl (lock);
    // Message 0 is the start message, and 1 upwards are the packet numbers. The copy count starts
    // afresh, so a fault for the first copy applies to the next one that arrives.
    writeFaults[message] = fault;
    writeCopies[message] = 0;
    heldAcknowledgements.erase (message);
}

bool EmulatedFennick::holdsAcknowledgementPastResend() const
{
    const juce::ScopedLock sl (lock);
    // at() finds an entry because acknowledgementsOf() counts a copy before it holds anything.
    // More than one copy means the message came again while its acknowledgement was still held.
    for (const auto& [message, held] : heldAcknowledgements)
        if (held > 0 && writeCopies.at (message) > 1)
            return true;
    return false;
}

void EmulatedFennick::releaseHeldAcknowledgements()
{
    int held = 0;
    {
        const juce::ScopedLock sl (lock);
        for (const auto& entry : heldAcknowledgements)
            held += entry.second;
        heldAcknowledgements.clear();
    }
    // Answers go out from the device's own thread, as all its others do.
    schedule (0, [this, held] { sendWriteAcknowledgements (held); });
}

void EmulatedFennick::sendWriteAcknowledgements (int times)
{
    for (int i = 0; i < times && acknowledgesWrites; ++i)
        reply (0x01, {});
}

// Tells how to treat one received copy of a write message: -1 means it was lost and must not be
// stored, 0 that it is taken without an answer, otherwise how many acknowledgements to send. Each
// call counts a copy, so it must be called once per message received.
int EmulatedFennick::acknowledgementsOf (int message)
{
    const juce::ScopedLock sl (lock);
    const int copy = ++writeCopies[message];
    const auto found = writeFaults.find (message);
    switch (found == writeFaults.end() ? WriteFault::none : found->second)
    {
        case WriteFault::lostOnce:           return copy == 1 ? -1 : 1;
        case WriteFault::lostAlways:         return -1;
        case WriteFault::ackLostOnce:        return copy == 1 ? 0 : 1;
        case WriteFault::ackHeldUntilResend: return copy == 1 ? 0 : copy == 2 ? 2 : 1;
        case WriteFault::ackedTwice:         return copy == 1 ? 2 : 1;
        case WriteFault::ackHeldPastResend:
            if (copy > 1)
                return 1;
            // The first copy's acknowledgement waits here until releaseHeldAcknowledgements() is
            // called; later copies get theirs at once.
            ++heldAcknowledgements[message];
            return 0;
        case WriteFault::none:               break;
    }
    return 1;
}

// Joins the packets of a complete transfer and stores the image if its address and length fit. One
// that does not fit is dropped, though its packets are acknowledged like others.
void EmulatedFennick::storeSequencerTransfer()
{
    std::vector<uint8_t> string;
    {
        const juce::ScopedLock sl (lock);
        for (const auto& packet : incoming)
            string.insert (string.end(), packet.begin(), packet.end());
        incoming.clear();
        incomingPlaced.clear();
    }
    const size_t lead = incomingKind == 0x30 ? 1 : 2;
    if (string.size() < lead)
        return;

    const auto image = EmulatedSevenBit::unpack (string.data() + lead, string.size() - lead, SevenBitOrder::highFirst);
    const int item = incomingKind == 0x30 ? 0 : 6 + string[0] * 16 + string[1];
    if (incomingKind == 0x32 && (string[0] > 4 || string[1] > 15))
        return;

    const juce::ScopedLock sl (lock);
    // A short image is dropped; a longer one is cut to the item's size.
    if (image.size() < sequencerImageSize (item))
        return;
    if (item == 0)
        sequencerProjectIndex = string[0];
    sequencer[(size_t) item].assign (image.begin(), image.begin() + (long) sequencerImageSize (item));
}

// Returns false for a payload that is no sequencer command or has the wrong shape, so that the
// caller goes on to the settings blocks. A message lost to a fault returns true, as it was meant
// for this method.
bool EmulatedFennick::handleSequencer (const uint8_t* payload, size_t size)
{
    if (size < 1)
        return false;

    const auto acknowledge = [this] (int times = 1) { sendWriteAcknowledgements (times); };
    switch (payload[0])
    {
        case 0x30:
            if (size != 2)
                return false;
            ++sequencerRequests;
            {
                const juce::ScopedLock sl (lock);
                // Stored before answering, because answerSequencerItem() reads it for the lead
                // byte of the project string.
                sequencerProjectIndex = payload[1];
            }
            answerSequencerItem (0);
            return true;

        case 0x31:
            if (size < 2 || payload[1] > 4)
                return false;
            // Size 2 asks for the item and anything longer writes it. A write is acknowledged even
            // when its image was too short to store.
            if (size == 2)
            {
                ++sequencerRequests;
                answerSequencerItem (1 + payload[1]);
                return true;
            }
            {
                const auto image = EmulatedSevenBit::unpack (payload + 2, size - 2, SevenBitOrder::highFirst);
                const int item = 1 + payload[1];
                const juce::ScopedLock sl (lock);
                if (image.size() >= sequencerImageSize (item))
                    sequencer[(size_t) item].assign (image.begin(), image.begin() + (long) sequencerImageSize (item));
            }
            acknowledge();
            return true;

        case 0x32:
            if (size != 3 || payload[1] > 4 || payload[2] > 15)
                return false;
            ++sequencerRequests;
            answerSequencerItem (6 + payload[1] * 16 + payload[2]);
            return true;

        case 0x50:
            if (size != 2 || (payload[1] != 0x30 && payload[1] != 0x32))
                return false;
            // A lost start leaves the packets gathered so far in place; a taken one throws them
            // away.
            if (const int acknowledgements = acknowledgementsOf (0); acknowledgements >= 0)
            {
                {
                    const juce::ScopedLock sl (lock);
                    incomingKind = payload[1];
                    incoming.clear();
                    incomingPlaced.clear();
                }
                acknowledge (acknowledgements);
            }
            return true;

        case 0x51:
        {
            // 74 51 N I L data: packet I of N takes place I, however often it comes.
            if (size < 4)
                return false;
            const int count = payload[1], number = payload[2];
            const int acknowledgements = acknowledgementsOf (number);
            if (acknowledgements < 0)
                return true;
            bool whole = false;
            if (count >= 1 && number >= 1 && number <= count)
            {
                const juce::ScopedLock sl (lock);
                // The first packet after a start, or one with another total, sets up an empty
                // table for that many packets.
                if ((int) incoming.size() != count)
                {
                    incoming.assign ((size_t) count, {});
                    incomingPlaced.assign ((size_t) count, false);
                }
                incoming[(size_t) number - 1].assign (payload + 4, payload + size);
                incomingPlaced[(size_t) number - 1] = true;
                whole = std::all_of (incomingPlaced.begin(), incomingPlaced.end(), [] (bool placed) { return placed; });
            }
            // Storing empties the table. A repeat of the last packet of several therefore opens a
            // new table that stays incomplete until the next start clears it, while a repeat of a
            // single packet stores the same image again.
            if (whole)
                storeSequencerTransfer();
            acknowledge (acknowledgements);
            return true;
        }

        default:
            return false;
    }
}

int EmulatedFennick::numBlocks() { return (int) deviceBlocks().size(); }

int EmulatedFennick::findBlock (uint8_t command, const uint8_t* payload, size_t size)
{
    const auto& table = deviceBlocks();
    for (size_t b = 0; b < table.size(); ++b)
    {
        const auto& block = table[b];
        // The size is compared first, so equal() does not read past a short payload.
        if (block.command == command && size >= block.fixed.size()
            && std::equal (block.fixed.begin(), block.fixed.end(), payload))
            return (int) b;
    }
    return -1;
}

std::vector<uint8_t> EmulatedFennick::getBlockValues (int block) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (block, (int) blocks.size()) ? blocks[(size_t) block] : std::vector<uint8_t>();
}

void EmulatedFennick::setBlockValues (int block, const std::vector<uint8_t>& values)
{
    const juce::ScopedLock sl (lock);
    if (! juce::isPositiveAndBelow (block, (int) blocks.size()))
        return;
    auto& stored = blocks[(size_t) block];
    // Writes as many values as both sides have: setting block 2 to { 5 } changes 1 2 4 into 5 2 4.
    // Surplus values are ignored.
    for (size_t i = 0; i < stored.size() && i < values.size(); ++i)
        stored[i] = (uint8_t) (values[i] & 0x7f);
}

void EmulatedFennick::restoreFactoryValues()
{
    const juce::ScopedLock sl (lock);
    blocks.clear();
    for (const auto& block : deviceBlocks())
        blocks.push_back (block.factory);
}

std::vector<uint8_t> EmulatedFennick::getFirmwareImage() const
{
    const juce::ScopedLock sl (lock);
    return image;
}

int EmulatedFennick::getNumFirmwareMessages() const
{
    const juce::ScopedLock sl (lock);
    return firmwareMessages;
}

void EmulatedFennick::reply (uint8_t command, const std::vector<uint8_t>& payload)
{
    auto body = fennickHeader;
    body.push_back (0x00);
    body.push_back (command);
    body.insert (body.end(), payload.begin(), payload.end());
    sendSysEx (body);
}

void EmulatedFennick::handleMessage (const juce::MidiMessage& message)
{
    const auto body = sysExBody (message);
    if (! isFennick (body))
        return;

    if (isInBootloader())
        handleBootloader (message, body);
    else
        handleApplication (body);
}

void EmulatedFennick::handleApplication (const std::vector<uint8_t>& body)
{
    const uint8_t command = body[7];
    const uint8_t* payload = body.data() + 8;
    const size_t size = body.size() - 8;

    if (command == 0x08)
    {
        const int v = firmwareVersion;
        reply (0x09, { 0x00, (uint8_t) ((v >> 16) & 0x7f), (uint8_t) ((v >> 8) & 0x7f), (uint8_t) (v & 0x7f) });
        return;
    }

    if (command == 0x7d && size == 0)
    {
        ++factoryRestores;
        const int delay = restoreTimeMs;
        // A negative time leaves the restore undone and unanswered, though it is counted.
        if (delay < 0)
            return;
        schedule (delay, [this]
        {
            restoreFactoryValues();
            reply (0x01, {});
        });
        return;
    }

    if (command == 0x03 && size == 1 && payload[0] == 0x30)
    {
        ++bootloaderRequests;
        enterBootloader();
        return;
    }

    // Comes before the block lookup because both use command 0x74; a false return lets the payload
    // be tried as a block.
    if (command == 0x74 && handleSequencer (payload, size))
        return;

    const int b = findBlock (command, payload, size);
    if (b < 0)
        return;

    const auto& block = deviceBlocks()[(size_t) b];
    // A payload of just the fixed bytes is a read: 74 12 returns 74 12 and three values. With 74
    // 12 05 it is a write, which is not answered.
    if (size == block.fixed.size())
    {
        // Only reads of the refused block go unanswered; writes to it are still stored.
        if (b == refusedBlock.load())
            return;
        auto answer = block.fixed;
        const auto values = getBlockValues (b);
        answer.insert (answer.end(), values.begin(), values.end());
        reply (command, answer);
        return;
    }

    setBlockValues (b, std::vector<uint8_t> (payload + block.fixed.size(), payload + size));
}

void EmulatedFennick::handleBootloader (const juce::MidiMessage& message, const std::vector<uint8_t>& body)
{
    const uint8_t command = body[7];
    if (command == 0x00 && body.size() == 8)
    {
        const int v = firmwareVersion;
        reply (0x00, { 0x00, 0x00, 0x01,
                       (uint8_t) ((v >> 16) & 0x7f), (uint8_t) ((v >> 8) & 0x7f), (uint8_t) (v & 0x7f) });
        return;
    }

    int index = 0;
    {
        const juce::ScopedLock sl (lock);
        // Counted before the refusal is tested, so a message sent again has the next index and is
        // taken.
        index = firmwareMessages++;
        if (index == refusedFirmwareMessage.load())
            return;
        auto* raw = message.getRawData();
        // Whole raw messages are appended, F0 and F7 included, so image holds the update stream as
        // received and not unpacked data.
        image.insert (image.end(), raw, raw + message.getRawDataSize());
    }
    const auto answer = [this] { reply (0x01, {}); };
    if (isLastUpdateMessage (index))
        answerUpdateEnd (answer, {});
    else
        answer();
}

} // namespace Lumenstation
