#pragma once

#include "SysExFrame.h"

namespace Lumenstation
{

/** The builders every family has under its own class name (TarvikDeviceImpV010000::buildParameterById
    and so on), each a call of the family's frame. Family is the implementation class; it provides
    a static frame() returning its SysExFrame (or a class derived from it). */
template <typename Family>
struct SysExBuilders
{
    /** The generic get or set of one parameter; the command byte is the parameter id. */
    static juce::MidiMessage buildParameterById (juce::uint8 id, int value, bool omitValue)
    {
        return Family::frame().build (id, value, omitValue);
    }

    /** Writes the frame, command and value into out (room for 16 bytes) and returns the length. */
    static int formatSysEx (juce::uint8* out, juce::uint8 command, int value, bool omitValue)
    {
        return Family::frame().format (out, command, value, omitValue);
    }

    /** The family's packing and unpacking, in its frame's bit order. */
    static int pack7Bit (const juce::uint8* in, juce::uint8* out, int n)
    {
        return SysExSevenBit::pack (Family::frame().getBitOrder(), in, out, n);
    }

    static int unpack7Bit (const juce::uint8* in, int n, juce::uint8* out, int outCapacity)
    {
        return SysExSevenBit::unpack (Family::frame().getBitOrder(), in, n, out, outCapacity);
    }
};

} // namespace Lumenstation
