/*
 * Emulates a keyboard whose settings are described by one table of command shapes. The table
 * drives both the factory settings, which get an entry for each command and index, and the reading
 * and answering of messages, so the two agree on sizes. Versions are answered in either mode;
 * after that, bootloader mode takes firmware blocks and normal mode takes settings, the factory
 * reset and the bootloader request. Settings and transfer state are shared under stateLock.
 */
#include "EmulatedYstrel.h"
#include "../EmulatedDevices.h"
#include "../EmulatedSevenBit.h"

namespace Lumenstation
{

namespace
{
    const std::vector<uint8_t> headerBytes { 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f };
    // An upper limit on the unpacked size, not an exact one: shorter blocks are accepted.
    constexpr size_t maxBlock = 512;
}

const std::map<uint8_t, EmulatedYstrel::CommandShape>& EmulatedYstrel::shapes()
{
    // Each shape gives the number of indexes (0 for a command without one), the values per index,
    // and whether the value is 16 bits wide and travels packed. { 16, 3, false } therefore means
    // sixteen entries of three plain bytes.
    static const std::map<uint8_t, CommandShape> table = []
    {
        std::map<uint8_t, CommandShape> t;
        for (uint8_t c : { 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1e, 0x1f,
                           0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4c, 0x4d, 0x4e })
            t[c] = { 0, 1, false };
        t[0x16] = { 0, 1, true };     // arpeggiator tempo
        t[0x4b] = { 0, 1, true };     // LED luminance
        t[0x4a] = { 0, 3, false };    // the three MIDI-thru switches
        t[0x30] = { 16, 1, false };   // knob CC, min, max
        t[0x31] = { 16, 1, false };
        t[0x32] = { 16, 1, false };
        t[0x34] = { 8, 1, false };    // effects
        t[0x40] = { 16, 3, false };   // pad note, CC, PC
        t[0x41] = { 2, 4, false };    // joystick axis mode and CCs
        return t;
    }();
    return table;
}

std::map<EmulatedYstrel::Key, std::vector<int>> EmulatedYstrel::factorySettings()
{
    std::map<Key, std::vector<int>> s;
    for (auto& [command, shape] : shapes())
    {
        // Index -1 marks a command without indexes, and answerSetting builds its keys the same
        // way. Command 34, with eight indexes, gets the keys 0 to 7.
        if (shape.indexes == 0)
            s[{ command, -1 }] = std::vector<int> (shape.values, 0);
        else
            for (int i = 0; i < shape.indexes; ++i)
                s[{ command, i }] = std::vector<int> (shape.values, 0);
    }

    // The keyboard's own factory values where they are not zero.
    s[{ 0x4b, -1 }] = { 255 };
    s[{ 0x16, -1 }] = { 120 };
    s[{ 0x19, -1 }] = { 12 };
    s[{ 0x1a, -1 }] = { 4 };
    // Pads get the notes 36 to 51. The lists assigned here must keep the length given by the
    // shape, because answerSetting takes the number of values from the stored list.
    for (int p = 0; p < 16; ++p)
        s[{ 0x40, p }] = { 36 + p, 0, 0 };
    for (int k = 0; k < 16; ++k)
    {
        s[{ 0x30, k }] = { 70 + k };
        s[{ 0x32, k }] = { 127 };
    }
    return s;
}

EmulatedYstrel::EmulatedYstrel (int unit)
    : EmulatedDevice ("YSTREL", EmulatedDevices::makePortIdentifier (applicationId, unit)),
      settings (factorySettings())
{
    // The bootloader keeps the port name but has its own product id, so the port identifier is
    // built from a different id for the same unit.
    setBootloaderIdentity ("YSTREL", EmulatedDevices::makePortIdentifier (bootloaderId, unit));
}

int EmulatedYstrel::getValue (uint8_t command, int index, size_t position) const
{
    const juce::ScopedLock sl (stateLock);
    // A lookup with find leaves the map unchanged for an unknown key; the caller gets -1, as it
    // does for a position past the last value.
    auto it = settings.find ({ command, index });
    return it != settings.end() && position < it->second.size() ? it->second[position] : -1;
}

void EmulatedYstrel::setValue (uint8_t command, int index, size_t position, int value)
{
    const juce::ScopedLock sl (stateLock);
    auto it = settings.find ({ command, index });
    // Unknown keys and positions are ignored. The value is stored as given, and a plain setting is
    // cut to seven bits when it is answered.
    if (it != settings.end() && position < it->second.size())
        it->second[position] = value;
}

void EmulatedYstrel::setVersions (int product, int firmware)
{
    productVersion = product;
    firmwareVersion = firmware;
}

void EmulatedYstrel::setBlockFault (int blockIndex, BlockFault fault)
{
    const juce::ScopedLock sl (stateLock);
    // Index 0 is the start block. The fault stays set, so it strikes again at the same index of a
    // later transfer.
    blockFaults[blockIndex] = fault;
}

std::vector<uint8_t> EmulatedYstrel::getFirmwareImage() const
{
    const juce::ScopedLock sl (stateLock);
    return image;
}

bool EmulatedYstrel::isFirmwareComplete() const
{
    const juce::ScopedLock sl (stateLock);
    return firmwareComplete;
}

int EmulatedYstrel::getNumBlocksReceived() const
{
    const juce::ScopedLock sl (stateLock);
    return blocksReceived;
}

//==============================================================================
void EmulatedYstrel::reply (uint8_t command, const std::vector<uint8_t>& payload)
{
    auto body = headerBytes;
    body.push_back (command);
    body.insert (body.end(), payload.begin(), payload.end());
    sendSysEx (body);
}

void EmulatedYstrel::handleMessage (const juce::MidiMessage& message)
{
    const auto body = sysExBody (message);
    // The size is checked first, so the comparison stays inside the body and a command byte is
    // sure to follow the header.
    if (body.size() < headerBytes.size() + 1 || ! std::equal (headerBytes.begin(), headerBytes.end(), body.begin()))
        return;

    const uint8_t command = body[headerBytes.size()];
    const uint8_t* rest = body.data() + headerBytes.size() + 1;
    const size_t restSize = body.size() - headerBytes.size() - 1;

    // Handled ahead of the mode check, so the versions can be read in the bootloader too.
    if (command == 0x00)
    {
        if (restSize != 0)
            return;
        std::vector<uint8_t> versions;
        for (int v : { productVersion.load(), firmwareVersion.load() })
            versions.insert (versions.end(), { (uint8_t) ((v >> 16) & 0x7f), (uint8_t) ((v >> 8) & 0x7f), (uint8_t) (v & 0x7f) });
        reply (0x00, versions);
        return;
    }

    if (isInBootloader())
    {
        // Other commands, settings included, are dropped without an answer here.
        if (command >= 0x01 && command <= 0x03)
            takeBlock (command, rest, restSize);
        return;
    }

    switch (command)
    {
        case 0x42:
            // The byte is echoed and not stored.
            if (restSize == 1)
                reply (0x42, { rest[0] });
            return;
        case 0x43:
            return;
        case 0x7d:
        {
            const juce::ScopedLock sl (stateLock);
            // Replaces the whole map under the lock, so a reader sees either the old settings or
            // the factory ones. No answer is sent.
            settings = factorySettings();
            ++factoryResets;
            return;
        }
        case 0x77:
            enterBootloader();
            return;
        default:
            answerSetting (command, rest, restSize);
            return;
    }
}

void EmulatedYstrel::answerSetting (uint8_t command, const uint8_t* rest, size_t restSize)
{
    auto shapeIt = shapes().find (command);
    if (shapeIt == shapes().end())
        return;

    const auto& shape = shapeIt->second;
    const size_t prefix = shape.indexes > 0 ? 1 : 0;
    // The size test guards the read of rest[0]. With 16 indexes, 0F is the last one taken and 10
    // is ignored.
    if (restSize < prefix || (prefix == 1 && rest[0] >= shape.indexes))
        return;

    const Key key { command, prefix == 1 ? rest[0] : -1 };
    std::vector<uint8_t> answer;
    {
        const juce::ScopedLock sl (stateLock);
        // This finds an existing entry, since factorySettings makes one for each command and index
        // that passes the checks above.
        auto& values = settings[key];

        // Bytes beyond the index make it a set: 40 05 asks for pad 5, and 40 05 24 00 00 sets its
        // three values.
        if (restSize > prefix)
        {
            // A set: one byte per value, or three packed bytes for a 16-bit value.
            if (shape.wide)
            {
                // Two bytes, high one first: 01 2C gives 256 + 44 = 300. A payload that unpacks to
                // another size leaves the value as it was.
                const auto bytes = EmulatedSevenBit::unpack (rest + prefix, restSize - prefix);
                if (bytes.size() == 2)
                    values[0] = (bytes[0] << 8) | bytes[1];
            }
            else
            {
                // A short set changes the leading values and keeps the rest; surplus bytes are
                // ignored.
                for (size_t i = 0; i < values.size() && prefix + i < restSize; ++i)
                    values[i] = rest[prefix + i];
            }
            return;
        }

        // The answer repeats the index, so it shows which entry the values belong to.
        if (prefix == 1)
            answer.push_back (rest[0]);
        for (int v : values)
        {
            if (shape.wide)
            {
                // Wide values are packed even when they would fit seven bits: 120 goes out as the
                // packed bytes 00 78.
                const auto packed = EmulatedSevenBit::pack ({ (uint8_t) ((v >> 8) & 0xff), (uint8_t) (v & 0xff) });
                answer.insert (answer.end(), packed.begin(), packed.end());
            }
            else
            {
                answer.push_back ((uint8_t) (v & 0x7f));
            }
        }
    }
    reply (command, answer);
}

void EmulatedYstrel::takeBlock (uint8_t command, const uint8_t* packed, size_t packedSize)
{
    const auto data = EmulatedSevenBit::unpack (packed, packedSize);
    BlockFault fault = BlockFault::none;
    bool finished = false;
    {
        const juce::ScopedLock sl (stateLock);
        if (command == 0x01)
        {
            image.clear();
            blocksReceived = 0;
            firmwareComplete = false;
        }

        if (auto it = blockFaults.find (blocksReceived); it != blockFaults.end())
            fault = it->second;
        // Comes after the lookup so that an oversized block is refused whatever fault was set for
        // it.
        if (data.size() > maxBlock)
            fault = BlockFault::refuse;
        // Counts each block whatever its outcome, so a block sent again has the next index unless
        // it is a start block.
        ++blocksReceived;

        if (fault == BlockFault::none)
        {
            image.insert (image.end(), data.begin(), data.end());
            // An accepted end block completes the image; another block accepted later clears the
            // flag again.
            finished = command == 0x03;
            firmwareComplete = finished;
        }
    }

    // Nothing was stored for such a block, and an unanswered end block does not end the update.
    if (fault == BlockFault::noAnswer)
        return;

    // Captures the command and the fault by value so that it can run here or be handed to
    // answerUpdateEnd. A refusal carries its status 00 in either acknowledgement style; the style
    // affects accepted blocks.
    const auto answer = [this, command, fault]
    {
        if (fault == BlockFault::refuse)
            reply (command, { 0x00 });
        else if (ackStyle.load() == AckStyle::withoutStatus)
            reply (command, {});
        else
            reply (command, { 0x01 });
    };

    // The new firmware starts once the acknowledgement is on its way.
    if (finished)
        answerUpdateEnd (answer, [this] { schedule (20, [this] { leaveBootloader(); }); });
    else
        answer();
}

} // namespace Lumenstation
