#pragma once

#include "FennickCatalogue.h"
#include "devices/core/FamilyDescriptor.h"
#include "devices/core/params/ParameterState.h"
#include "devices/core/sysex/SysExFrame.h"

namespace Lumenstation
{
namespace Fennick
{

/** Identity and frame of the family; its firmware goes out as whole messages, not in blocks. */
const FamilyDescriptor& descriptor();

/** The frame F0 00 20 32 00 01 42 00 <command> <payload> F7. On receipt the byte after 42 may
    hold any value. Packed payloads put a group's first top bit into bit 6 of the lead byte. */
const SysExFrame& frame();

// Commands and fixed values of the protocol.
constexpr juce::uint8 bootloaderProductInfoCommand = 0x00;
constexpr juce::uint8 acknowledgeCommand = 0x01;
constexpr juce::uint8 bootloaderRequestCommand = 0x03;
constexpr juce::uint8 bootloaderRequestValue = 0x30;
constexpr juce::uint8 productInfoCommand = 0x08;
constexpr juce::uint8 productInfoAnswerCommand = 0x09;
constexpr juce::uint8 factoryRestoreCommand = 0x7d;
/** Longest raw payload a message carries. */
constexpr int maxRawPayload = 1016;

/** Command with one value byte, or without a payload when noValue is true. */
juce::MidiMessage buildSimple (juce::uint8 command, juce::uint8 value, bool noValue);
/** Command followed by length payload bytes as they are (each cut to 7 bits; length limited to
    maxRawPayload). */
juce::MidiMessage buildRaw (juce::uint8 command, const juce::uint8* bytes, int length);
/** Command followed by the 7-bit packing of length bytes. */
juce::MidiMessage buildPacked (juce::uint8 command, const juce::uint8* bytes, int length);

juce::MidiMessage productInfoRequest();
juce::MidiMessage bootloaderRequest();
juce::MidiMessage bootloaderProductInfoRequest();
juce::MidiMessage factoryRestoreRequest();

/** 7-bit packing: n bytes into packedSize (n) bytes; returns the bytes written. */
int pack (const juce::uint8* in, int n, juce::uint8* out);
/** The inverse; at most capacity bytes are written; returns the bytes produced. */
int unpack (const juce::uint8* in, int n, juce::uint8* out, int capacity);

/** Whether a message (command, payload) answers a block: same command and the payload starts
    with the block's fixed bytes. */
bool answersBlock (const ParameterBlock& block, int command, const juce::uint8* payload, int length);

/** The get (request true: command and fixed bytes) or set (also one byte per parameter slot,
    from the state) of the block that parameter travels in. An invalid parameter gives an empty
    message. */
juce::MidiMessage buildParamMessage (int parameter, const ParameterState& values, bool request);

/** Stores the values of the first block a device message answers; payload byte j is slot j.
    Returns false when no block matches. Values are stored through the state, so they are kept
    within the parameter's range and only changes are announced. */
bool applyDeviceMessage (ParameterState& state, int command, const juce::uint8* payload, int length);

/** A Fennick message taken apart, or no match for a foreign, short or non-SysEx message. */
SysExFrame::Parsed parse (const juce::MidiMessage& message);

/** The version of a product-info answer (exactly 12 data bytes, command 09); -1 otherwise. */
int productInfoVersion (const SysExFrame::Parsed& message);

} // namespace Fennick
} // namespace Lumenstation
