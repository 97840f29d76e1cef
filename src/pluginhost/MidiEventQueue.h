#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation::PluginHost
{

/** Hands MIDI from the audio thread to the message thread without locks: a FIFO over 16384
    preallocated message slots (at most 16383 held at a time). The audio thread is its only
    writer, the message thread its only reader; events that find the FIFO full are dropped. */
class MidiEventQueue
{
public:
    static constexpr int queueSize = 1 << 14;

    MidiEventQueue();

    /** Audio thread: copies each event, its sample position as time stamp. */
    void push (const juce::MidiBuffer& buffer);

    /** Message thread: moves every waiting message, in order, to the end of the list. */
    void pop (std::vector<juce::MidiMessage>& into);

private:
    juce::AbstractFifo fifo { queueSize };
    std::vector<juce::MidiMessage> messages;
};

} // namespace Lumenstation::PluginHost
