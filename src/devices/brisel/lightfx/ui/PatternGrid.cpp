/*
 * Draws the frames of a pattern and lets the mouse edit them: PatternGrid shows one large frame
 * whose pads can be painted, FrameListContent a column of small ones that can be selected, added,
 * copied and deleted. Both place their pads with layoutPadRects and translate rectangle indexes
 * with padForRect. Neither owns the frames. Adding or deleting a frame can move the vector's
 * storage, so a pointer such as PatternGrid::frame has to be set again in onSelectionChanged,
 * which update() calls after such a change.
 */
#include "PatternGrid.h"

#include <algorithm>
#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

juce::Colour framePadColour (Color c, juce::uint32 unlit)
{
    return c.isLit() ? c.toDisplayColour() : juce::Colour (unlit);
}

namespace
{
    // Width and height stop at zero, so a rectangle smaller than twice the inset comes out empty
    // instead of negative.
    juce::Rectangle<float> shrunk (juce::Rectangle<int> r, float by)
    {
        return { (float) r.getX() + by, (float) r.getY() + by,
                 std::max (0.0f, (float) r.getWidth() - 2.0f * by), std::max (0.0f, (float) r.getHeight() - 2.0f * by) };
    }

    bool isValidPad (int pad) noexcept { return pad >= 0 && pad < numPads; }
}

//==============================================================================
void PatternGrid::resized()
{
    const int aw = std::max (0, getWidth() - 12), ah = std::max (0, getHeight() - 12);
    // Fits the largest 1.95 : 1 picture inside a border of 6 pixels and centres it. A component of
    // 600 x 212 leaves 588 x 200: the full width would need a height of 302, so the height becomes
    // 200, the width 390, and the area starts at (105, 6).
    int height = (int) std::lround (aw / 1.95), width = aw;
    if (height > ah)
    {
        width = (int) std::lround (ah * 1.95);
        height = ah;
    }
    area = { (aw - width) / 2 + 6, (ah - height) / 2 + 6, width, height };
    layoutPadRects (area, rects);
}

void PatternGrid::paint (juce::Graphics& g)
{
    if (area.isEmpty())
        return;

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (area.toFloat(), 10.0f);

    for (int k = 0; k < numPadRects; ++k)
    {
        const int pad = padForRect (k);
        const auto c = frame != nullptr && isValidPad (pad) ? frame->colors[(size_t) pad] : black;
        g.setColour (framePadColour (c, 0xFF585858));
        g.fillRoundedRectangle (shrunk (rects[(size_t) k], 1.5f), 2.0f);

        if (rootKey != nullptr && *rootKey >= 0 && pad == *rootKey)
        {
            g.setColour (juce::Colour (0xFFFFEB3B));
            g.drawRoundedRectangle (shrunk (rects[(size_t) k], 0.5f), 2.0f, 1.5f);
        }
    }
}

void PatternGrid::paintPadAt (const juce::MouseEvent& e, bool isMouseDown)
{
    if (! editable || frame == nullptr)
        return;

    // Off the pads rectIndexAt gives -1, padForRect hands on -1 for it, and isValidPad then
    // rejects that.
    const int pad = padForRect (rectIndexAt (rects, e.getPosition()));
    if (! isValidPad (pad))
        return;

    auto& colour = frame->colors[(size_t) pad];
    // Only a press can toggle. During a drag a pad already in the brush colour stays painted, so
    // moving about within one pad does not make it flicker.
    const bool erase = e.mods.isRightButtonDown() || (isMouseDown && colour == brush);
    colour = erase ? black : brush;
    repaint();

    // The order matters: PatternWindowContent copies the colour into the other selected frames in
    // onPadPainted, and its onChange then repaints the list that shows them.
    if (onPadPainted)
        onPadPainted (pad, colour);
    if (onChange)
        onChange();
}

//==============================================================================
FrameListContent::FrameListContent()
{
    addButton.thickness = 1.5f;
    addButton.onClick = [this] { addFrame(); };
    addAndMakeVisible (addButton);
}

void FrameListContent::setPattern (Pattern* p)
{
    pattern = p;
    // With a null or empty pattern the index falls back to 0 and the selection still holds 0, so
    // whoever uses them has to check that the frame exists. onSelectionChanged is not called from
    // here; the caller shows the frame itself.
    currentIndex = juce::jlimit (0, std::max (0, frameCount() - 1), currentIndex);
    selection = { currentIndex };
    resizeToFrames();
    repaint();
}

void FrameListContent::update()
{
    resizeToFrames();
    repaint();
    if (onSelectionChanged)
        onSelectionChanged();
}

void FrameListContent::resizeToFrames()
{
    // The extra 34 pixels hold the 24 pixel button with 5 above and 5 below: three frames give a
    // height of 178 and a button at y = 149.
    setSize (std::max (getWidth(), 80), itemHeight * frameCount() + 34);
    resized();   // the add button follows the frame count even when the size stays
}

void FrameListContent::resized()
{
    addButton.setBounds ((getWidth() - 32) / 2 + 4, itemHeight * frameCount() + 5, 24, 24);
}

void FrameListContent::addFrame()
{
    if (pattern == nullptr)
        return;

    // In an empty list both currentIndex and the count are 0; the limit then gives 0, where
    // currentIndex + 1 would lie past the end.
    const int at = std::min (currentIndex + 1, frameCount());
    pattern->frames.insert (pattern->frames.begin() + at, Frame());
    currentIndex = at;
    selection = { at };
    update();
}

void FrameListContent::paint (juce::Graphics& g)
{
    for (int i = 0; i < frameCount(); ++i)
        paintItem (g, i);
}

void FrameListContent::paintItem (juce::Graphics& g, int i)
{
    const float W = (float) getWidth();
    const int y0 = itemHeight * i;
    const bool current = i == currentIndex, selected = selection.count (i) > 0;

    g.setColour (juce::Colour (current ? 0xFF5A5A5A : (selected ? 0xFF474747 : 0xFF3A3A3A)));
    g.fillRoundedRectangle (4.0f, (float) y0 + 4.0f, W - 8.0f, 44.0f, 5.0f);

    if (selected)
    {
        g.setColour (juce::Colour (current ? 0xFFFFB608 : 0x99FFB608));
        g.drawRoundedRectangle (5.0f, (float) y0 + 5.0f, std::max (W - 10.0f, 0.0f), 42.0f, 5.0f, current ? 1.5f : 1.2f);
    }

    const auto& frame = pattern->frames[(size_t) i];
    const juce::Rectangle<int> picture (8, y0 + 8, 70, 36);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (picture.toFloat(), 3.0f);
    PadRects rects {};
    layoutPadRects (picture, rects);
    for (int k = 0; k < numPadRects; ++k)
    {
        const int pad = padForRect (k);
        g.setColour (framePadColour (isValidPad (pad) ? frame.colors[(size_t) pad] : black, 0xFF2A2A2A));
        g.fillRect (shrunk (rects[(size_t) k], 0.3f));
    }

    // In rows at least 130 wide the text, which starts at 82, ends at W - 28, just left of the
    // delete and duplicate marks.
    const int textWidth = std::max (getWidth() - 8 - 70 - 32, 20);
    g.setColour (juce::Colour (editorAccent));
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText ("Frame " + juce::String (i + 1), 82, y0 + 8, textWidth, 18, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xFFBDBDBD));
    g.setFont (juce::Font (11.0f, juce::Font::plain));
    g.drawText (juce::String ("Rate: ") + Duration::divisionName (juce::jlimit (0, 9, frame.duration.step)),
                82, y0 + 26, textWidth, 16, juce::Justification::centredLeft, true);

    // The last remaining frame cannot be deleted, so it shows no cross; mouseDown tests the same
    // condition.
    if (frameCount() > 1)
    {
        g.setColour (juce::Colour (0xFF8A8A8A));
        g.drawLine (W - 26.0f, (float) y0 + 7.0f, W - 15.0f, (float) y0 + 18.0f, 1.6f);
        g.drawLine (W - 26.0f, (float) y0 + 18.0f, W - 15.0f, (float) y0 + 7.0f, 1.6f);
    }

    const float s = 7.44f;
    g.setColour (juce::Colour (0xFF8A8A8A));
    g.drawRoundedRectangle (W - 20.94f, (float) y0 + 26.5f, s, s, 1.5f, 1.2f);
    // Filling the front square hides the corner of the back one, so the two look like stacked
    // sheets.
    g.setColour (juce::Colour (0xFF3A3A3A));
    g.fillRoundedRectangle (W - 25.5f, (float) y0 + 31.06f, s, s, 1.5f);
    g.setColour (juce::Colour (0xFFBDBDBD));
    g.drawRoundedRectangle (W - 25.5f, (float) y0 + 31.06f, s, s, 1.5f, 1.2f);
}

void FrameListContent::mouseDown (const juce::MouseEvent& e)
{
    if (pattern == nullptr)
        return;

    const int W = getWidth(), x = e.getPosition().x, y = e.getPosition().y;
    const int n = frameCount();
    auto& frames = pattern->frames;

    // The marks lie inside the row, so they are tested before it. With a single frame, a click
    // where the cross would be falls through to the row and selects it. The loop is left right
    // after an insertion or deletion, because n and the row positions no longer fit the frames.
    for (int i = 0; i < n; ++i)
    {
        const int y0 = itemHeight * i;
        const bool inMarks = x >= W - 24 && x < W - 9;

        if (n > 1 && inMarks && y >= y0 + 9 && y < y0 + 24)
        {
            frames.erase (frames.begin() + i);
            currentIndex = std::max (i - 1, 0);
        }
        else if (inMarks && y >= y0 + 28 && y < y0 + 43)
        {
            const Frame copy = frames[(size_t) i];
            frames.insert (frames.begin() + i + 1, copy);
            currentIndex = i + 1;
        }
        else if (x > 3 && x < W - 4 && y >= y0 + 4 && y < y0 + itemHeight)
        {
            // Shift toggles a frame but never empties the selection. With {1, 3} selected and 3
            // current, a shift-click on 3 leaves {1} and makes 1, the highest index left, current;
            // another shift-click on 1 then changes nothing.
            if (e.mods.isShiftDown())
            {
                if (selection.count (i) == 0)
                {
                    selection.insert (i);
                    currentIndex = i;
                }
                else if (selection.size() >= 2)
                {
                    selection.erase (i);
                    if (currentIndex == i)
                        currentIndex = *selection.rbegin();
                }
                update();
                return;
            }
            currentIndex = i;
        }
        else
        {
            continue;
        }

        // Reducing the selection to one frame also drops indexes that an insertion or deletion has
        // shifted.
        selection = { currentIndex };
        update();
        return;
    }
}

} // namespace Brisel
} // namespace Lumenstation
