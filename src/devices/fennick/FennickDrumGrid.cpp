/*
 * Draws a drum pattern as rows of cells and turns mouse strokes into edits of its step bytes, in
 * place. Cell width and row height set both the component's size and the mapping from mouse
 * position to cell, so drawing and hit testing agree. A press fixes whether the stroke turns steps
 * on or off, drags repeat that choice, and release ends it. Without a pattern the grid paints
 * nothing and ignores edits.
 */
#include "FennickDrumGrid.h"
#include "FennickDrumEditor.h"

namespace Lumenstation
{
namespace Fennick
{
DrumGrid::DrumGrid (DrumSequencer* o, int voices, int capacity)
    : voiceCount (juce::jlimit (0, numDrumVoices, voices)), stepCapacity (juce::jlimit (0, maxSteps, capacity)), owner (o)
{
}

// Keeps the pointer without taking ownership. The size depends on the pattern's polymeter setting;
// the separate repaint shows the new steps even when the size stays the same.
void DrumGrid::setPattern (DrumPatternData* p)
{
    pattern = p;
    updateSize();
    repaint();
}

void DrumGrid::setLength (int n)
{
    length = n;
    updateSize();
    repaint();
}

void DrumGrid::setCellWidth (float w)  { cellWidth = w; updateSize(); }
void DrumGrid::setRowHeight (float h)  { rowHeight = h; updateSize(); }

// In polymeter the longest row decides the width and length is not used: rows of 12 and 16 steps
// give 16 columns.
int DrumGrid::getColumns() const noexcept
{
    if (pattern != nullptr && pattern->polymeter != 0)
        return maxPolyLength();
    return juce::jlimit (0, stepCapacity, length);
}

void DrumGrid::updateSize()
{
    setSize ((int) ((float) getColumns() * cellWidth), (int) ((float) voiceCount * rowHeight));
}

int DrumGrid::voiceLength (int v) const noexcept
{
    // Stored lengths may be any byte; a row never shows more steps than a voice holds.
    if (pattern != nullptr && pattern->polymeter != 0)
        return juce::isPositiveAndBelow (v, voiceCount) ? juce::jmin ((int) pattern->polyLength[v], stepCapacity) : 0;
    return juce::jlimit (0, stepCapacity, length);
}

int DrumGrid::maxPolyLength() const noexcept
{
    int longest = 0;
    if (pattern != nullptr)
        for (int v = 0; v < voiceCount; ++v)
            longest = juce::jmax (longest, juce::jmin ((int) pattern->polyLength[v], stepCapacity));
    return longest;
}

DrumGrid::Cell DrumGrid::cellAt (float x, float y) const noexcept
{
    return { (int) (x / cellWidth), (int) (y / rowHeight) };
}

// The voice needs its own test because without polymeter voiceLength gives the same count for
// whatever voice it gets. In polymeter the empty area right of a short row is rejected.
bool DrumGrid::isValidCell (Cell c) const noexcept
{
    return juce::isPositiveAndBelow (c.voice, voiceCount) && juce::isPositiveAndBelow (c.step, voiceLength (c.voice));
}

void DrumGrid::clear()
{
    if (pattern == nullptr)
        return;
    // Runs to the full capacity, so steps beyond the current length are wiped too and do not
    // reappear when it grows.
    for (int v = 0; v < voiceCount; ++v)
        for (int s = 0; s < stepCapacity; ++s)
            pattern->active[v][s] = pattern->quantization[v][s] = 0;
    repaint();
}

void DrumGrid::mouseDown (const juce::MouseEvent& e)
{
    if (owner != nullptr && owner->isStepMenuVisible())
    {
        owner->hideStepMenu();
        return;
    }
    if (pattern == nullptr)
        return;
    const auto cell = cellAt (e.position.x, e.position.y);
    if (! isValidCell (cell))
        return;
    const bool isOn = (pattern->active[cell.voice][cell.step] & DrumStep::on) != 0;
    if (e.mods.isRightButtonDown())
    {
        if (isOn && owner != nullptr)
            owner->showStepMenu (e.x, e.y, cell.step, cell.voice);
        return;
    }
    dragging = true;
    // The opposite of the first cell's state becomes the stroke's target; it must be set before
    // paintCell, which reads it.
    paintOn = ! isOn;
    paintCell (e);
}

void DrumGrid::mouseDrag (const juce::MouseEvent& e)
{
    // A press on an invalid cell, a right click or a click that closed the menu starts no stroke,
    // so moving on from it paints nothing.
    if (dragging && e.mods.isLeftButtonDown())
        paintCell (e);
}

void DrumGrid::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void DrumGrid::paintCell (const juce::MouseEvent& e)
{
    if (pattern == nullptr)
        return;
    const auto cell = cellAt (e.position.x, e.position.y);
    if (! isValidCell (cell))
        return;
    auto& flags = pattern->active[cell.voice][cell.step];
    const bool isOn = (flags & DrumStep::on) != 0;
    // Cells already in the stroke's state are left alone, so a turn-on stroke passing over an on
    // step keeps its accent, repeat and timing.
    if (paintOn == isOn)
        return;
    // A step turned on starts plain: no flags, no repeat count, no micro-timing.
    flags = paintOn ? DrumStep::on : 0;
    pattern->quantization[cell.voice][cell.step] = 0;
    repaint();
}

juce::Rectangle<float> DrumGrid::blockBounds (int v, int s) const
{
    if (pattern == nullptr || ! juce::isPositiveAndBelow (v, voiceCount) || ! juce::isPositiveAndBelow (s, stepCapacity))
        return {};
    const bool accent = (pattern->active[v][s] & DrumStep::accent) != 0;
    const float minWidth = juce::jlimit (1.0f, 8.0f, cellWidth - 4.0f);
    const int timing = juce::jlimit (0, DrumStep::maxMicroTiming, (int) pattern->quantization[v][s]);
    // Micro-timing shifts the block right in 24ths of a cell. With 40-pixel cells, timing 12 gives
    // offset 20, so step 0 spans 22 to 38; timing 23 would give 38.3 but is held at 28, which
    // leaves room for the 8-pixel minimum width.
    const float offset = juce::jlimit (0.0f, juce::jmax (0.0f, cellWidth - 4.0f - minWidth), cellWidth * (float) timing / 24.0f);
    const float x = (float) s * cellWidth + 2.0f + offset;
    const float w = juce::jmax (cellWidth - offset - 4.0f, minWidth);
    const float rowTop = (float) v * rowHeight;
    if (accent)
        return { x, rowTop + 2.0f, w, rowHeight - 4.0f };
    return { x, rowTop + 0.28f * rowHeight, w, 0.44f * rowHeight };
}

void DrumGrid::drawStep (juce::Graphics& g, int v, int s)
{
    const Byte flags = pattern->active[v][s];
    const bool accent = (flags & DrumStep::accent) != 0, prob = (flags & DrumStep::prob) != 0, flam = (flags & DrumStep::flam) != 0;
    // The two repeat bits are an exponent: flags 0x51 hold 2 there, giving 4 parts and three
    // dividers. Without the noteRepeat flag they are ignored.
    const int repeats = (flags & DrumStep::noteRepeat) != 0 ? 1 << ((flags & DrumStep::repeatMask) >> DrumStep::repeatShift) : 1;
    const auto colour = accent ? stepColour.brighter (0.15f) : stepColour;
    const auto block = blockBounds (v, s);

    g.setColour (colour);
    g.fillRoundedRectangle (block, 2.0f);
    if (repeats > 1)
    {
        const float sub = block.getWidth() / (float) repeats;
        g.setColour (backgroundColour.withAlpha (0.9f));
        for (int k = 1; k < repeats; ++k)
            g.fillRect (block.getX() + (float) k * sub - 0.75f, block.getY(), 1.5f, block.getHeight());
    }
    if (prob)
    {
        // The slanted lines start one block height left of the block, so they are clipped to it.
        // The clip must end before the flam mark, which also lies left of the block.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (block.getSmallestIntegerContainer());
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        const float h = block.getHeight();
        for (float p = block.getX() - h; p < block.getRight(); p += 5.0f)
            g.drawLine (p, block.getBottom(), p + h, block.getY(), 1.0f);
    }
    if (flam)
    {
        g.setColour (colour.withAlpha (0.7f));
        g.fillRoundedRectangle ((float) s * cellWidth + 1.0f, block.getY(), 3.0f, block.getHeight(), 1.0f);
    }
}

void DrumGrid::paint (juce::Graphics& g)
{
    if (length <= 0 || pattern == nullptr)
        return;
    g.setOpacity (1.0f);
    const int lastX = juce::jmax (0, getWidth() - 1);
    for (int v = 0; v < voiceCount; ++v)
    {
        const int n = voiceLength (v);
        const float y = (float) v * rowHeight;
        g.setColour (backgroundColour);
        g.fillRect (0.0f, y, (float) n * cellWidth, rowHeight);
        g.setColour (juce::Colour (0xff262626));
        for (int b = 0; b < n; b += 4)
            if ((b / 4) % 2 == 1)
                g.fillRect ((float) b * cellWidth, y, (float) juce::jmin (4, n - b) * cellWidth, rowHeight);
        for (int s = 1; s <= n; ++s)
        {
            g.setColour (s % 4 == 0 ? lineColour.brighter (0.3f) : lineColour);
            // The line closing the longest row's last step falls at the component's width, one
            // pixel outside it, so it is pulled back to lastX.
            g.drawVerticalLine (juce::jmin (lastX, (int) ((float) s * cellWidth)), y, y + rowHeight);
        }
    }
    g.setColour (lineColour);
    for (int v = 1; v < voiceCount; ++v)
        g.drawHorizontalLine ((int) ((float) v * rowHeight), 0.0f,
                              (float) juce::jmax (voiceLength (v - 1), voiceLength (v)) * cellWidth);
    // Steps are drawn last so that bands and lines do not cover them.
    for (int v = 0; v < voiceCount; ++v)
        for (int s = 0; s < voiceLength (v); ++s)
            if ((pattern->active[v][s] & DrumStep::on) != 0)
                drawStep (g, v, s);
}
} // namespace Fennick
} // namespace Lumenstation
