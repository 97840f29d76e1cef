#pragma once

#include "BriselControllerLayout.h"
#include "BriselOperationPanel.h"
#include "lightfx/engine/LightClock.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <memory>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** The pad controller's program page: a drawing of its 80 lights on which the user paints
    colours with six tools (paint, fill row, fill column, fill all, pick, erase) and a static,
    flashing or pulsing effect. Every click changes the drawing and is sent to the device at once;
    the operation panel beside it sets the global brightness, plays a scrolling text and saves the
    picture into one of the device's user slots, and Reset clears everything. The page only sends.

    Flashing and pulsing lights are animated on a 30 Hz clock, the message thread's timer unless
    the owner hands in another one. Message thread only. */
class BriselProgramPage : public juce::Component
{
public:
    /** One light of the drawing. */
    struct LedCell
    {
        juce::Rectangle<int> bounds;
        bool on = false;
        juce::Colour colour { offColour };
        int effect = 0;         // 0 static, 1 flash, 2 pulse
        int row = -1;           // 0 top buttons, 1-8 pad rows
        int column = -1;        // 0-7, 8 for the right-hand buttons
    };

    static constexpr int numLeds = BriselControllerLayout::numLeds;
    static constexpr juce::uint32 offColour = 0xFF333333;
    static constexpr int effectTimerMs = 1000 / 30;
    static constexpr double effectTickMs = 1000.0 / 30.0;

    BriselProgramPage (AppEnvironment* sender, Device* device, std::unique_ptr<Brisel::LightClock> clock = {});
    ~BriselProgramPage() override;

    void setDevice (Device* newDevice) noexcept { device = newDevice; }

    //==============================================================================
    /** The first LED whose cell holds the point (right and bottom edges excluded), -1 for none. */
    int getLedIndexAt (juce::Point<int> point) const;
    /** Applies the current tool to the drawing at an LED (0-79; others are ignored). */
    void applyToolAt (int led);
    /** Sends the current tool's result at an LED to the device (Pick sends nothing). */
    void applyTool (int led);
    /** Sets one light of the drawing (0-79); an unlit one keeps no colour or effect. */
    void setPad (int led, juce::Colour colour, int effect, bool on);
    /** Clears the drawing without sending anything. */
    void resetPads();
    /** The colour a light is drawn in now, with its effect at the animation time. */
    juce::Colour displayColour (const LedCell& cell) const;
    /** Runs the animation clock while some lit light flashes or pulses, else stops it. */
    void updateEffectTimer();
    void updateHoverPad (juce::Point<int> point);
    /** Clears the drawing and lets the text scroll across the device. */
    void sendScrollingText (const juce::String& text, bool loop);
    /** The Reset button: clears the drawing and the device. */
    void programReset();
    /** One tick of the animation clock. */
    void timerCallback();

    //==============================================================================
    const LedCell& getLed (int led) const            { return leds[(size_t) juce::jlimit (0, numLeds - 1, led)]; }
    int getHoverIndex() const noexcept               { return hoverIndex; }
    juce::Rectangle<int> getGridArea() const noexcept { return gridArea; }
    double getAnimationTime() const noexcept         { return animationTime; }
    bool isEffectTimerRunning() const                { return clock->getTimerInterval() > 0; }
    BriselFillTool getCurrentTool() const noexcept   { return currentTool; }
    BriselFillEffect getCurrentEffect() const noexcept { return currentEffect; }
    juce::Colour getCurrentColour() const noexcept   { return currentColour; }
    BriselOperationPanel& getOperationPanel() noexcept { return operationPanel; }
    juce::TextButton& getResetButton() noexcept      { return resetButton; }

    void parentHierarchyChanged() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void send (const juce::MidiMessage& message, const juce::String& description);

    AppEnvironment* sender;
    Device* device;
    std::array<LedCell, numLeds> leds;
    int hoverIndex = -1;
    juce::Rectangle<int> gridArea;
    double animationTime = 0.0;
    BriselOperationPanel operationPanel;
    juce::TextButton resetButton { "Reset" };
    BriselFillTool currentTool = BriselFillTool::paint;
    BriselFillEffect currentEffect = BriselFillEffect::staticColour;
    juce::Colour currentColour { 0xFFFF0000 };
    std::unique_ptr<Brisel::LightClock> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselProgramPage)
};

} // namespace Lumenstation
