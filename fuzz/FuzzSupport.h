#pragma once

// Helpers shared by the fuzz targets: each target is one LLVMFuzzerTestOneInput that runs one
// reader of outside bytes, built for libFuzzer or linked with ReplayMain.cpp.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "tests/support/ScratchFolder.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace fuzz
{

/** The framework's message manager and GUI side, set up once per process and kept to the end;
    log lines go nowhere, so a run prints only what the runner prints. */
inline void initialise()
{
    struct Quiet : juce::Logger { void logMessage (const juce::String&) override {} };

    static const bool done = []
    {
        new juce::ScopedJuceInitialiser_GUI();
        juce::Logger::setCurrentLogger (new Quiet());
        return true;
    }();

    juce::ignoreUnused (done);
}

/** The bytes as text, when they are valid UTF-8 (as typed or pasted text always is). */
inline std::optional<juce::String> text (const uint8_t* data, size_t size)
{
    if (size > (1u << 20) || ! juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (data), (int) size))
        return std::nullopt;

    return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
}

/** The input as MIDI messages: each is a length byte followed by that many raw bytes (a short
    last one takes what is left), exactly as a port could deliver them, well-formed or not. */
inline std::vector<juce::MidiMessage> midiMessages (const uint8_t* data, size_t size)
{
    std::vector<juce::MidiMessage> messages;

    for (size_t at = 0; at < size;)
    {
        const auto announced = (size_t) data[at++];
        const auto length = juce::jmin (announced, size - at);

        if (length > 0)
            messages.emplace_back (data + at, (int) length, 0.0);

        at += length;
    }

    return messages;
}

/** A scratch folder of this process for targets whose reader takes a file; it goes at exit. */
inline juce::File scratchFolder()
{
    static const ScratchFolder scratch { "lumen-fuzz" };
    return scratch.get();
}

} // namespace fuzz
