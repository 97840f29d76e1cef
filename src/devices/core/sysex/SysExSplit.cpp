/*
 * Cuts a run of bytes into its complete SysEx messages and can check that they are valid MIDI.
 * Splitting itself accepts any byte between F0 and F7; splitSysExFile adds the check and hands out
 * either all messages or none.
 */
#include "SysExSplit.h"

namespace Lumenstation
{

namespace
{
    /** The position of the first byte between F0 and F7 that is no data byte, or -1. */
    int firstNonDataByte (const juce::uint8* message, size_t size) noexcept
    {
        // Written as i + 1 < size because size - 1 would wrap around for an empty message.
        for (size_t i = 1; i + 1 < size; ++i)
            if (message[i] >= 0x80)
                return (int) i;
        return -1;
    }
}

std::vector<std::vector<juce::uint8>> splitSysExBytes (const juce::uint8* bytes, size_t size)
{
    std::vector<std::vector<juce::uint8>> messages;
    std::vector<juce::uint8> current;
    bool inside = false;

    for (size_t i = 0; i < size; ++i)
    {
        const auto b = bytes[i];
        if (b == 0xf0)
        {
            // Starting afresh drops an unfinished message: F0 01 F0 02 F7 gives only F0 02 F7.
            current.assign (1, b);
            inside = true;
        }
        else if (inside)
        {
            current.push_back (b);
            if (b == 0xf7)
            {
                messages.push_back (std::move (current));
                // A moved-from vector has no guaranteed content, so it is emptied explicitly.
                current.clear();
                inside = false;
            }
        }
    }
    return messages;
}

std::vector<juce::MidiMessage> splitSysExMessages (const juce::uint8* bytes, size_t size)
{
    std::vector<juce::MidiMessage> list;
    for (const auto& m : splitSysExBytes (bytes, size))
        list.emplace_back (m.data(), (int) m.size(), 0.0);
    return list;
}

bool isMidiSysEx (const juce::uint8* message, size_t size) noexcept
{
    return firstNonDataByte (message, size) < 0;
}

juce::Result splitSysExFile (const juce::uint8* bytes, size_t size, const juce::String& what,
                             std::vector<std::vector<juce::uint8>>& messages)
{
    messages = splitSysExBytes (bytes, size);

    auto refused = juce::Result::ok();
    if (messages.empty())
        refused = juce::Result::fail ("it holds no " + what);

    // The search ends at the first bad message. For F0 01 90 F7 the position is 2, and the text
    // says byte 3, counting F0 as byte 1.
    for (size_t n = 0; n < messages.size() && refused.wasOk(); ++n)
        if (const auto at = firstNonDataByte (messages[n].data(), messages[n].size()); at >= 0)
            refused = juce::Result::fail ("message " + juce::String ((int) n + 1) + " in it is not MIDI (its byte "
                                          + juce::String (at + 1) + " is 0x" + juce::String::toHexString (messages[n][(size_t) at])
                                          + ", where only bytes below 0x80 may stand between F0 and F7)");

    // One bad message discards the good ones too, so the caller cannot send part of a file.
    if (refused.failed())
        messages.clear();
    return refused;
}

} // namespace Lumenstation
