#pragma once

#include "DeviceControl.h"
#include "PadLayout.h"
#include "devices/brisel/lightfx/engine/LightSignal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Lumenstation
{
namespace Brisel
{

/** The entry of a Preview operation in a chain's row: a small picture of the device's 80 lit
    pads and buttons in the colours the operation's screen shows, in the body of the control.
    It has no editor panel. Pressing a pictured pad reports a press, and releasing the mouse
    reports the release of that same pad. */
class PreviewControl : public DeviceControl
{
public:
    PreviewControl();
    ~PreviewControl() override;

    /** Press (true) and release (false) of a pictured pad, by pad position. */
    std::function<void (int pad, bool on)> onPadInput;

    int preferredWidth() const override;
    int preferredHeight() const override;

    /** Places the picture in the body: its top left corner, at most 200 wide, 1.95 times as wide
        as high; lays the pads out. */
    void setContentArea (juce::Rectangle<int> body) override;

    /** The first LED number whose rectangle holds the point, or -1. */
    int padIndexAt (juce::Point<int> p) const noexcept;

    /** Takes the colours of all 101 pad positions from the Preview operation's screen. */
    void setColours (const std::array<Color, numPads>& padColours);

    void paintContent (juce::Graphics&, juce::Rectangle<int>) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    std::array<Color, numPads> colours;
    juce::Rectangle<int> contentArea;
    PadRects padRects {};
    int hoveredPad = -1;
    int pressedPad = -1;

private:
    void hover (juce::Point<int> p);
    void report (int led, bool on);
};

} // namespace Brisel
} // namespace Lumenstation
