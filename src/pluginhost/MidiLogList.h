#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <functional>

namespace Lumenstation::PluginHost
{

/** The logged MIDI messages, oldest first, at most the newest 1,000. Message thread only. */
class MidiLogList
{
public:
    static constexpr size_t maxSize = 1000;

    /** Appends the newest of the messages so that at most maxSize stay, then calls onChange
        (also when nothing arrived). */
    void addMessages (const std::vector<juce::MidiMessage>& newMessages);

    /** Empties the list, then calls onChange. */
    void clear();

    size_t size() const noexcept { return messages.size(); }
    const juce::MidiMessage& operator[] (size_t index) const { return messages[index]; }

    std::function<void()> onChange;

private:
    void notify() { if (onChange) onChange(); }

    std::vector<juce::MidiMessage> messages;
};

/** The "Message" column's text of a logged message. */
juce::String describeMidiEvent (const juce::MidiMessage&);

/** The "Data" column's text of a logged message. */
juce::String describeMidiData (const juce::MidiMessage&);

} // namespace Lumenstation::PluginHost
