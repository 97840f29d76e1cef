#pragma once

#include "ColourPicker.h"
#include "KeyGrid.h"
#include "PatternGrid.h"
#include "devices/core/DeviceLossWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Lumenstation
{
namespace Brisel
{

class LightOutput;

/** The content of the "Pattern" window: the frame list, the picture of the current frame to
    paint on, the brush colour, the root key, the pattern's playback settings and a preview that
    plays frames straight onto the device. Every control writes into the pattern at once.

    The window must not outlive the pattern: whoever opens it closes it before the pattern goes. */
class PatternWindowContent : public juce::Component,
                             private juce::Timer
{
public:
    static constexpr int defaultWidth = 780, defaultHeight = 540;
    /** Shortest time a frame stays on the device during a preview, in ms. */
    static constexpr int minimumPreviewStep = 20;

    explicit PatternWindowContent (Pattern& pattern);
    /** A preview still running is ended as stopPlayback ends it: the device is cleared. */
    ~PatternWindowContent() override;

    /** Plays the given frames (those outside the pattern left out) on the grid and the device;
        not while the device is not the connected, current one. The preview ends when the device
        is lost, with nothing more sent. */
    void startPlayback (std::vector<int> indexes);
    /** Ends a preview: clears the device and shows the current frame again. */
    void stopPlayback();
    void showPreviewStep();
    void sendFrameToDevice (const Frame& frame);
    void showCurrentFrame();
    void refreshFrameColours();
    /** Applies fn to every selected frame within the pattern, in ascending order, then repaints. */
    void forEachSelectedFrame (const std::function<void (Frame&)>& fn);

    bool isPreviewing() const noexcept { return previewing; }
    /** How long the previewed frame stays, in ms; 0 when no preview runs. */
    int getPreviewInterval() const noexcept { return getTimerInterval(); }

    void resized() override;

    Pattern& pattern;
    PatternGrid grid;
    ColorPickerHSV picker;
    ColorHistory recentColours, frameColours;
    RootKeyGrid rootKeyGrid;
    juce::Viewport frameViewport;
    FrameListContent frameList;
    juce::ComboBox modeBox;
    juce::Slider repeatsSlider, gateSlider, pinchSlider, rateSlider;
    juce::Label modeLabel, repeatsLabel, gateLabel, pinchLabel, rateLabel, infoLabel, rootKeyLabel;
    juce::ToggleButton bilateralButton { "Bilateral" }, infiniteButton { "Infinite" }, wrapButton { "Wrap" };
    juce::TextButton playButton { "Play" }, fireButton { "Fire" }, clearButton { "Clear" }, invertButton { "Invert" };

private:
    void timerCallback() override;
    void showBrush (Color c);
    /** Makes the frame list as wide as the viewport shows it. */
    void fitFrameList();
    /** The project's hardware output, or null without one. */
    LightOutput* hardwareOutput() const;
    /** Ends the preview's direct writes: stops the timer, sends the device dark and has the
        engine resend its own picture. */
    void endPreview();

    bool previewing = false;
    // A preview belongs to the device it plays on: it ends when that device is lost.
    std::unique_ptr<DeviceLossWatch> previewWatch;
    std::vector<int> previewOrder;
    int previewPosition = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternWindowContent)
};

/** The modal "Pattern" window around a PatternWindowContent it owns. The close button and
    Escape dismiss it; it is deleted when dismissed. */
class PatternWindow : public juce::DialogWindow
{
public:
    /** Built off the desktop, at its content's size: PatternEditor opens it. */
    explicit PatternWindow (Pattern& pattern);

    PatternWindowContent& getPatternContent() { return *static_cast<PatternWindowContent*> (getContentComponent()); }

    void closeButtonPressed() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternWindow)
};

} // namespace Brisel
} // namespace Lumenstation
