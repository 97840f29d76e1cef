/*
 * Gathers the MIDI messages that reach an input callback, under a lock, and converts between
 * juce::MidiMessage and plain byte vectors so that tests can compare bytes directly.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <vector>

/** Collects what an emulated device sends to the program, and on which thread. */
struct CollectingCallback : juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        const juce::ScopedLock sl (lock);
        messages.push_back (m);
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            onMessageThread = true;
    }

    std::vector<juce::MidiMessage> take()
    {
        const juce::ScopedLock sl (lock);
        /* Copy and clear share one lock, so a message that arrives meanwhile waits for the next
           take() instead of vanishing. */
        auto copy = messages;
        messages.clear();
        return copy;
    }

    juce::CriticalSection lock;
    std::vector<juce::MidiMessage> messages;
    bool onMessageThread = false;
};

inline std::vector<uint8_t> bytesOf (const juce::MidiMessage& m)
{
    return std::vector<uint8_t> (m.getRawData(), m.getRawData() + m.getRawDataSize());
}

inline juce::MidiMessage messageOf (const std::vector<uint8_t>& bytes)
{
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}
