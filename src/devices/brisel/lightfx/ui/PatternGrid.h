#pragma once

#include "EditorButtons.h"
#include "PadLayout.h"
#include "devices/brisel/lightfx/engine/PatternOperation.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

namespace Lumenstation
{
namespace Brisel
{

/** The screen colour of a frame pad: its colour, or the given grey for black. */
juce::Colour framePadColour (Color c, juce::uint32 unlit);

/** One frame of a pattern as a picture of the pad controller, painted with the mouse: a click
    paints a pad with the brush (or erases it when it already has exactly the brush colour), a
    drag paints, the right button erases. */
class PatternGrid : public juce::Component
{
public:
    /** After every pad the mouse paints or erases. */
    std::function<void()> onChange;
    /** Before onChange, with the pad and its new colour. */
    std::function<void (int, Color)> onPadPainted;

    Color brush { 63, 0, 0 };
    Frame* frame = nullptr;
    const int* rootKey = nullptr;
    bool editable = true;
    juce::Rectangle<int> area;
    PadRects rects {};

    /** Sets the pad under the mouse in the frame; nothing off the pads, without a frame or while
        not editable. */
    void paintPadAt (const juce::MouseEvent& e, bool isMouseDown);

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent& e) override { paintPadAt (e, true); }
    void mouseDrag (const juce::MouseEvent& e) override { paintPadAt (e, false); }
};

/** The frames of a pattern as a list of small pictures with their names and rates; it keeps the
    current frame and the selection, and adds, duplicates and deletes frames. */
class FrameListContent : public juce::Component
{
public:
    static constexpr int itemHeight = 48;

    FrameListContent();

    /** A click, an added, duplicated or deleted frame. */
    std::function<void()> onSelectionChanged;
    Pattern* pattern = nullptr;
    int currentIndex = 0;
    std::set<int> selection { 0 };
    PlusButton addButton;

    /** Binds the pattern; the current frame is kept within its frames and becomes the selection. */
    void setPattern (Pattern* p);
    /** Resizes to the frames, repaints and reports a changed selection. */
    void update();
    int frameCount() const noexcept { return pattern != nullptr ? (int) pattern->frames.size() : 0; }
    void addFrame();

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void resizeToFrames();
    void paintItem (juce::Graphics&, int i);
};

} // namespace Brisel
} // namespace Lumenstation
