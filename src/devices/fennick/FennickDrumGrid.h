#pragma once

#include "FennickSequencerData.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
namespace Fennick
{
class DrumSequencer;

/** Bits of a drum step's flag byte. */
namespace DrumStep
{
constexpr Byte on = 0x01, accent = 0x02, prob = 0x04, flam = 0x08, noteRepeat = 0x10, repeatMask = 0x60;
constexpr int repeatShift = 5;
constexpr int maxMicroTiming = 23;
}

/** The drum pattern's editing surface: one row per voice, one column per step. A left-button
    stroke turns steps on or off (decided by the first cell); a right click on a step that is on
    opens the owner's step menu for it. Every step count used here is clamped to the step
    capacity, so stored lengths of any value never reach past a voice's bytes. */
class DrumGrid : public juce::Component
{
public:
    DrumGrid (DrumSequencer* owner, int voiceCount, int stepCapacity);

    struct Cell { int step, voice; };

    void setPattern (DrumPatternData*);
    void setLength (int n);
    void setCellWidth (float w);
    void setRowHeight (float h);
    void updateSize();
    int voiceLength (int v) const noexcept;
    int maxPolyLength() const noexcept;
    Cell cellAt (float x, float y) const noexcept;
    void clear();

    float getCellWidth() const noexcept  { return cellWidth; }
    float getRowHeight() const noexcept  { return rowHeight; }
    int getLength() const noexcept       { return length; }
    int getColumns() const noexcept;
    /** The block drawn for step s of voice v (from its flags and micro-timing). */
    juce::Rectangle<float> blockBounds (int v, int s) const;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    const juce::Colour backgroundColour { 0xff202020 }, lineColour { 0xff505050 }, stepColour { 0xffffb608 };

private:
    bool isValidCell (Cell c) const noexcept;
    void paintCell (const juce::MouseEvent&);
    void drawStep (juce::Graphics&, int v, int s);

    float cellWidth = 40.0f, rowHeight = 56.0f;
    const int voiceCount, stepCapacity;
    int length = 0;
    bool dragging = false, paintOn = false;
    DrumPatternData* pattern = nullptr;
    DrumSequencer* owner;
};
} // namespace Fennick
} // namespace Lumenstation
