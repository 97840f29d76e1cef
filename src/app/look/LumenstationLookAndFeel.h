#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "LumenstationColourIds.h"

namespace Lumenstation
{

/** The program's only look-and-feel: dark grey surfaces, white text, one orange
    accent and the embedded faces. The main component creates it, calls
    setUpColours and then installs it as the framework's default. */
class LumenstationLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The family name the look-and-feel's own fonts ask for, and the other
        name that selects the embedded faces too. */
    static constexpr const char* ownFamilyName = "Miryad Pro";
    static constexpr const char* alternativeFamilyName = "Myriad Pro";

    static constexpr juce::uint32 accent = 0xFFFFB608;
    static constexpr juce::uint32 surface = 0xFF333333;

    LumenstationLookAndFeel() = default;

    /** Writes the program's colour table into this look-and-feel. */
    void setUpColours();

    /** A font of the program's family with a style and a height. */
    static juce::Font ownFont (const juce::String& style, float height);

    /** Light, Regular or Semibold for the program's family names with exactly
        those styles; the Regular face for every other family or style. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                   juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;

    /** The framework's row of a file list, with its size and date columns in
        fileDetailsTextColourId, readable on the list's grey. */
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&, const juce::String& filename,
                             juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;

    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    int getDefaultMenuBarHeight() override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                          juce::MenuBarComponent&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;

    juce::Font getTabButtonFont (juce::TabBarButton&, float height) override;

    void drawGroupComponentOutline (juce::Graphics&, int w, int h, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;

    void drawConcertinaPanelHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                    bool isMouseOver, bool isMouseDown,
                                    juce::ConcertinaPanel&, juce::Component& panel) override;

    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar,
                                          bool isMouseOver, bool isMouseDragging) override;

    /** The framework's alert box, with its icon drawn whole inside the box's
        icon column (left of the text) instead of partly off its top-left corner. */
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    /** drawAlertBox's surface: outline, background and icon of a box with
        those local bounds; returns the left edge of the text. */
    static int drawAlertSurface (juce::Graphics&, juce::Rectangle<int> localBounds, juce::MessageBoxIconType,
                                 juce::Colour background, juce::Colour outline);

    /** The framework's bar, with its text readable on both parts of the bar:
        white on the empty track, the surface colour on the filled part. */
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height,
                          double progress, const juce::String& textToShow) override;

    /** The knob picture rotary sliders are drawn with (decoded once). */
    static juce::Image getKnobImage();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenstationLookAndFeel)
};

} // namespace Lumenstation
