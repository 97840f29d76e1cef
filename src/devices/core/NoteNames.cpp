/*
 * Joins a letter from a twelve-note table with the octave: note 61 with lowestOctave -1 gives
 * "C#4".
 */
#include "NoteNames.h"

namespace Lumenstation
{

juce::StringArray midiNoteNames (int lowestOctave)
{
    static const char* const letters[] { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B" };
    juce::StringArray names;
    for (int note = 0; note < 128; ++note)
        names.add (juce::String (letters[note % 12]) + juce::String (note / 12 + lowestOctave));
    return names;
}

} // namespace Lumenstation
