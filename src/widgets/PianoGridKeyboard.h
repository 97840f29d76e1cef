#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace finchwork::widgets
{

/** A vertical keyboard facing right whose key edges fall on whole pixels. */
class PianoGridKeyboard : public juce::MidiKeyboardComponent
{
public:
    explicit PianoGridKeyboard (juce::MidiKeyboardState& state);

    juce::Range<float> getKeyPosition (int midiNoteNumber, float keyWidth) const override;

    /** Distance between the left edges of two pitch classes, in pixels. */
    float getKeyDistance (int pitchClassA, int pitchClassB) const;

    /** Width of a pitch class's key, in whole pixels. */
    float getKeyWidthFor (int pitchClass) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoGridKeyboard)
};

} // namespace finchwork::widgets
