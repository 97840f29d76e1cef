/*
 * Keeps a bounded list of MIDI messages and turns single messages into display text. addMessages
 * and clear both end in notify, so the listener sees the list after the change. The describe
 * functions work on the message alone and never touch the list.
 */
#include "MidiLogList.h"

namespace Lumenstation::PluginHost
{

void MidiLogList::addMessages (const std::vector<juce::MidiMessage>& newMessages)
{
    // With 990 stored and 30 new, k is 30 and surplus 20, so 970 old messages stay and the total
    // is 1000. With 1500 new, k is 1000, all old messages go and the last 1000 new ones are
    // copied.
    const auto k = juce::jmin (newMessages.size(), maxSize);
    const auto surplus = messages.size() + k > maxSize ? messages.size() + k - maxSize : (size_t) 0;

    messages.erase (messages.begin(), messages.begin() + (std::ptrdiff_t) surplus);
    messages.insert (messages.end(), newMessages.end() - (std::ptrdiff_t) k, newMessages.end());
    notify();
}

void MidiLogList::clear()
{
    messages.clear();
    notify();
}

juce::String describeMidiEvent (const juce::MidiMessage& m)
{
    // A note-on with velocity 0 fails this test and is caught by the next one as a note-off.
    if (m.isNoteOn (false))            return "Note on";
    if (m.isNoteOff (true))            return "Note off";
    if (m.isProgramChange())           return "Program change";
    if (m.isPitchWheel())              return "Pitch wheel";
    if (m.isAftertouch())              return "Aftertouch";
    if (m.isChannelPressure())         return "Channel pressure";
    // This and the next kind are controller messages too (123 and 120), so they must be tested
    // before isController.
    if (m.isAllNotesOff())             return "All notes off";
    if (m.isAllSoundOff())             return "All sound off";
    if (m.isMetaEvent())               return "Meta event";

    if (m.isController())
    {
        const auto number = m.getControllerNumber();
        const auto* name = juce::MidiMessage::getControllerName (number);
        return "Controller " + (name != nullptr ? juce::String (name) : juce::String (number));
    }

    return juce::String::toHexString (m.getRawData(), m.getRawDataSize(), 1);
}

juce::String describeMidiData (const juce::MidiMessage& m)
{
    // Uses sharps and octave numbers that make note 60 "C3".
    const auto noteName = [&m] { return juce::MidiMessage::getMidiNoteName (m.getNoteNumber(), true, true, 3); };

    if (m.isNoteOn (false) || m.isNoteOff (true))
        return noteName() + " Velocity " + juce::String (m.getVelocity());
    if (m.isProgramChange())     return juce::String (m.getProgramChangeNumber());
    if (m.isPitchWheel())        return juce::String (m.getPitchWheelValue());
    if (m.isAftertouch())        return noteName() + ": " + juce::String (m.getAfterTouchValue());
    if (m.isChannelPressure())   return juce::String (m.getChannelPressureValue());
    if (m.isController())        return juce::String (m.getControllerValue());
    return {};
}

} // namespace Lumenstation::PluginHost
