#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace Lumenstation
{

/** The complete SysEx messages in a run of bytes (a file's contents), in order, each with its F0
    and F7. An F0 drops a message still open; bytes outside messages and an unterminated tail are
    ignored. */
std::vector<std::vector<juce::uint8>> splitSysExBytes (const juce::uint8* bytes, size_t size);

/** The same messages as MIDI messages. */
std::vector<juce::MidiMessage> splitSysExMessages (const juce::uint8* bytes, size_t size);

/** Whether a complete SysEx message (F0 ... F7) is MIDI: every byte between its F0 and its F7 is
    a data byte, below 0x80. */
bool isMidiSysEx (const juce::uint8* message, size_t size) noexcept;

/** The messages of a file whose SysEx messages go to a device as they stand (a firmware file, a
    preset file), split as splitSysExBytes does, with the one check every such file passes before
    any of it is sent: it holds at least one message, and every message is MIDI. A file that
    fails gives no message and says why, in words that follow "The file ... was not sent":
    "it holds no <what>", or "message <n> in it is not MIDI (...)". */
juce::Result splitSysExFile (const juce::uint8* bytes, size_t size, const juce::String& what,
                             std::vector<std::vector<juce::uint8>>& messages);

} // namespace Lumenstation
