#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The names of the 128 MIDI notes, "C", "C#", "D", "Eb" ... "B" with the octave number, where
    note 0 is in octave lowestOctave (-1 gives "C-1" to "G9", -2 gives "C-2" to "G8"). */
juce::StringArray midiNoteNames (int lowestOctave);

} // namespace Lumenstation
