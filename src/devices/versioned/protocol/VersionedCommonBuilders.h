#pragma once

#include "VersionedFrame.h"
#include "SevenBitCodec.h"
#include "devices/core/sysex/SysExBuilders.h"

namespace Lumenstation
{

/** The messages every family of the versioned devices shares, given to each implementation class
    under the family's own names (TarvikDeviceImpV010000::buildProductInfoRequest and so on).
    Family is the implementation class; it provides a static frame(). */
template <typename Family>
struct VersionedCommonBuilders : SysExBuilders<Family>
{
    /** 00: report product and firmware version. */
    static juce::MidiMessage buildProductInfoRequest()                 { return Family::frame().build (0x00, 0, true); }
    /** 77: restart in bootloader mode. */
    static juce::MidiMessage buildRequestBootloaderMode()              { return Family::frame().build (0x77, 0, true); }
    /** 74: which mode are you in (the callers leave the value out). */
    static juce::MidiMessage buildGetBootloaderStatus (bool omitValue) { return Family::frame().build (0x74, 0, omitValue); }
    /** 72 with the byte 00. */
    static juce::MidiMessage buildCommand72 (bool omitValue)           { return Family::frame().build (0x72, 0, omitValue); }

    /** 01, 02, 03: first, middle and last firmware block, 7-bit packed. */
    static juce::MidiMessage buildFirmwareUpdateStart (const juce::uint8* data, int n) { return Family::frame().buildPayload (0x01, data, n); }
    static juce::MidiMessage buildFirmwareUpdateBlock (const juce::uint8* data, int n) { return Family::frame().buildPayload (0x02, data, n); }
    static juce::MidiMessage buildFirmwareUpdateEnd (const juce::uint8* data, int n)   { return Family::frame().buildPayload (0x03, data, n); }
};

} // namespace Lumenstation
