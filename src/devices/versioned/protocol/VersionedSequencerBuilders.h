#pragma once

#include "VersionedFrame.h"

#include <algorithm>
#include <initializer_list>

namespace Lumenstation
{

/** The frame builders and reset messages the two sequencer families (Halvo, Merrow) share, under
    each family's class name. Family is the implementation class; it provides a static frame(). */
template <typename Family>
struct VersionedSequencerBuilders
{
    /** The prefix, the command and the value unless omitValue. */
    static juce::MidiMessage buildSysEx (juce::uint8 command, juce::uint8 value, bool omitValue)
    {
        return Family::frame().build (command, value, omitValue);
    }

    /** The prefix, the command and n bytes as they are. */
    static juce::MidiMessage buildSysExWithPayload (juce::uint8 command, const juce::uint8* bytes, int n)
    {
        return Family::frame().buildRaw (command, bytes, n);
    }

    /** The prefix, the command and n bytes 7-bit packed. */
    static juce::MidiMessage buildSysExPacked (juce::uint8 command, const juce::uint8* bytes, int n)
    {
        return Family::frame().buildPayload (command, bytes, n);
    }

    /** 76 01: the settings back to their defaults, the sequences kept. */
    static juce::MidiMessage buildRestoreSettings (bool /*omitValue*/) { return Family::frame().build (0x76, 1, false); }
    /** 7D 01: sequences and settings erased. */
    static juce::MidiMessage buildFactoryReset (bool /*omitValue*/)    { return Family::frame().build (0x7d, 1, false); }

    //==============================================================================
    // Sequence messages. Sequences are 0-7, steps 0-based, notes MIDI notes. With request true
    // each builder gives the bare command, except the information and step requests, which name
    // the sequence (and step) they ask for.

    /** 58 [seq] [step] [ratchet]: the ratchet count of a step. */
    static juce::MidiMessage buildSeqStepRatchet (juce::uint8 seq, juce::uint8 step, juce::uint8 ratchet, bool request)
    {
        return bytesOrBare (0x58, request, { seq, step, ratchet });
    }

    /** 68 [seq] [step] [note]: a note added. */
    static juce::MidiMessage buildSeqNoteAdd (juce::uint8 note, juce::uint8 step, juce::uint8 seq, bool request)
    {
        return bytesOrBare (0x68, request, { seq, step, note });
    }

    /** 69 [seq] [step] [note] [velocity]. */
    static juce::MidiMessage buildSeqNoteVelocity (juce::uint8 note, juce::uint8 step, juce::uint8 velocity, juce::uint8 seq, bool request)
    {
        return bytesOrBare (0x69, request, { seq, step, note, velocity });
    }

    /** 6A [seq] [step] [note]: a note removed. */
    static juce::MidiMessage buildSeqNoteDelete (juce::uint8 step, juce::uint8 seq, juce::uint8 note, bool request)
    {
        return bytesOrBare (0x6a, request, { seq, step, note });
    }

    /** 6E [seq] [step] [note] [state]: a note's attribute (tie, legato ...). */
    static juce::MidiMessage buildSeqNoteAttribute (juce::uint8 seq, juce::uint8 step, juce::uint8 note, juce::uint8 state, bool request)
    {
        return bytesOrBare (0x6e, request, { seq, step, note, state });
    }

    /** 6B [seq] [length]. */
    static juce::MidiMessage buildSequencerLength (juce::uint8 value, juce::uint8 seq, bool request)
    {
        return bytesOrBare (0x6b, request, { seq, value });
    }

    /** 6C [seq] [swing]: 0 for no swing, else the percentage. */
    static juce::MidiMessage buildSequencerSwing (juce::uint8 value, juce::uint8 seq, bool request)
    {
        return bytesOrBare (0x6c, request, { seq, value });
    }

    /** 6D [seq] [gate]: 0 for a random gate, else the percentage. */
    static juce::MidiMessage buildSequencerGate (juce::uint8 value, juce::uint8 seq, bool request)
    {
        return bytesOrBare (0x6d, request, { seq, value });
    }

    /** 6F [seq] [length] [gate] [swing]; the request is 6F [seq]. */
    static juce::MidiMessage buildSeqInfo (juce::uint8 seq, juce::uint8 length, juce::uint8 gate, juce::uint8 swing, bool request)
    {
        const juce::uint8 bytes[] { seq, length, gate, swing };
        return buildSysExWithPayload (0x6f, bytes, request ? 1 : 4);
    }

    /** Most data bytes a step message carries after sequence, step and ratchet. */
    static constexpr int maxStepDataSize = 253;

    /** 71 [seq] [step] [ratchet] [n data bytes] (at most maxStepDataSize); the request is
        71 [seq] [step]. */
    static juce::MidiMessage buildSeqStepData (juce::uint8 seq, juce::uint8 step, juce::uint8 ratchet,
                                               const juce::uint8* data, size_t n, bool request)
    {
        juce::uint8 bytes[3 + maxStepDataSize] { seq, step, ratchet };
        if (request)
            return buildSysExWithPayload (0x71, bytes, 2);

        n = data == nullptr ? 0 : juce::jmin (n, (size_t) maxStepDataSize);
        std::copy (data, data + n, bytes + 3);
        return buildSysExWithPayload (0x71, bytes, 3 + (int) n);
    }

    /** 73 [seq]: the device empties the sequence (omitValue leaves the sequence out). */
    static juce::MidiMessage buildClearSeq (juce::uint8 seq, bool omitValue)
    {
        return Family::frame().build (0x73, seq, omitValue);
    }

    /** The message of a knob byte: 59-5C [bank] (knob + shift) value; a family without banks
        leaves the bank out (bank < 0). */
    static juce::MidiMessage knobMessage (int command, int bank, int knob, int shift, int value)
    {
        const juce::uint8 banked[] { (juce::uint8) bank, (juce::uint8) (knob + shift), (juce::uint8) value };
        return bank < 0 ? buildSysExWithPayload ((juce::uint8) command, banked + 1, 2)
                        : buildSysExWithPayload ((juce::uint8) command, banked, 3);
    }

private:
    static juce::MidiMessage bytesOrBare (juce::uint8 command, bool request, std::initializer_list<juce::uint8> bytes)
    {
        return buildSysExWithPayload (command, bytes.begin(), request ? 0 : (int) bytes.size());
    }
};

} // namespace Lumenstation
