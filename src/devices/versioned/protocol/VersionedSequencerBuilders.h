#pragma once

#include "VersionedFrame.h"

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

    /** The message of a knob byte: 59-5C [bank] (knob + shift) value; a family without banks
        leaves the bank out (bank < 0). */
    static juce::MidiMessage knobMessage (int command, int bank, int knob, int shift, int value)
    {
        const juce::uint8 banked[] { (juce::uint8) bank, (juce::uint8) (knob + shift), (juce::uint8) value };
        return bank < 0 ? buildSysExWithPayload ((juce::uint8) command, banked + 1, 2)
                        : buildSysExWithPayload ((juce::uint8) command, banked, 3);
    }
};

} // namespace Lumenstation
