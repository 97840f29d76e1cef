#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace finchwork::widgets
{

class PianoGrid;

/** The key column at the left edge of a PianoGrid: one key per row from the
    top, every C labelled with its name (middle C, note 60, is C3). */
class PianoRow : public juce::Component
{
public:
    explicit PianoRow (PianoGrid& owner);

    void paint (juce::Graphics&) override;
    void resized() override;

    void setKeyWidth (float width) noexcept    { keyWidth = width; }
    float getKeyWidth() const noexcept         { return keyWidth; }

    /** Sets the height of every key. */
    void setRowHeight (float height) noexcept  { keyHeight = height; }
    float getKeyHeight() const noexcept        { return keyHeight; }

    /** The text drawn on the key of a MIDI note: the name of every C, nothing
        for other notes. */
    static juce::String getKeyLabel (int midiNote);

    static bool isBlackKey (int midiNote) noexcept;

private:
    float keyHeight = 24.0f;
    float keyWidth = 52.0f;
    float blackKeyRatio = 0.5f;
    PianoGrid& grid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoRow)
};

} // namespace finchwork::widgets
