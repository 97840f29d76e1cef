/*
 * Replaces JUCE's key layout with two tables, in units of one white key's width, and rounds so
 * that keys start and end on whole pixels.
 */
#include "widgets/PianoGridKeyboard.h"

namespace finchwork::widgets
{

namespace
{
constexpr float keyPositions[12] = { 0.0f, 0.58f, 1.0f, 1.72f, 2.0f, 3.0f, 3.51f, 4.0f, 4.65f, 5.0f, 5.79f, 6.0f };
constexpr float keyWidths[12]    = { 1.0f, 0.7f, 1.0f, 0.7f, 1.0f, 1.0f, 0.7f, 1.0f, 0.7f, 1.0f, 0.7f, 1.0f };

// The second modulo keeps the table index valid for negative input: -1 gives 11.
int pitchClassOf (int note) noexcept   { return ((note % 12) + 12) % 12; }
} // namespace

PianoGridKeyboard::PianoGridKeyboard (juce::MidiKeyboardState& state)
    : juce::MidiKeyboardComponent (state, juce::KeyboardComponentBase::verticalKeyboardFacingRight)
{
}

juce::Range<float> PianoGridKeyboard::getKeyPosition (int midiNoteNumber, float keyWidth) const
{
    const auto pc = pitchClassOf (midiNoteNumber);
    const auto octave = midiNoteNumber / 12;
    // Start and width are rounded separately. For note 61 at a key width of 20, 11.6 + 700 rounds
    // to 712 and the width is 14, so the key spans 712 to 726.
    const auto start = (float) juce::roundToInt (keyWidth * keyPositions[pc] + (float) (octave * 7) * keyWidth);
    const auto end = start + (float) juce::jmax (0, juce::roundToInt (keyWidth * keyWidths[pc]));
    return { start, end };
}

float PianoGridKeyboard::getKeyDistance (int pitchClassA, int pitchClassB) const
{
    return (keyPositions[pitchClassOf (pitchClassB)] - keyPositions[pitchClassOf (pitchClassA)]) * getKeyWidth();
}

float PianoGridKeyboard::getKeyWidthFor (int pitchClass) const
{
    return (float) juce::roundToInt (keyWidths[pitchClassOf (pitchClass)] * getKeyWidth());
}

} // namespace finchwork::widgets
