/*
 * Plays the device side of an 8x8 pad controller. Incoming messages pass a byte check, go through
 * the base class and arrive in handleFamilyMessage(), which picks the firmware, layout or LED
 * handler by mode and command. Each handler changes the recorded state under one lock and replies
 * after releasing it; the getters return copies of that state. A layout or firmware transfer has
 * to begin with its start message: without it, layout messages leave no trace and firmware blocks
 * are refused.
 */
#include "EmulatedBrisel.h"
#include "../EmulatedDevices.h"
#include "../EmulatedSevenBit.h"

namespace Lumenstation
{

namespace
{
    constexpr size_t headerSize = 7;
    constexpr size_t maxFirmwareBlock = 448;
}

const EmulatedFamily& EmulatedBrisel::family()
{
    // Built once, on the first call, and shared by the units. The constructor hands it to the base
    // class before any member of this class exists, which works because the function is static.
    static const EmulatedFamily f = []
    {
        EmulatedFamily e;
        e.name = "Brisel";
        e.headerBytes = { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x7f };
        e.bitOrder = SevenBitOrder::lowFirst;
        e.blockSize = maxFirmwareBlock;
        e.portName = "Brisel";
        e.productId = "12E0";
        e.firmwareVersion = 0x010203;
        e.bootloaderReenumerates = true;
        return e;
    }();
    return f;
}

EmulatedBrisel::EmulatedBrisel (int unit) : FamilyEmulatedDevice (family(), unit)
{
    setBootloaderIdentity ("BriselBoot", EmulatedDevices::makePortIdentifier ("12E1", unit));
}

//==============================================================================
EmulatedBrisel::StoredLayout EmulatedBrisel::getLayout (int slot) const
{
    const juce::ScopedLock sl (lock);
    return layouts[(size_t) juce::jlimit (0, 1, slot)];
}

EmulatedBrisel::LedState EmulatedBrisel::getLed (int led) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (led, 128) ? leds[(size_t) led] : LedState {};
}

bool EmulatedBrisel::isInProgramMode() const { const juce::ScopedLock sl (lock); return programMode; }
int EmulatedBrisel::getBrightness() const    { const juce::ScopedLock sl (lock); return brightness; }

void EmulatedBrisel::pressKey (int key, int velocity)
{
    velocity = juce::jlimit (0, 127, velocity);
    // Keys 1 to 8 leave as controllers 104 to 111, and a release is the same controller with value
    // 0.
    if (key >= 1 && key <= 8)
    {
        send (juce::MidiMessage::controllerEvent (1, 103 + key, velocity));
        return;
    }

    // Key 10 r + u is the pad of note 10 (9 - r) + u.
    const int r = key / 10, u = key % 10;
    // Key 11 gives r = 1, u = 1 and note 81; key 89 gives note 19. Key 9 (r = 0), key 20 (u = 0)
    // and key 90 (r = 9) have no pad and send nothing.
    if (r < 1 || r > 8 || u < 1 || u > 9)
        return;

    const int note = 10 * (9 - r) + u;
    send (velocity > 0 ? juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity)
                       : juce::MidiMessage::noteOff (1, note));
}

void EmulatedBrisel::setFirmwareBlockFault (int blockIndex, BlockFault fault)
{
    const juce::ScopedLock sl (lock);
    blockFaults[blockIndex] = fault;
}

std::vector<uint8_t> EmulatedBrisel::getImage() const { const juce::ScopedLock sl (lock); return image; }
std::vector<int> EmulatedBrisel::getBlockSizes() const { const juce::ScopedLock sl (lock); return blockSizes; }
bool EmulatedBrisel::isImageComplete() const          { const juce::ScopedLock sl (lock); return imageComplete; }

//==============================================================================
void EmulatedBrisel::handleMessage (const juce::MidiMessage& message)
{
    const auto body = sysExBody (message);
    for (auto b : body)
    {
        if (b >= 0x80)
        {
            ++badFrames;   // a broken frame: the device cannot read it
            return;
        }
    }

    FamilyEmulatedDevice::handleMessage (message);
}

bool EmulatedBrisel::handleFamilyMessage (const std::vector<uint8_t>& body)
{
    // The body must hold at least the header and the command, eight bytes; n is 0 when nothing
    // follows.
    const uint8_t command = body[headerSize];
    const uint8_t* p = body.data() + headerSize + 1;
    const size_t n = body.size() - headerSize - 1;

    if (command == 0x00)
        return false;   // product info: the shared answer

    // In bootloader mode the layout and LED commands are swallowed without a reply; returning true
    // keeps them from the shared handling.
    if (isInBootloader())
    {
        if (command >= 0x01 && command <= 0x03)
            handleFirmwareBlock (command, p, n);
        return true;
    }

    if (command == 0x77)
        return n != 0;   // the shared handling re-enumerates as the bootloader

    if (command >= 0x11 && command <= 0x1d)
        handleLayoutMessage (command, p, n);
    else
        handleLedMessage (command, p, n);
    return true;
}

void EmulatedBrisel::handleLayoutMessage (uint8_t command, const uint8_t* p, size_t n)
{
    {
        const juce::ScopedLock sl (lock);
        auto slotOf = [&] { return n >= 1 && p[0] <= 1 ? (int) p[0] : -1; };
        const int slot = slotOf();

        // The start wipes what the slot held and then runs into the block below as well, so it
        // counts as message 1 of the new transfer.
        if (command == 0x17 && n == 1 && slot >= 0)
        {
            currentSlot = slot;
            layouts[(size_t) slot] = StoredLayout {};
            layouts[(size_t) slot].started = true;
        }

        // Only the slot named by the last start is written. Messages for the other slot, or after
        // the end, leave no trace here yet still get the reply at the bottom.
        if (slot >= 0 && slot == currentSlot)
        {
            auto& layout = layouts[(size_t) slot];
            ++layout.messages;
            const bool padMessage = command == 0x11 || command == 0x12 || command == 0x13 || command == 0x16;
            // A pad index of 64 or more gives nullptr; the message then counts for the layout but
            // for no pad.
            auto* pad = padMessage && n >= 2 && p[1] < 64 ? &layout.pads[p[1]] : nullptr;
            if (pad != nullptr)
                ++pad->messages;

            if (command == 0x1a && n == 11)
            {
                layout.headerBytes.assign (p + 1, p + n);
                layout.flags = p[9];
            }
            else if (command == 0x16 && n == 5 && pad != nullptr)
            {
                pad->onColour = { p[2], p[3], p[4] };
            }
            else if (command == 0x12 && n == 5 && pad != nullptr)
            {
                pad->colour = { p[2], p[3], p[4] };
            }
            else if (command == 0x11 && n == 5 && pad != nullptr)
            {
                pad->hasNote = true;
                pad->note = p[2];
                pad->octave = p[3];
                pad->colourIndex = p[4];
            }
            else if (command == 0x13 && n == 6 && pad != nullptr)
            {
                // The last of 0x11 and 0x13 decides the pad's kind; the fields of the other kind
                // keep their old values.
                pad->hasNote = false;
                pad->function = p[2];
                pad->channel = p[3];
                pad->value1 = p[4];
                pad->value2 = p[5];
            }
            else if (command == 0x1d && n == 1)
            {
                layout.complete = layout.started;
                currentSlot = -1;
            }
        }
    }

    // Sent outside the lock and for every command routed here, even one that was not stored.
    if (layoutReplies == LayoutReplies::reply)
        sendReply (command, {});
}

void EmulatedBrisel::handleLedMessage (uint8_t command, const uint8_t* p, size_t n)
{
    // -1 means no answer. The status is fetched under the lock and sent after it, so a negative
    // saveStatus leaves a save unanswered.
    int answer = -1;
    {
        const juce::ScopedLock sl (lock);
        switch (command)
        {
            case 0x66: if (n == 1) programMode = p[0] == 1; break;
            case 0x72: if (n == 1) brightness = p[0]; break;
            case 0x6c:
                if (n == 1)
                    for (auto& led : leds)
                        led = p[0] == 0 ? LedState {} : LedState { 2, p[0], 0, 0 };
                break;
            case 0x68:
                if (n == 2 && p[0] < 128)
                    leds[p[0]] = {};
                break;
            case 0x70:
                // Records: type, LED, a; b for type 1; b and c for type 3.
                for (size_t i = 0; i + 3 <= n;)
                {
                    const int type = p[i];
                    // The type fixes the record's length and so where the next one starts: 3 5 10
                    // 20 30 1 6 7 8 splits into five bytes for LED 5 and four for LED 6.
                    const size_t size = type == 3 ? 5 : type == 1 ? 4 : 3;
                    if (i + size > n)
                        break;
                    if (p[i + 1] < 128)
                        leds[p[i + 1]] = { type, p[i + 2], size > 3 ? p[i + 3] : 0, size > 4 ? p[i + 4] : 0 };
                    i += size;
                }
                break;
            case 0x73:
                if (n == 1)
                    answer = saveStatus;
                break;
            default: break;
        }
    }

    if (answer >= 0)
        sendReply (0x73, { (uint8_t) (answer & 0x7f) });
}

void EmulatedBrisel::handleFirmwareBlock (uint8_t command, const uint8_t* p, size_t n)
{
    const auto data = EmulatedSevenBit::unpack (p, n, SevenBitOrder::lowFirst);
    BlockFault fault = BlockFault::none;
    bool finished = false;

    {
        const juce::ScopedLock sl (lock);
        if (command == 0x01)
        {
            image.clear();
            blockSizes.clear();
            transferOpen = true;
            imageComplete = false;
        }

        // The index is the number of blocks taken so far. It is read after a start has cleared the
        // list, so a start block has index 0.
        if (auto it = blockFaults.find ((int) blockSizes.size()); it != blockFaults.end())
            fault = it->second;

        // Blocks outside a transfer, or larger than a block, are refused.
        if (! transferOpen || data.size() > maxFirmwareBlock)
            fault = BlockFault::refuse;

        if (fault == BlockFault::refuse)
        {
            // A refusal ends the transfer: the blocks after it are refused too, until a new start
            // block. The bytes taken so far stay in image.
            transferOpen = false;
        }
        else
        {
            // noAnswer and noStatusByte come through here as well: the block is stored, and only
            // the answer differs.
            blockSizes.push_back ((int) data.size());
            image.insert (image.end(), data.begin(), data.end());
            if (command == 0x03)
            {
                imageComplete = true;
                transferOpen = false;
                finished = true;
            }
        }
    }

    const auto answer = [this, command, fault]
    {
        switch (fault)
        {
            case BlockFault::none:         sendReply (command, { 1 }); break;
            case BlockFault::refuse:       sendReply (command, { 0 }); break;
            case BlockFault::noStatusByte: sendReply (command, {}); break;
            case BlockFault::noAnswer:     break;
        }
    };

    // The new firmware starts once the answer is out.
    if (finished)
        answerUpdateEnd (answer, [this] { schedule (50, [this] { leaveBootloader(); }); });
    else
        answer();
}

} // namespace Lumenstation
