/*
 * Keeps the settings of a keyboard controller as blocks of bytes and plays its update mode. A
 * message that matches the header is routed in order: product info in either mode, firmware
 * messages in the bootloader, otherwise the bootloader request, a factory reset or a block. The
 * shapes table decides which blocks exist and how long they are. Blocks live in one map per preset
 * plus a shared map whose global block names the current preset, so access to the other blocks
 * depends on that one byte. Replies are sent after stateLock is released.
 */
#include "EmulatedCastel.h"
#include "../EmulatedDevices.h"

#include <algorithm>

namespace Lumenstation
{

namespace
{
    const std::vector<uint8_t> headerBytes { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00 };
    // One byte less than the header, so the seventh may hold anything on input; reply() sends it
    // as 0.
    constexpr size_t comparedHeader = 6;
    constexpr uint8_t globalCommand = 0x42;
    constexpr int presetPosition = 3;   // of the global block

    /** The block commands with their number of blocks and their size (index byte included). */
    struct Shape { uint8_t command; int count; size_t size; };
    // factoryBlocks() has to build blocks of exactly these sizes: handleBlock() takes a set only
    // when its length matches, and it expects each index below count to exist in the maps.
    const Shape shapes[] { { 0x36, 9, 29 }, { 0x37, 9, 22 }, { 0x38, 4, 34 }, { 0x39, 16, 35 }, { 0x3c, 1, 20 },
                           { 0x43, 20, 20 }, { 0x3f, 1, 9 }, { 0x41, 1, 6 }, { 0x40, 1, 6 }, { 0x3e, 1, 8 },
                           { 0x3d, 1, 8 }, { 0x3a, 1, 9 }, { 0x3b, 1, 6 }, { globalCommand, 1, 9 } };

    const Shape* shapeOf (uint8_t command)
    {
        for (auto& s : shapes)
            if (s.command == command)
                return &s;
        return nullptr;
    }

    std::vector<uint8_t> named (const char* word, int k)
    {
        // Eight characters exactly, because the block sizes count on it: "Knob 1" gets two
        // trailing spaces.
        auto text = (juce::String (word) + " " + juce::String (k)).paddedRight (' ', 8).substring (0, 8);
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 8; ++i)
            bytes.push_back ((uint8_t) text[i]);
        return bytes;
    }

    std::vector<uint8_t> join (std::initializer_list<std::vector<uint8_t>> parts)
    {
        std::vector<uint8_t> all;
        for (auto& p : parts)
            all.insert (all.end(), p.begin(), p.end());
        return all;
    }
}

EmulatedCastel::Blocks EmulatedCastel::factoryBlocks()
{
    Blocks b;
    for (int k = 0; k < 9; ++k)
    {
        const auto n = (uint8_t) (k + 1);
        // 29 bytes: the index, a zero, eight name bytes and nineteen values, of which the third
        // runs from 21 to 29 over the nine knobs.
        b[{ 0x36, k }] = join ({ { (uint8_t) k, 0 }, named ("Knob", k + 1),
                                 { 1, 0, (uint8_t) (20 + n), 0, 127, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 } });
        b[{ 0x37, k }] = join ({ { (uint8_t) k, 0 }, named ("Fader", k + 1),
                                 { 1, (uint8_t) (30 + n), 0, 127, 0, 0, 1, (uint8_t) (40 + n), 0, 127, 0, 0 } });
    }
    for (int k = 0; k < 4; ++k)
        b[{ 0x38, k }] = join ({ { (uint8_t) k, 0 }, named ("Part", k + 1),
                                 { 1, 0, 60, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 } });
    for (int k = 0; k < 16; ++k)
        b[{ 0x39, k }] = join ({ { (uint8_t) k, 0 }, named ("Pad", k + 1),
                                 { 1, 0, (uint8_t) (36 + k), (uint8_t) (k + 1), 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,
                                   1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0 } });
    b[{ 0x3c, 0 }] = { 0, 0, 1, 10, 0, 0, 1, 1, 2, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 10 };
    for (int k = 0; k < 20; ++k)
        b[{ 0x43, k }] = { (uint8_t) k, (uint8_t) (k == 14 ? 3 : 0), 1, 0, (uint8_t) (k + 1), 0, 0, 1, 0, 0, 0, 0,
                           1, 0, 0, 1, 0, 0, 0, 0 };
    b[{ 0x3f, 0 }] = { 0, 0, 1, 0, 0, 0, 0, 0, 0 };
    b[{ 0x41, 0 }] = { 0, 0, 0, 0, 0, 0 };
    b[{ 0x40, 0 }] = { 0, 0, 0, 0, 0, 0 };
    b[{ 0x3e, 0 }] = { 0, 0, 0, 60, 60, 0, 0, 0 };
    b[{ 0x3d, 0 }] = { 0, 0, 1, 0, 0, 0, 0, 0 };
    b[{ 0x3a, 0 }] = { 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    b[{ 0x3b, 0 }] = { 0, 0, 0, 0, 0, 0 };
    // Checks each block against the table in debug builds. The global block is absent here because
    // the constructor puts it into the shared map.
    jassert (std::all_of (b.begin(), b.end(), [] (const auto& block)
    {
        const auto* shape = shapeOf (block.first.first);
        return shape != nullptr && block.second.size() == shape->size;
    }));
    return b;
}

EmulatedCastel::EmulatedCastel (int unit)
    : EmulatedDevice ("VARLOWE Castel", EmulatedDevices::makePortIdentifier (applicationId, unit)),
      presets ((size_t) numPresets, factoryBlocks())
{
    // Byte 3 is 0, so the device starts on preset 0. The entry must exist from here on, as
    // blocksFor() and getCurrentPreset() index into it directly.
    shared[{ globalCommand, 0 }] = { 0, 0, 1, 0, 0, 0, 0, 1, 0 };
    setBootloaderIdentity ("VARLOWE Castel", EmulatedDevices::makePortIdentifier (bootloaderId, unit));
}

int EmulatedCastel::getCurrentPreset() const
{
    const juce::ScopedLock sl (stateLock);
    return juce::jlimit (0, numPresets - 1, (int) shared.at ({ globalCommand, 0 })[presetPosition]);
}

EmulatedCastel::Blocks& EmulatedCastel::blocksFor (uint8_t command)
{
    // The caller must hold stateLock, and keep it while it uses the reference. The clamp keeps a
    // preset byte beyond the last preset in range: 20 selects preset 10.
    return command == globalCommand ? shared : presets[(size_t) juce::jlimit (0, numPresets - 1, (int) shared[{ globalCommand, 0 }][presetPosition])];
}

const EmulatedCastel::Blocks& EmulatedCastel::blocksFor (uint8_t command) const
{
    return const_cast<EmulatedCastel*> (this)->blocksFor (command);
}

int EmulatedCastel::getByte (uint8_t command, int index, int position) const
{
    const juce::ScopedLock sl (stateLock);
    const auto& blocks = blocksFor (command);
    auto it = blocks.find ({ command, index });
    return it != blocks.end() && juce::isPositiveAndBelow (position, (int) it->second.size()) ? it->second[(size_t) position] : -1;
}

void EmulatedCastel::setByte (uint8_t command, int index, int position, int value)
{
    const juce::ScopedLock sl (stateLock);
    auto& blocks = blocksFor (command);
    auto it = blocks.find ({ command, index });
    // Position 0 is left alone because it repeats the index the block is stored under. Writing
    // position 3 of the global block switches the preset for later calls.
    if (it != blocks.end() && position > 0 && position < (int) it->second.size())
        it->second[(size_t) position] = (uint8_t) (value & 0x7f);
}

void EmulatedCastel::setMessageFault (int messageIndex, MessageFault fault)
{
    const juce::ScopedLock sl (stateLock);
    messageFaults[messageIndex] = fault;
}

std::vector<juce::MidiMessage> EmulatedCastel::getFirmwareMessages() const
{
    const juce::ScopedLock sl (stateLock);
    return firmware;
}

//==============================================================================
void EmulatedCastel::reply (uint8_t command, const std::vector<uint8_t>& payload)
{
    auto body = headerBytes;
    body.push_back (command);
    body.insert (body.end(), payload.begin(), payload.end());
    sendSysEx (body);
}

void EmulatedCastel::handleMessage (const juce::MidiMessage& message)
{
    const auto body = sysExBody (message);
    // At least eight bytes, so that body[7] exists and the subtraction for restSize cannot wrap
    // around.
    if (body.size() < headerBytes.size() + 1 || ! std::equal (headerBytes.begin(), headerBytes.begin() + comparedHeader, body.begin()))
        return;

    const uint8_t command = body[headerBytes.size()];
    const uint8_t* rest = body.data() + headerBytes.size() + 1;
    const size_t restSize = body.size() - headerBytes.size() - 1;

    // Answered before the mode is checked, so it works in both modes. Version 0x010203 goes out as
    // 00 01 02 03, each part masked to seven bits.
    if (command == 0x08)
    {
        const int v = firmwareVersion.load();
        reply (0x09, { 0x00, (uint8_t) ((v >> 16) & 0x7f), (uint8_t) ((v >> 8) & 0x7f), (uint8_t) (v & 0x7f) });
        return;
    }

    if (isInBootloader())
    {
        takeFirmwareMessage (message, command);
        return;
    }

    if (command == 0x03)
    {
        if (restSize == 1 && rest[0] == 0x30)
            enterBootloader();
        return;
    }

    if (command == 0x44)
    {
        handleFactoryReset (rest, restSize);
        return;
    }

    handleBlock (command, rest, restSize);
}

void EmulatedCastel::handleBlock (uint8_t command, const uint8_t* rest, size_t restSize)
{
    const auto* shape = shapeOf (command);
    // Past this test the key is known to be in the map, so operator[] below finds a block and adds
    // none.
    if (shape == nullptr || restSize < 1 || rest[0] >= shape->count)
        return;

    std::vector<uint8_t> answer;
    {
        const juce::ScopedLock sl (stateLock);
        auto& block = blocksFor (command)[{ command, rest[0] }];

        if (restSize == 1)
        {
            const int partial = partialReplyBytes.load();
            // The index byte is counted on top: 0 sends the index alone, 5 sends six bytes, and a
            // number beyond the block sends it whole.
            const size_t n = partial < 0 ? block.size() : juce::jmin (block.size(), (size_t) partial + 1);
            answer.assign (block.begin(), block.begin() + (long) n);
        }
        else
        {
            // A set carries the whole block; anything else is not taken.
            if (restSize == shape->size)
                block.assign (rest, rest + restSize);
            return;
        }
    }
    reply (command, answer);
}

void EmulatedCastel::handleFactoryReset (const uint8_t* rest, size_t restSize)
{
    if (restSize != 1 || rest[0] < 1 || rest[0] > 11)
        return;

    // Codes count from 1: code 3 restores presets[2]. The shared map is not touched, so the
    // current preset stays chosen.
    const uint8_t code = rest[0];
    const int result = resetResult.load();
    {
        const juce::ScopedLock sl (stateLock);
        // A failure result leaves the blocks and the counter as they are but is still reported.
        if (result == 0)
        {
            for (int p = 0; p < 10; ++p)
                if (code == 11 || code == p + 1)
                    presets[(size_t) p] = factoryBlocks();
            ++factoryResets;
        }
    }
    reply (0x44, { code, (uint8_t) (result & 0x7f) });
}

void EmulatedCastel::takeFirmwareMessage (const juce::MidiMessage& message, uint8_t command)
{
    MessageFault fault = MessageFault::none;
    int index = 0;
    {
        const juce::ScopedLock sl (stateLock);
        if (auto it = messageFaults.find (firmwareIndex); it != messageFaults.end())
            fault = it->second;
        // The index moves on for refused and unanswered messages too, so a message sent again gets
        // the next index and misses the fault set for its first copy.
        index = firmwareIndex++;
        if (fault == MessageFault::none)
            firmware.push_back (message);
    }

    if (fault == MessageFault::noAnswer)
        return;
    const auto answer = [this, command, fault] { reply (command, { (uint8_t) (fault == MessageFault::refuse ? 0x01 : 0x00) }); };
    // A refused last message gets its plain answer and does not go through answerUpdateEnd().
    if (fault == MessageFault::none && isLastUpdateMessage (index))
        answerUpdateEnd (answer, {});
    else
        answer();
}

} // namespace Lumenstation
