#pragma once

#include "devices/core/FamilyDescriptor.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation::Castel
{

/** The keyboard's SysEx frame: F0 00 20 32 00 01 6B 00, a command byte, raw payload bytes and F7.
    Incoming messages are recognised by their first six data bytes; the seventh is not compared. */

constexpr int headerSize = 7;          // data bytes before the command
constexpr int maxDataPayload = 1016;   // payload bytes a data message takes

enum Command : juce::uint8
{
    bootloaderRequest = 0x03,
    productInfoRequest = 0x08,
    productInfoReply = 0x09,
    factoryReset = 0x44
};

/** Identity (model "Castel", port "VARLOWE Castel", USB id "pid_12DB"), frame and block commands. */
const FamilyDescriptor& descriptor();

/** Header, command and, unless withoutValue, one value byte. */
juce::MidiMessage castelCommandMessage (juce::uint8 command, juce::uint8 value, bool withoutValue = false);
/** Header, command and the bytes as they are (at most maxDataPayload are taken). */
juce::MidiMessage castelDataMessage (juce::uint8 command, const juce::uint8* bytes, int length);

juce::MidiMessage castelProductInfoRequest();
juce::MidiMessage castelBootloaderModeRequest();
/** code 1-10 resets one preset, 11 all of them. */
juce::MidiMessage castelFactoryResetMessage (juce::uint8 presetCode);

/** The data bytes (between F0 and F7) of a message from the keyboard, or null with length 0 when
    the message is not the keyboard's: SysEx, at least 7 data bytes, starting 00 20 32 00 01 6B. */
const juce::uint8* castelData (const juce::MidiMessage& message, int& length);

/** The version of a product-info reply (exactly 12 data bytes, command 0x09): data[9..11], most
    significant first; -1 for any other message body. */
int castelReadVersion (const juce::uint8* data, int length);

} // namespace Lumenstation::Castel
