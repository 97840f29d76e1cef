/*
 * Plays the device's side of a SysEx protocol: a message with the right header goes to the
 * application or the bootloader handler, depending on the mode. In application mode, gets and sets
 * work on a map keyed by code, element and flag, while preset commands walk lists of records with
 * shared cursors. In bootloader mode, a size message opens a transfer and blocks append to the
 * image. One lock covers the maps, lists and transfer state, versions and single-value fault
 * switches are atomics, and handlers release the lock before they answer.
 */
#include "EmulatedQuenta.h"
#include "../EmulatedDevices.h"
#include "../EmulatedSevenBit.h"

namespace Lumenstation
{

namespace
{
    // Stands for an address part that does not apply. It equals the default arguments of
    // getParameter, so a global sits at { code, 255, 255 }.
    constexpr uint8_t none = 255;
    const std::vector<uint8_t> quentaHeader { 0x00, 0x20, 0x32, 0x7f, 0x64 };

    // The device's global settings and their factory values.
    const std::pair<uint8_t, int> globalFactory[] {
        { 0x1b, 0 }, { 0x1c, 0 }, { 0x1e, 0 }, { 0x1d, 0 }, { 0x1f, 0 }, { 0x40, 15 }, { 0x30, 4 }, { 0x17, 0 },
        { 0x18, 3 }, { 0x20, 0 }, { 0x21, 0 }, { 0x23, 0 }, { 0x24, 0 }, { 0x25, 0 }, { 0x26, 0 }, { 0x27, 10 },
        { 0x28, 0 },
    };

    // Per track: mode, port, channel; controllers 0x2C / 0x2D with a number (flag 1) and a value (flag 0).
    const std::pair<uint8_t, int> trackFactory[] { { 0x29, 0 }, { 0x2a, 4 }, { 0x2b, 0 } };

    // Per control element (50 of them): type, channel, param, val1, val2, mode, option, display.
    const std::pair<uint8_t, int> elementFactory[] {
        { 0x31, 0 }, { 0x32, 0 }, { 0x33, 0 }, { 0x34, 0 }, { 0x35, 127 }, { 0x36, 0 }, { 0x37, 1 }, { 0x38, 0 },
    };

    // The kind bytes double as the commands that select a preset list, so handleApplication stores
    // the command itself as the kind.
    constexpr uint8_t trellonKind = 0x0b, controllerKind = 0x0c;
    constexpr int trellonPresets = 1536, controllerPresets = 512, globalRecords = 2;
    constexpr uint8_t guard[] { 0x46, 0x52, 0x53 };

    // Builds a 16-byte record. The slot is split into two 7-bit parts: 300 gives 2 and 44,
    // followed by 300 % 16 = 12.
    std::vector<uint8_t> factoryPreset (int unit, int slot)
    {
        // d1 (the acknowledgement byte of an import) is 0 in stored data; d4 is the check byte.
        std::vector<uint8_t> d { 0x00, (uint8_t) ((slot >> 7) & 0x7f), (uint8_t) (slot & 0x7f), (uint8_t) (slot % 16) };
        // The mask keeps each byte within seven bits. Unit 1, slot 2 starts at 31 + 14 = 45 and
        // counts up to 56.
        for (int i = 0; i < 12; ++i)
            d.push_back ((uint8_t) ((unit * 31 + slot * 7 + i) & 0x7f));
        return d;
    }
}

EmulatedQuenta::EmulatedQuenta (int unit)
    : EmulatedDevice (portName, EmulatedDevices::makePortIdentifier (applicationId, unit))
{
    setBootloaderIdentity (portName, EmulatedDevices::makePortIdentifier (bootloaderId, unit));
    resetMemory();

    std::vector<std::vector<uint8_t>> trellon, controller, global;
    for (int i = 0; i < trellonPresets; ++i)    trellon.push_back (factoryPreset (unit, i));
    // The offsets keep the lists apart: 100 * 31 masked to seven bits is 28 and 200 * 31 is 56, so
    // equal slots hold different contents.
    for (int i = 0; i < controllerPresets; ++i) controller.push_back (factoryPreset (unit + 100, i));
    for (int i = 0; i < globalRecords; ++i)     global.push_back (factoryPreset (unit + 200, i));
    presets[trellonKind] = std::move (trellon);
    presets[controllerKind] = std::move (controller);
    presets[0] = std::move (global);   // the Trellon global data
}

// Rebuilds 445 addresses: 17 globals, 4 tracks with 3 plain and 4 controller entries, and 50
// elements with 8 each. Presets, versions and fault switches stay as they are. The lock is held
// throughout so that no reader sees the map half filled.
void EmulatedQuenta::resetMemory()
{
    const juce::ScopedLock sl (lock);
    // Clearing first drops addresses that a set has added beyond the factory ones.
    memory.clear();
    for (auto& [code, value] : globalFactory)
        memory[{ code, none, none }] = value;
    for (uint8_t t = 0; t < 4; ++t)
    {
        for (auto& [code, value] : trackFactory)
            memory[{ code, t, none }] = value;
        for (uint8_t code : { (uint8_t) 0x2c, (uint8_t) 0x2d })
        {
            memory[{ code, t, 1 }] = 124;
            memory[{ code, t, 0 }] = 0;
        }
    }
    for (uint8_t e = 0; e < 50; ++e)
        for (auto& [code, value] : elementFactory)
            memory[{ code, e, none }] = value;
}

// The gap between the ranges matters: 0x30 is a global, so its messages carry no index byte.
bool EmulatedQuenta::isElementCode (uint8_t code) { return (code >= 0x29 && code <= 0x2d) || (code >= 0x31 && code <= 0x38); }
// Values of these codes travel as 16 bits in three packed bytes, those of other codes as a single
// byte.
bool EmulatedQuenta::isWideCode (uint8_t code)    { return code == 0x33 || code == 0x34 || code == 0x35 || code == 0x37; }
bool EmulatedQuenta::isFlagCode (uint8_t code)    { return code == 0x2c || code == 0x2d; }

// Returns -1 for an address the memory lacks. handleGet takes that as its cue to stay silent, so a
// stored value must not be negative.
int EmulatedQuenta::getParameter (uint8_t code, uint8_t element, uint8_t flag) const
{
    const juce::ScopedLock sl (lock);
    auto it = memory.find ({ code, element, flag });
    return it != memory.end() ? it->second : -1;
}

// Stores without a range check: an address outside the factory set is created and answers later
// gets.
void EmulatedQuenta::setParameter (uint8_t code, uint8_t element, uint8_t flag, int value)
{
    const juce::ScopedLock sl (lock);
    memory[{ code, element, flag }] = value;
}

std::map<EmulatedQuenta::Address, int> EmulatedQuenta::getParameterMemory() const
{
    const juce::ScopedLock sl (lock);
    return memory;
}

void EmulatedQuenta::setVersions (int product, int firmware)
{
    productVersion = product;
    firmwareVersion = firmware;
}

std::vector<std::vector<uint8_t>> EmulatedQuenta::getPresets (uint8_t kind) const
{
    const juce::ScopedLock sl (lock);
    auto it = presets.find (kind);
    return it != presets.end() ? it->second : std::vector<std::vector<uint8_t>>();
}

// Replaces the whole list but leaves both cursors where they are; command 0x0b or 0x0c rewinds
// them.
void EmulatedQuenta::setPresets (uint8_t kind, std::vector<std::vector<uint8_t>> p)
{
    const juce::ScopedLock sl (lock);
    presets[kind] = std::move (p);
}

// The transfer results outlast the bootloader session until the next valid size message, while the
// reset count only grows.
std::vector<uint8_t> EmulatedQuenta::getFirmwareImage() const { const juce::ScopedLock sl (lock); return image; }
int EmulatedQuenta::getAnnouncedSize() const                  { const juce::ScopedLock sl (lock); return announcedSize; }
int EmulatedQuenta::getNumBlocksReceived() const              { const juce::ScopedLock sl (lock); return blocksTaken; }
bool EmulatedQuenta::isFirmwareComplete() const               { const juce::ScopedLock sl (lock); return complete; }
int EmulatedQuenta::getNumFactoryResets() const               { const juce::ScopedLock sl (lock); return factoryResets; }

void EmulatedQuenta::answer (uint8_t command, std::vector<uint8_t> data)
{
    auto body = quentaHeader;
    body.push_back (command);
    body.insert (body.end(), data.begin(), data.end());
    sendSysEx (body);
}

//==============================================================================
void EmulatedQuenta::handleMessage (const juce::MidiMessage& message)
{
    const auto body = sysExBody (message);
    // The device reads only its own messages: header, command.
    if (body.size() < quentaHeader.size() + 1 || ! std::equal (quentaHeader.begin(), quentaHeader.end(), body.begin()))
        return;

    const uint8_t command = body[quentaHeader.size()];
    // With no data this points one past the end, so the handlers must check the size before they
    // read.
    const uint8_t* data = body.data() + quentaHeader.size() + 1;
    const size_t size = body.size() - quentaHeader.size() - 1;

    // The mode decides what a command means: 0x05 opens a firmware transfer in the bootloader and
    // is ignored by the application.
    if (isInBootloader())
        handleBootloader (command, data, size);
    else
        handleApplication (command, data, size);
}

void EmulatedQuenta::handleApplication (uint8_t command, const uint8_t* data, size_t size)
{
    const auto versions = [this]
    {
        // Each version becomes three 7-bit parts: firmware 0x010203 goes out as 1, 2, 3.
        const int p = productVersion, f = firmwareVersion;
        return std::vector<uint8_t> { (uint8_t) ((p >> 16) & 0x7f), (uint8_t) ((p >> 8) & 0x7f), (uint8_t) (p & 0x7f),
                                      (uint8_t) ((f >> 16) & 0x7f), (uint8_t) ((f >> 8) & 0x7f), (uint8_t) (f & 0x7f) };
    };

    switch (command)
    {
        case 0x00: if (size == 0) answer (0x00, versions()); return;
        case 0x74: answer (0x74, { (uint8_t) (forcedMode >= 0 ? forcedMode.load() : 0) }); return;
        case 0x77: enterBootloader(); return;
        case 0x04: handlePresetMessage (data, size); return;
        // Does not touch lastPresetKind, so a later 0x07 to 0x09 still refers to the selected
        // list.
        case 0x06: exportPresets (0, false); return;
        case 0x07: case 0x08: exportPresets (lastPresetKind, false); return;
        case 0x09: exportPresets (lastPresetKind, true); return;
        case 0x0b: case 0x0c:
        {
            const juce::ScopedLock sl (lock);
            lastPresetKind = command;
            // Selecting a list rewinds both cursors, so the next export and the next import start
            // at record 0.
            exportCursor = importCursor = 0;
            return;
        }
        case 0x7a:
        {
            // Three guard bytes and the closing 00, or nothing happens.
            if (size != 4 || ! std::equal (std::begin (guard), std::end (guard), data) || data[3] != 0)
                return;
            {
                const juce::ScopedLock sl (lock);
                ++factoryResets;
            }
            // The reset takes effect and is counted at once; the delay only holds back the answer.
            resetMemory();
            // Read once, so that the test and the schedule call see the same delay.
            const int delay = resetDelayMs;
            if (delay >= 0)
                schedule (delay, [this] { answer (0x7a, { 0x00 }); });
            return;
        }
        default: break;
    }

    if (command >= 0x17 && command <= 0x40)
    {
        // Size alone tells a get from a set. An element get has an index and one more byte, while
        // an element set needs at least three; a global get is empty.
        const bool isGet = isElementCode (command) ? size == 2 : size == 0;
        if (isGet)
            handleGet (command, data, size);
        else
            handleSet (command, data, size);
    }
}

void EmulatedQuenta::handleGet (uint8_t code, const uint8_t* data, size_t size)
{
    {
        const juce::ScopedLock sl (lock);
        if (unanswered.count (code) != 0)
            return;
    }

    const uint8_t element = isElementCode (code) && size > 0 ? data[0] : none;
    auto valueBytes = [this, code] (int value)
    {
        // High byte first: 300 is packed from 1 and 44, which handleSet turns back into 300.
        if (isWideCode (code))
            return EmulatedSevenBit::pack ({ (uint8_t) (value >> 8), (uint8_t) (value & 0xff) });
        return std::vector<uint8_t> { (uint8_t) (value & 0x7f) };
    };

    if (isFlagCode (code))
    {
        // A controller: its value, then its number.
        for (uint8_t flag : { (uint8_t) 0, (uint8_t) 1 })
        {
            // One get yields two messages; a flag without an entry is skipped.
            const int v = getParameter (code, element, flag);
            if (v >= 0)
                answer (code, { element, flag, (uint8_t) (v & 0x7f) });
        }
        return;
    }

    const int v = getParameter (code, element, none);
    if (v < 0)
        return;

    std::vector<uint8_t> reply;
    // An element's answer leads with its index, a global's is the value alone.
    if (element != none)
        reply.push_back (element);
    const auto bytes = valueBytes (v);
    reply.insert (reply.end(), bytes.begin(), bytes.end());
    answer (code, reply);
}

// Sizes must match exactly or the set is dropped: one byte for a global, three for a plain element
// value, four for a controller, five for a wide value. No set is answered.
void EmulatedQuenta::handleSet (uint8_t code, const uint8_t* data, size_t size)
{
    if (! isElementCode (code))
    {
        if (size == 1)
            setParameter (code, none, none, data[0]);
        return;
    }

    // index [flag] value-or-packed-pair 00
    size_t pos = 0;
    // Also covers the reads below, since a controller code takes both data[0] and data[1].
    if (size < 3)
        return;
    const uint8_t element = data[pos++];
    uint8_t flag = none;
    if (isFlagCode (code))
        flag = data[pos++];

    if (isWideCode (code))
    {
        if (size != pos + 4)
            return;
        const auto bytes = EmulatedSevenBit::unpack (data + pos, 3);
        if (bytes.size() == 2)
            setParameter (code, element, flag, bytes[0] * 256 + bytes[1]);
        return;
    }

    if (size != pos + 2)
        return;
    setParameter (code, element, flag, data[pos]);
}

// Sends one record per call and wraps at the end: with the two records of kind 0, cursor 3 gives
// record 1. All kinds share the cursor. An empty list sends nothing and leaves the cursor alone.
void EmulatedQuenta::exportPresets (uint8_t kind, bool)
{
    std::vector<uint8_t> record;
    // Kind 0 is just a key into the preset map; its records go out under the Trellon kind byte.
    uint8_t answerKind = kind == 0 ? trellonKind : kind;
    {
        const juce::ScopedLock sl (lock);
        auto& list = presets[kind];
        if (list.empty())
            return;
        record = list[(size_t) (exportCursor % (int) list.size())];
        ++exportCursor;
    }

    record.insert (record.begin(), answerKind);
    answer (0x04, record);
}

void EmulatedQuenta::handlePresetMessage (const uint8_t* data, size_t size)
{
    // An imported record: kind, then the preset data as an export gave it.
    if (size < 5 || (data[0] != trellonKind && data[0] != controllerKind))
        return;

    const uint8_t kind = data[0];
    // A refused record is not stored and does not move the cursor, so the next accepted one takes
    // its place.
    if (refuseImports)
    {
        answer (0x04, { kind, 0x02, 0x00, 0x00, 0x00 });
        return;
    }

    {
        const juce::ScopedLock sl (lock);
        auto& list = presets[kind];
        std::vector<uint8_t> record (data + 1, data + size);
        // Overwrites from the cursor on, then grows the list: with 512 records, cursor 511
        // replaces the last and cursor 512 appends.
        if (importCursor < (int) list.size())
            list[(size_t) importCursor] = std::move (record);
        else
            list.push_back (std::move (record));
        ++importCursor;
    }
    answer (0x04, { kind, 0x01, 0x00, 0x00, 0x00 });
}

//==============================================================================
void EmulatedQuenta::handleBootloader (uint8_t command, const uint8_t* data, size_t size)
{
    switch (command)
    {
        case 0x00:
            if (size == 0)
                answer (0x00, { 0, 0, 1, 0, 0, 1 });
            return;

        case 0x74:
            answer (0x74, { (uint8_t) (forcedMode >= 0 ? forcedMode.load() : 1) });
            return;

        case 0x05:
        {
            const auto bytes = EmulatedSevenBit::unpack (data, size);
            if (bytes.size() != 4)
                return;
            {
                const juce::ScopedLock sl (lock);
                // High byte first: 0, 1, 2, 0 means 65536 + 512 = 66048 bytes.
                announcedSize = (int) ((uint32_t) bytes[0] << 24 | (uint32_t) bytes[1] << 16 | (uint32_t) bytes[2] << 8 | bytes[3]);
                image.clear();
                blocksTaken = 0;
                // A new size message is also what ends a refusal.
                complete = refusedTransfer = false;
            }
            answer (0x05, { 0x00 });
            return;
        }

        case 0x01: case 0x02: case 0x03:
        {
            int index = 0;
            {
                const juce::ScopedLock sl (lock);
                // The size starts at -1, so blocks before the first size message are dropped
                // silently, like those after a refusal.
                if (refusedTransfer || announcedSize < 0)
                    return;
                index = blocksTaken;
            }

            // The index counts blocks already taken, so the first is 0 and the default of -1
            // matches none.
            if (index == refusedBlock.load())
            {
                {
                    const juce::ScopedLock sl (lock);
                    refusedTransfer = true;
                }
                // A refused end block gets no answer; the other two commands answer 0.
                if (command != 0x03)
                    answer (command, { 0x00 });
                return;
            }

            const auto bytes = EmulatedSevenBit::unpack (data, size);
            {
                const juce::ScopedLock sl (lock);
                image.insert (image.end(), bytes.begin(), bytes.end());
                ++blocksTaken;
                // The end block completes the image only if the total matches: 299 bytes of an
                // announced 300 leave this false.
                if (command == 0x03)
                    complete = (int) image.size() == announcedSize;
            }

            // The block is stored by now, so the getters show it although the program hears
            // nothing.
            if (command == 0x03 && endUnanswered)
                return;
            // Unless it restarts at once, the new firmware starts once the program saw the end (0x0d).
            if (command == 0x03)
                answerUpdateEnd ([this] { answer (0x03, { 0x01 }); }, {});
            else
                answer (command, { 0x01 });
            return;
        }

        case 0x0d:
            // The program saw the end: the new firmware starts.
            leaveBootloader();
            return;

        default:
            return;
    }
}

} // namespace Lumenstation
