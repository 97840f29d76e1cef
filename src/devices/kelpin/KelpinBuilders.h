#pragma once

#include "devices/core/FamilyDescriptor.h"
#include "devices/core/sysex/SysExBuilders.h"

namespace Lumenstation
{

/** The settings commands with a builder of their own: builder name and command byte. */
#define LUMEN_KELPIN_VALUE_COMMANDS(X) \
    X (buildMIDIChannelSettingsInChannel, 0x07) X (buildMIDIChannelSettingsThru, 0x08) \
    X (buildSustainPedalMode, 0x09) X (buildSustainPedalUser, 0x0a) X (buildSustainPedalCCLow, 0x0b) \
    X (buildSustainPedalCCHigh, 0x0c) X (buildSustainPedalCCNum, 0x0d) X (buildHoldSwitchMode, 0x0e) \
    X (buildHoldSwitchFunction, 0x0f) X (buildSustainPedalFunction, 0x10) X (buildModMIDICh, 0x13) \
    X (buildModCCNum, 0x14) X (buildPitchPitch, 0x15) X (buildOutputChannel, 0x16) \
    X (buildVelocityCurve, 0x19) X (buildAfterTouchCurve, 0x1a) X (buildClockMode, 0x20) \
    X (buildTranspositionInputChannel, 0x21) X (buildTapTempoCount, 0x22) X (buildClockStart, 0x23) \
    X (buildPlayNextSeq, 0x24) X (buildPlayArmToStart, 0x25) X (buildTranspositionLatch, 0x26) \
    X (buildTranspositionInputPort, 0x27) X (buildRateRate, 0x28) X (buildVelocityValue, 0x29) \
    X (buildVelocityFixedValue, 0x2a) X (buildTranspositionCenterPitch, 0x2b) \
    X (buildSequencerRandomMode, 0x2c) X (buildArpeggiatorRandomMode, 0x2d) X (buildPitchOutput, 0x46) \
    X (buildGateOutput, 0x47) X (buildGateOneVMidiNote, 0x4a) X (buildGateZeroVMidiNote, 0x4c) \
    X (buildGateNotePriority, 0x4d) X (buildGateSource, 0x4e) X (buildGateMaxVoltage, 0x4f) \
    X (buildGateRange, 0x50) X (buildLuminosity, 0x57) X (buildModeMode, 0x60) X (buildStopMIDICh, 0x61) \
    X (buildRecMIDICh, 0x62) X (buildPlayMIDICh, 0x63) X (buildStopCCNum, 0x64) X (buildRecCCNum, 0x65) \
    X (buildPlayCCNum, 0x66) X (buildModePlayPause, 0x67)

/** The Kelpin keyboard's messages: F0 00 20 32 7F 42, a command byte, a command's tail, F7.
    Every builder only makes the message; the caller sends it. Data bytes never reach 0x80:
    a value or index outside 0..127 is clamped. */
struct KelpinBuilders : SysExBuilders<KelpinBuilders>
{
    static constexpr int blockSize = 56;       // firmware bytes per block
    static constexpr int recordSize = 24;      // step record: 8 notes, 8 velocities, 8 attributes
    static constexpr int slotsPerStep = 8;

    /** The family: frame (byte 3 of the header is not compared), block size, sync order. */
    static const FamilyDescriptor& descriptor();
    static const SysExFrame& frame() { return descriptor().frame; }

    static juce::MidiMessage buildProductInfoRequest();
    static juce::MidiMessage buildGetBootloaderStatus();
    static juce::MidiMessage buildRequestBootloaderMode();
    static juce::MidiMessage buildCommand72 (int value, bool request);

    // Firmware blocks: n bytes (the thread passes 56) packed behind the command.
    static juce::MidiMessage buildFirmwareUpdateStart (const juce::uint8* block, int n);
    static juce::MidiMessage buildFirmwareUpdateBlock (const juce::uint8* block, int n);
    static juce::MidiMessage buildFirmwareUpdateEnd (const juce::uint8* block, int n);

    // Sequences; the argument orders are those the grid and tab bar use.
    static juce::MidiMessage buildSeqStepRatchet (int seq, int step, int ratchet, bool request);
    static juce::MidiMessage buildSeqNoteAdd (int note, int step, int seq, bool request);
    static juce::MidiMessage buildSeqNoteVelocity (int note, int step, int velocity, int seq, bool request);
    static juce::MidiMessage buildSeqNoteDelete (int step, int seq, int note, bool request);
    static juce::MidiMessage buildSequencerLength (int value, int seq, bool request);
    static juce::MidiMessage buildSequencerSwing (int value, int seq, bool request);
    static juce::MidiMessage buildSequencerGate (int value, int seq, bool request);
    static juce::MidiMessage buildSeqNoteAttribute (int seq, int step, int note, int attribute, bool request);
    /** Value form: seq, length, gate, swing; request form: seq. */
    static juce::MidiMessage buildSeqInfo (int seq, int length, int gate, int swing, bool request);
    /** Value form: seq, step, ratchet and the record (size bytes, cut or zero-filled to 24);
        request form: seq, step. */
    static juce::MidiMessage buildSeqStepData (int seq, int step, int ratchet, const juce::uint8* record,
                                               size_t size, bool request);
    /** Firmware 1.0.0: value form seq, step and the 24-byte record without a ratchet byte;
        request form: seq, step. */
    static juce::MidiMessage buildSeqStepDataV010000 (int seq, int step, const juce::uint8* record, size_t size, bool request);
    /** Firmware 1.0.0: the value message of command 48 (nothing sends it). */
    static juce::MidiMessage buildCommand48 (int value, bool request = false) { return buildParameterById (0x48, value, request); }
    /** Sequence index and a trailing 00: eight data bytes. */
    static juce::MidiMessage buildClearSeq (int seq, bool request);

#define LUMEN_KELPIN_DECLARE_BUILDER(builderName, command) \
    static juce::MidiMessage builderName (int value, bool request = false) { return buildParameterById (command, value, request); }
    LUMEN_KELPIN_VALUE_COMMANDS (LUMEN_KELPIN_DECLARE_BUILDER)
#undef LUMEN_KELPIN_DECLARE_BUILDER

    /** Header, command and the given bytes (each clamped to 0..127). */
    static juce::MidiMessage buildBytes (juce::uint8 command, std::initializer_list<int> bytes);
};

} // namespace Lumenstation
