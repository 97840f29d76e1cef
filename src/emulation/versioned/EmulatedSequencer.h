#pragma once

#include "VersionedEmulatedDevice.h"
#include "EmulatedSequenceModel.h"
#include "../bootloader/EmulatedBootloaderDevice.h"

#include <array>

namespace Lumenstation
{

/** The emulated device of a sequencer family with the 8-byte prefix
    (F0 00 20 32 00 01 <family> 7F <command> ... F7): Halvo and Merrow.

    Besides its one-byte settings it keeps its programmable knobs (per bank,
    eight slots of CC number, channel, range low and range high; commands
    59-5C with [bank] slot for a get and [bank] slot value for a set) and, on
    the Merrow, the sound preset of each channel globally and per sequence
    (5E mode row channel [preset]; mode 0 is the global row). A get is
    answered with the stored value; a set is stored and not answered. The
    USB detection takes its set as 51 mode 01. Restore (76) and factory
    reset (7D) put the settings back to the factory values and answer with
    the command. When it has told its versions it reports its tempo on its
    own (70, a packed block: 04 and the tempo as a 32-bit float, least
    significant byte first).

    Its eight sequences (EmulatedSequenceModel) take the note messages 68 (add), 69 (velocity),
    6A (delete), 6E (state) and 58 (ratchet), each [seq] [step] [note] ..., and the properties
    6B/6C/6D [seq] [value]; none is answered. 6F [seq] asks for the sequence information and is
    answered 6F [seq] [length] [gate] [swing]; 6F with those four bytes sets them. 71 [seq] [step]
    is answered with the step (71 [seq] [step] [ratchet] [8 notes] [8 velocities] [8 states]), and
    71 with those bytes replaces the step. 73 [seq] empties a sequence; the factory reset empties
    all of them, the restore keeps them.

    The bootloader request (77) makes it drop its ports and come back as its bootloader-mode device
    (the bootloader's port name and USB id); there it answers as EmulatedBootloaderDevice does for
    its family: the same family logic runs with the bootloader's block rules and versions. */
class EmulatedSequencer : public VersionedEmulatedDevice
{
public:
    static constexpr int numSlots = 8;

    EmulatedSequencer (const VersionedFamily& family, const EmulatedFamily& bootloader, int banks, bool channelPresets,
                       int firmwareVersion, int unit);

    int getKnob (int bank, int slot, int attribute) const;
    void setKnob (int bank, int slot, int attribute, int value);
    int getPreset (int row, int channel) const;
    void setPreset (int row, int channel, int value);

    /** Sends the tempo block for this tempo now. */
    void sendTempo (float beatsPerMinute);
    /** The tempo it reports after telling its versions. */
    void setTempo (float beatsPerMinute) { tempo = beatsPerMinute; }

    /** A copy of the sequences as the device holds them. */
    EmulatedSequenceModel getSequences() const;
    /** Replaces the sequences (a test's starting state). */
    void setSequences (const EmulatedSequenceModel& model);

    /** Makes the device send a knob reply of its own (as when its knob is turned). */
    void sendKnobReply (int command, int bank, int slot);

protected:
    bool handleFamilyMessage (const std::vector<uint8_t>& body) override;
    void modeChanged() override;

private:
    void resetToFactory();
    std::vector<uint8_t> knobAddress (int bank, int slot) const;
    bool handleSequenceMessage (uint8_t command, const uint8_t* rest, size_t restSize);

    const int banks;
    const bool channelPresets;
    mutable juce::CriticalSection tablesLock;
    std::array<uint8_t, 2 * numSlots * 4> knobs {};
    std::array<uint8_t, 9 * 16> presets {};
    EmulatedSequenceModel sequences;
    std::atomic<float> tempo { 120.0f };
    const int applicationFirmware, bootloaderFirmware;
};

/** The emulated Halvo: one bank of knobs, no presets, firmware 1.4.0. */
class EmulatedHalvo : public EmulatedSequencer
{
public:
    explicit EmulatedHalvo (int unit = 1) : EmulatedSequencer (VersionedFamily::halvo(), EmulatedBootloaderDevice::halvo(), 1, false, 0x010400, unit) {}
};

/** The emulated Merrow: two banks of knobs, channel presets, firmware 1.8.1. */
class EmulatedMerrow : public EmulatedSequencer
{
public:
    explicit EmulatedMerrow (int unit = 1) : EmulatedSequencer (VersionedFamily::merrow(), EmulatedBootloaderDevice::merrow(), 2, true, 0x010801, unit) {}
};

} // namespace Lumenstation
