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

} // namespace Lumenstation
