#pragma once

#include "devices/core/FamilyDescriptor.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{

/** The keyboard's SysEx protocol: every message is F0 00 20 32 00 01 45 7F, a command byte, a
    command-specific payload and F7. 16-bit values and firmware blocks travel 7-bit packed with the
    lowest-first bit order. The builders return complete framework messages. */
namespace YstrelProtocol
{
    constexpr int headerSize = 7;                 // body bytes before the command
    constexpr int maxRawPayload = 1016;           // payload bytes a builder takes
    constexpr int firmwareBlockSize = 512;        // file bytes per firmware block

    enum Command : juce::uint8
    {
        productInfo = 0x00,
        firmwareStart = 0x01,
        firmwareData = 0x02,
        firmwareEnd = 0x03,
        reloadNotice = 0x1d,
        favouriteRead = 0x42,
        favouriteSend = 0x43,
        bootloaderRequest = 0x77,
        factoryReset = 0x7d
    };

    /** Identity, frame (header byte 6 is not compared on input) and firmware block size. */
    const FamilyDescriptor& descriptor();

    /** command, then one value byte unless noValue. */
    juce::MidiMessage makeYstrelMessage (juce::uint8 command, juce::uint8 value, bool noValue);
    /** command, then the bytes unchanged (at most maxRawPayload are taken). */
    juce::MidiMessage makeYstrelRawMessage (juce::uint8 command, const juce::uint8* bytes, int count);
    /** command, then the bytes 7-bit packed. */
    juce::MidiMessage makeYstrelPackedMessage (juce::uint8 command, const juce::uint8* bytes, int count);

    juce::MidiMessage ystrelProductInfoRequest();
    juce::MidiMessage ystrelBootloaderRequest();
    juce::MidiMessage ystrelFactoryReset();
    juce::MidiMessage ystrelFavouriteRead (int slot);
    juce::MidiMessage ystrelFavouriteSend (int slot);
    juce::MidiMessage ystrelFirmwareStart (const juce::uint8* bytes, int count);
    juce::MidiMessage ystrelFirmwareData (const juce::uint8* bytes, int count);
    juce::MidiMessage ystrelFirmwareEnd (const juce::uint8* bytes, int count);

    /** A body (the bytes between F0 and F7) of at least 8 bytes starting 00 20 32 00 01 45. */
    bool isYstrelSysEx (const juce::uint8* body, int length);

    /** Packs count bytes into output (room for count + ceil (count / 7)); returns the bytes written. */
    int packYstrel7Bit (const juce::uint8* input, juce::uint8* output, int count);
    /** Unpacks count bytes into output, writing at most capacity bytes; returns the bytes decoded. */
    int unpackYstrel7Bit (const juce::uint8* input, juce::uint8* output, int count, int capacity);

    /** The product-info reply's two 24-bit versions; false unless the payload holds six bytes. */
    bool readVersions (const juce::uint8* payload, int length, int& productVersion, int& firmwareVersion);
}

} // namespace Lumenstation
