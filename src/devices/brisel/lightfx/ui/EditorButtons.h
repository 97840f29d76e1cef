#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace Lumenstation
{
namespace Brisel
{

/** The accent colour of the light-effect editor. */
constexpr juce::uint32 editorAccent = 0xFFFFB608;

/** A bold title in the accent colour that lets every mouse click through to its parent. */
void styleTitleLabel (juce::Label& label, const juce::String& text, float fontHeight, juce::Justification justification);

/** A self-drawn plus sign: adds a track, an operation, an inner chain, a row or a frame. */
class PlusButton : public juce::Button
{
public:
    PlusButton();

    /** The horizontal and vertical bar of the plus sign drawn in bounds. */
    static std::array<juce::Rectangle<float>, 2> barsFor (juce::Rectangle<float> bounds, float thickness);

    float thickness = 3.0f;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

/** A self-drawn cross: removes an operation or an inner chain. */
class CloseButton : public juce::Button
{
public:
    CloseButton();
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

/** A pencil over a rounded square: opens an editing window. */
class EditIconButton : public juce::Button
{
public:
    EditIconButton();
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

/** The level of an activity light: a flash sets it full and starts the 30 Hz timer unless it
    runs; each tick takes 0.12 off and stops the timer at 0, so one flash fades in 9 ticks. */
/** Fades an activity level from 1 to 0 by 0.12 per tick at 30 Hz. Every fading level of the
    program steps on one shared timer, so fifty flashing dots cost one timer, not fifty. */
class ActivityFade
{
public:
    /** stepped runs after each change of the level (the owner repaints). */
    ActivityFade (float& levelToFade, std::function<void()> stepped);
    ~ActivityFade();

    /** The level becomes 1; a fade that is running goes on at its own pace. */
    void flash();
    /** One tick: the level drops by 0.12; at 0 or below it is 0 and the fade ends. */
    void step();
    bool isFading() const noexcept { return fading; }

private:
    float& level;
    std::function<void()> onStep;
    bool fading = false;

    JUCE_DECLARE_NON_COPYABLE (ActivityFade)
};

/** A small dot that flashes when signals pass through what it watches and fades out at 30 Hz.
    It lets every mouse click through. */
class ActivityDot : public juce::Component
{
public:
    ActivityDot();

    /** Lights the dot fully; a dot that is still fading keeps its running timer. */
    void flash();

    /** The filled circle in local coordinates: at most 6 across, centred. */
    juce::Rectangle<float> dotArea() const;

    bool isFading() const noexcept { return fade.isFading(); }

    void paint (juce::Graphics&) override;
    /** One tick of the fade. */
    void timerCallback() { fade.step(); }

    float level = 0.0f;

private:
    ActivityFade fade { level, [this] { repaint(); } };
};

} // namespace Brisel
} // namespace Lumenstation
