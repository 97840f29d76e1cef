/*
 * Emulates a sequencer on top of the versioned base device: it adds knob tables, channel presets
 * and step sequences, and lets the base handle what it does not consume. handleFamilyMessage is
 * the entry point; it returns true when a message is dealt with, and passes on everything in
 * bootloader mode. Requests and edits share a command and differ by size. The tables and the
 * sequences are guarded by tablesLock, which is released before a reply goes out.
 */
#include "EmulatedSequencer.h"
#include "../EmulatedSevenBit.h"
#include "../EmulatedDevices.h"

#include <cstring>

namespace Lumenstation
{

namespace
{
    // The command byte sits at index 7 of the body, right after this prefix.
    constexpr size_t prefixSize = 7;

    /** The application's family with its bootloader's block rules: the firmware blocks are only
        taken in bootloader mode, so the application's messages are unchanged. The request
        re-enumerates the device. */
    EmulatedFamily withBootloader (EmulatedFamily application, const EmulatedFamily& bootloader)
    {
        // One merged family serves both modes, so the application's header and bit order must also
        // hold for the bootloader.
        jassert (application.headerBytes == bootloader.headerBytes && application.bitOrder == bootloader.bitOrder);
        application.blockSize = bootloader.blockSize;
        application.exactBlocks = bootloader.exactBlocks;
        application.commands = bootloader.commands;
        application.bootloaderReenumerates = true;
        return application;
    }
}

// The base receives the merged family, while both firmware numbers are kept so that modeChanged
// can switch between them.
EmulatedSequencer::EmulatedSequencer (const VersionedFamily& f, const EmulatedFamily& bootloader, int numBanks,
                                      bool presetsToo, int firmware, int unit)
    : VersionedEmulatedDevice (withBootloader (f, bootloader), unit), banks (numBanks), channelPresets (presetsToo),
      applicationFirmware (firmware), bootloaderFirmware (bootloader.firmwareVersion)
{
    setVersions (1, firmware);
    setBootloaderIdentity (bootloader.portName, EmulatedDevices::makePortIdentifier (bootloader.productId, unit));
    resetToFactory();
}

void EmulatedSequencer::modeChanged()
{
    // The bootloader tells its own versions, as EmulatedBootloaderDevice does.
    setVersions (1, isInBootloader() ? bootloaderFirmware : applicationFirmware);
}

// Restores settings, knobs and presets but not the sequences; command 0x7d resets those
// separately. The settings are written before tablesLock is taken.
void EmulatedSequencer::resetToFactory()
{
    for (auto& [command, value] : getFamily().settings)
        setSetting (command, value);

    const juce::ScopedLock sl (tablesLock);
    for (int bank = 0; bank < banks; ++bank)
        for (int slot = 0; slot < numSlots; ++slot)
        {
            // Each knob has four consecutive bytes. Bank 0, slot 3 starts at index 12 and gets
            // controller 23, channel 4 and range 8 to 117.
            auto* entry = &knobs[(size_t) ((bank * numSlots + slot) * 4)];
            entry[0] = (uint8_t) (20 + bank * numSlots + slot); // CC number
            entry[1] = (uint8_t) (1 + slot);                     // channel
            entry[2] = (uint8_t) (5 + slot);                     // range low
            entry[3] = (uint8_t) (120 - slot);                   // range high
        }

    for (size_t i = 0; i < presets.size(); ++i)
        presets[i] = (uint8_t) ((i * 5 + 1) & 0x7f);
}

// Returns -1 outside the table, which sendKnobReply turns into silence.
int EmulatedSequencer::getKnob (int bank, int slot, int attribute) const
{
    const juce::ScopedLock sl (tablesLock);
    if (! juce::isPositiveAndBelow (bank, banks) || ! juce::isPositiveAndBelow (slot, numSlots) || ! juce::isPositiveAndBelow (attribute, 4))
        return -1;
    return knobs[(size_t) ((bank * numSlots + slot) * 4 + attribute)];
}

void EmulatedSequencer::setKnob (int bank, int slot, int attribute, int value)
{
    const juce::ScopedLock sl (tablesLock);
    if (juce::isPositiveAndBelow (bank, banks) && juce::isPositiveAndBelow (slot, numSlots) && juce::isPositiveAndBelow (attribute, 4))
        knobs[(size_t) ((bank * numSlots + slot) * 4 + attribute)] = (uint8_t) (value & 0x7f);
}

int EmulatedSequencer::getPreset (int row, int channel) const
{
    const juce::ScopedLock sl (tablesLock);
    if (! channelPresets || ! juce::isPositiveAndBelow (row, 9) || channel < 1 || channel > 16)
        return -1;
    // Rows count from 0 but channels from 1: row 2, channel 5 is index 2 * 16 + 4 = 36.
    return presets[(size_t) (row * 16 + channel - 1)];
}

void EmulatedSequencer::setPreset (int row, int channel, int value)
{
    const juce::ScopedLock sl (tablesLock);
    if (channelPresets && juce::isPositiveAndBelow (row, 9) && channel >= 1 && channel <= 16)
        presets[(size_t) (row * 16 + channel - 1)] = (uint8_t) (value & 0x7f);
}

// The bank byte exists only with several banks; handleFamilyMessage reads addresses by the same
// rule.
std::vector<uint8_t> EmulatedSequencer::knobAddress (int bank, int slot) const
{
    if (banks > 1)
        return { (uint8_t) bank, (uint8_t) slot };
    return { (uint8_t) slot };
}

void EmulatedSequencer::sendKnobReply (int command, int bank, int slot)
{
    // Commands 0x59 to 0x5c map to attributes 0 to 3, so 0x5a asks for the channel.
    const int value = getKnob (bank, slot, command - 0x59);
    if (value < 0)
        return;
    auto payload = knobAddress (bank, slot);
    payload.push_back ((uint8_t) value);
    sendReply ((uint8_t) command, payload);
}

// Returns a copy taken under the lock, because the model does no locking itself.
EmulatedSequenceModel EmulatedSequencer::getSequences() const
{
    const juce::ScopedLock sl (tablesLock);
    return sequences;
}

void EmulatedSequencer::setSequences (const EmulatedSequenceModel& model)
{
    const juce::ScopedLock sl (tablesLock);
    sequences = model;
}

// Returns true for each command it knows, even when the size is wrong or the model refuses the
// edit, so the base does not see it. The model's results are not reported back.
bool EmulatedSequencer::handleSequenceMessage (uint8_t command, const uint8_t* rest, size_t restSize)
{
    // The fixed sizes of the sequence messages; anything else is dropped as the device would.
    auto sizeIs = [restSize] (size_t wanted) { return restSize == wanted; };
    std::vector<uint8_t> answer;
    {
        const juce::ScopedLock sl (tablesLock);
        switch (command)
        {
            case 0x58: if (sizeIs (3)) sequences.setRatchet (rest[0], rest[1], rest[2]); return true;
            case 0x68: if (sizeIs (3)) sequences.addNote (rest[0], rest[1], rest[2]); return true;
            case 0x69: if (sizeIs (4)) sequences.setVelocity (rest[0], rest[1], rest[2], rest[3]); return true;
            case 0x6a: if (sizeIs (3)) sequences.removeNote (rest[0], rest[1], rest[2]); return true;
            case 0x6e: if (sizeIs (4)) sequences.setState (rest[0], rest[1], rest[2], rest[3]); return true;
            case 0x6b: if (sizeIs (2)) sequences.setLength (rest[0], rest[1]); return true;
            case 0x6c: if (sizeIs (2)) sequences.setSwing (rest[0], rest[1]); return true;
            case 0x6d: if (sizeIs (2)) sequences.setGate (rest[0], rest[1]); return true;
            case 0x73: if (sizeIs (1)) sequences.clear (rest[0]); return true;

            case 0x6f:
                // Four bytes set, one byte asks. Both directions use the order sequence, length,
                // gate, swing.
                if (sizeIs (4))
                {
                    sequences.setLength (rest[0], rest[1]);
                    sequences.setGate (rest[0], rest[2]);
                    sequences.setSwing (rest[0], rest[3]);
                }
                else if (auto* s = sizeIs (1) ? sequences.get (rest[0]) : nullptr)
                {
                    answer = { rest[0], s->length, s->gate, s->swing };
                }
                break;

            case 0x71:
                // Two bytes ask for a step; the answer has 27 bytes, the address and 25 of step
                // data.
                if (sizeIs (2) && sequences.get (rest[0]) != nullptr && rest[1] < EmulatedSequenceModel::maxLength)
                {
                    answer = { rest[0], rest[1] };
                    auto step = sequences.stepBytes (rest[0], rest[1]);
                    answer.insert (answer.end(), step.begin(), step.end());
                }
                else if (restSize > 2)
                {
                    // The model ignores the message if fewer than 25 bytes follow the address.
                    sequences.setStepBytes (rest[0], rest[1], rest + 2, restSize - 2);
                }
                break;

            default:
                return false;
        }
    }

    // Filled only by a valid get, so edits and bad requests end without a reply.
    if (! answer.empty())
        sendReply (command, answer);
    return true;
}

void EmulatedSequencer::sendTempo (float beatsPerMinute)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &beatsPerMinute, sizeof (bits));
    // The float's bits go out low byte first after a leading 4: 120.0 is 0x42F00000, so 4, 0x00,
    // 0x00, 0xF0, 0x42 are packed.
    sendReply (0x70, EmulatedSevenBit::pack ({ 4, (uint8_t) (bits & 0xff), (uint8_t) ((bits >> 8) & 0xff),
                                               (uint8_t) ((bits >> 16) & 0xff), (uint8_t) (bits >> 24) }));
}

bool EmulatedSequencer::handleFamilyMessage (const std::vector<uint8_t>& body)
{
    if (body.size() <= prefixSize || isInBootloader())
        return false;

    const uint8_t command = body[prefixSize];
    const uint8_t* rest = body.data() + prefixSize + 1;
    const size_t restSize = body.size() - prefixSize - 1;

    // The product information is the base's; once told, the device reports its tempo.
    if (command == 0x00)
    {
        // The tempo is read when the task runs, not now. Returning false lets the base answer the
        // request itself.
        schedule (50, [this] { sendTempo (tempo); });
        return false;
    }

    if (command >= 0x59 && command <= 0x5c)
    {
        const size_t address = banks > 1 ? 2 : 1;
        // With one bank, one byte is a get and two are a set; with several banks it is two and
        // three.
        if (restSize != address && restSize != address + 1)
            return true;

        // The slot is the last address byte in both forms.
        const int bank = banks > 1 ? rest[0] : 0, slot = rest[address - 1];
        if (restSize == address + 1)
            setKnob (bank, slot, command - 0x59, rest[address]);
        else
            sendKnobReply (command, bank, slot);
        return true;
    }

    if (command == 0x5e && channelPresets)
    {
        if (restSize != 3 && restSize != 4)
            return true;

        // A first byte of 0 selects row 0 whatever the second byte says; otherwise the second byte
        // is the row.
        const int row = rest[0] == 0 ? 0 : rest[1], channel = rest[2];
        if (restSize == 4)
        {
            setPreset (row, channel, rest[3]);
        }
        else if (const int preset = getPreset (row, channel); preset >= 0)
        {
            // Echoes the three address bytes as received, not the row derived from them.
            sendReply (command, { rest[0], rest[1], rest[2], (uint8_t) preset });
        }
        return true;
    }

    // The USB detection's set carries a fixed 01 after the mode.
    if (command == 0x51 && restSize == 2 && hasSetting (command))
    {
        setSetting (command, rest[0]);
        return true;
    }

    if (handleSequenceMessage (command, rest, restSize))
        return true;

    if ((command == 0x76 || command == 0x7d) && restSize == 1 && rest[0] == 1)
    {
        if (command == 0x7d)
        {
            // This lock ends with its block, before resetToFactory writes the settings and takes
            // the lock itself.
            const juce::ScopedLock sl (tablesLock);
            sequences.reset();
        }
        resetToFactory();
        // Sent after the reset, so a get that follows this reply finds factory values.
        sendReply (command, { 1 });
        return true;
    }

    return false;
}

} // namespace Lumenstation
