/*
 * Draws the small icon buttons from their current bounds and runs the fading activity dots. A
 * flash sets a level owned by someone else to full and enters the fade in a shared clock, whose
 * ticks lower the level until the fade leaves again. After each change the fade calls its step
 * callback, through which the owner can repaint. The clock holds plain pointers, so a running fade
 * has to leave it before it is destroyed.
 */
#include "EditorButtons.h"

#include <algorithm>
#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    template <typename Colour>
    Colour pick (bool highlighted, bool down, Colour whenDown, Colour whenHighlighted, Colour otherwise)
    {
        // The pressed colour wins, since a button that is held down is usually highlighted as
        // well.
        return down ? whenDown : (highlighted ? whenHighlighted : otherwise);
    }

    // The square of side s = min (w, h) centred in bounds.
    juce::Rectangle<float> centredSquare (juce::Rectangle<float> b)
    {
        const float s = std::min (b.getWidth(), b.getHeight());
        return { b.getX() + (b.getWidth() - s) / 2.0f, b.getY() + (b.getHeight() - s) / 2.0f, s, s };
    }
}

void styleTitleLabel (juce::Label& label, const juce::String& text, float fontHeight, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colour (editorAccent));
    label.setFont (juce::Font (fontHeight, juce::Font::bold));
    label.setJustificationType (justification);
    // Clicks pass through to the component behind, which lets a title lie over an area that reacts
    // to the mouse.
    label.setInterceptsMouseClicks (false, false);
}

//==============================================================================
PlusButton::PlusButton() : juce::Button ("Add") {}

std::array<juce::Rectangle<float>, 2> PlusButton::barsFor (juce::Rectangle<float> b, float t)
{
    const float s = std::min (b.getWidth(), b.getHeight());
    // Half the length of a bar. In a square of 20 with t = 2, m is 5.6, so the horizontal bar runs
    // from 4.4 to 15.6 in x and from 9 to 11 in y.
    const float m = s * 0.28f;
    const float cx = b.getX() + b.getWidth() / 2.0f, cy = b.getY() + b.getHeight() / 2.0f;
    return { juce::Rectangle<float> (cx - m, cy - t / 2.0f, 2.0f * m, t),
             juce::Rectangle<float> (cx - t / 2.0f, cy - m, t, 2.0f * m) };
}

void PlusButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.setColour (pick (highlighted, down, juce::Colour (editorAccent).darker (0.4f),
                       juce::Colour (editorAccent), juce::Colour (0xFFBDBDBD)));
    for (auto& bar : barsFor (getLocalBounds().toFloat(), thickness))
        g.fillRect (bar);
}

//==============================================================================
CloseButton::CloseButton() : juce::Button ("close") {}

void CloseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.setColour (pick (highlighted, down, juce::Colour (0xFFFFFFFF), juce::Colour (0xFFE8E8E8),
                       juce::Colour (0xFF8A8A8A)));
    const auto square = centredSquare (getLocalBounds().toFloat());
    const float s = square.getWidth();
    // The cross fills the middle 40 percent, with 30 percent free on either side: a square of 16
    // gives lines from 4.8 to 11.2.
    const float d = std::max (0.0f, 0.4f * s);
    const float left = square.getX() + 0.3f * s, top = square.getY() + 0.3f * s;
    g.drawLine (left, top, left + d, top + d, 1.8f);
    g.drawLine (left + d, top, left, top + d, 1.8f);
}

//==============================================================================
EditIconButton::EditIconButton() : juce::Button ("edit") {}

void EditIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.setColour (pick (highlighted, down, juce::Colour (editorAccent), juce::Colour (0xFFFFD36B),
                       juce::Colour (0xFFBDBDBD)));
    const auto square = centredSquare (getLocalBounds().toFloat());
    const float s = square.getWidth();
    // The frame's side; with the 0.16 offset on both sides it fills the square, as 0.16 + 0.68 +
    // 0.16 = 1. A square of 25 gives a frame of 17 that starts at 4.
    const float o = std::max (0.0f, 0.68f * s);
    const float l = square.getX() + 0.16f * s, m = square.getY() + 0.16f * s;
    const float A = std::max (1.5f, 0.085f * s);
    const float t = 0.16f * o, v = 0.46f * o;

    // The rounded square, open at its top right corner where the pencil sits.
    juce::Path frame;
    // Starts on the top edge and runs anticlockwise to the right edge, leaving 0.46 of the side
    // open on both edges next to the corner.
    frame.startNewSubPath (l + o - v, m);
    frame.lineTo (l + t, m);
    frame.quadraticTo (l, m, l, m + t);
    frame.lineTo (l, m + o - t);
    frame.quadraticTo (l, m + o, l + t, m + o);
    frame.lineTo (l + o - t, m + o);
    frame.quadraticTo (l + o, m + o, l + o, m + o - t);
    frame.lineTo (l + o, m + v);
    g.strokePath (frame, juce::PathStrokeType (A, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const juce::Point<float> tip (l + v, m + 0.5f * o);
    const juce::Point<float> upper (l + 1.06f * o, m - 0.06f * o);
    // The shaft ends 30 percent of the way up from the tip, and the nib triangle fills the rest.
    const auto lowerEnd = tip + (upper - tip) * 0.3f;
    g.drawLine ({ upper, lowerEnd }, 1.6f * A);

    const auto along = upper - tip;
    // The lower limit avoids a division by zero when the button has no size and both points
    // coincide.
    const float length = std::max (0.001f, along.getDistanceFromOrigin());
    const juce::Point<float> across (-along.y / length * 0.85f * A, along.x / length * 0.85f * A);
    juce::Path nib;
    nib.addTriangle (tip, lowerEnd + across, lowerEnd - across);
    g.fillPath (nib);
}

//==============================================================================
ActivityDot::ActivityDot()
{
    setInterceptsMouseClicks (false, false);
}

namespace
{
    /** The one 30 Hz timer of all running fades; it runs only while some fade does. */
    struct FadeClock : juce::Timer
    {
        // Not owned. A fade is listed at most once, because flash() joins only when it is not
        // already fading.
        std::vector<ActivityFade*> fades;

        void join (ActivityFade* f)
        {
            fades.push_back (f);
            if (! isTimerRunning())
                startTimerHz (30);
        }

        void leave (ActivityFade* f)
        {
            fades.erase (std::remove (fades.begin(), fades.end(), f), fades.end());
            if (fades.empty())
                stopTimer();
        }

        void timerCallback() override
        {
            // A step may end its fade or delete other fades' owners: step a copy, skipping the
            // fades that have left meanwhile.
            const auto running = fades;
            for (auto* f : running)
                if (std::find (fades.begin(), fades.end(), f) != fades.end())
                    f->step();
        }
    };

    FadeClock& fadeClock()
    {
        static FadeClock clock;
        return clock;
    }
}

// The level stays with the owner and is changed in place, so it must outlive the fade.
// DeviceControl declares its activity before its fade for this reason.
ActivityFade::ActivityFade (float& levelToFade, std::function<void()> stepped)
    : level (levelToFade), onStep (std::move (stepped))
{
}

ActivityFade::~ActivityFade()
{
    if (fading)
        fadeClock().leave (this);
}

void ActivityFade::flash()
{
    level = 1.0f;
    if (! fading)
    {
        fading = true;
        fadeClock().join (this);
    }
    // Shows the full level at once instead of waiting for the first tick.
    if (onStep)
        onStep();
}

void ActivityFade::step()
{
    // From 1.0 the level goes to 0.88, 0.76 and so on; it is about 0.04 after eight steps, and the
    // ninth ends the fade.
    level -= 0.12f;
    if (level <= 0.0f)
    {
        level = 0.0f;
        // step() can also be called from outside the clock, as DeviceControl::timerCallback()
        // does, when the fade may not be running.
        if (fading)
        {
            fading = false;
            fadeClock().leave (this);
        }
    }
    // Also called on the last step, so that the owner can repaint without the dot.
    if (onStep)
        onStep();
}

void ActivityDot::flash()
{
    fade.flash();
}

juce::Rectangle<float> ActivityDot::dotArea() const
{
    // At most 6 pixels, less in a smaller component: 20 by 10 gives a dot of 6 at (7, 2), 4 by 10
    // one of 4 at (0, 3).
    const float d = (float) std::min ({ getWidth(), getHeight(), 6 });
    return { ((float) getWidth() - d) / 2.0f, ((float) getHeight() - d) / 2.0f, d, d };
}

void ActivityDot::paint (juce::Graphics& g)
{
    if (level <= 0.0f)
        return;
    g.setColour (juce::Colour (editorAccent).withAlpha (juce::jlimit (0.0f, 1.0f, level)));
    g.fillEllipse (dotArea());
}

} // namespace Brisel
} // namespace Lumenstation
