#pragma once

#include "BriselProgramPalette.h"
#include "BriselRgbSliderPicker.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>
#include <vector>

namespace Lumenstation
{

/** How a click on the program page paints. */
enum class BriselFillTool : int { paint = 0, fillRow = 1, fillColumn = 2, fillAll = 3, pick = 4, erase = 5 };

/** How a painted light shines. */
enum class BriselFillEffect : int { staticColour = 0, flash = 1, pulse = 2 };

/** Gives each component an equal-width cell of the row, cells separated by gap, cut from the
    left of area (which keeps what remains). A gap wider than the row leaves cells of width 0. */
void layoutRow (juce::Rectangle<int>& area, const std::vector<juce::Component*>& items, int gap);

/** What the operation panel reports, each set by its owner and called only when set. */
struct BriselOperationCallbacks
{
    std::function<void (BriselFillTool)> onToolChanged;
    std::function<void (BriselFillEffect)> onEffectChanged;
    std::function<void (juce::Colour)> onColourChanged;
    /** The global brightness, 0-100. */
    std::function<void (int)> onBrightnessChanged;
    /** "Play Once" (loop false) and "Play Loop" (loop true) with the text field's text. */
    std::function<void (const juce::String&, bool)> onScrollingText;
    std::function<void()> onScrollingTextStop;
    /** "Save to USER1" (1) and "Save to USER2" (2). */
    std::function<void (int)> onSaveProgram;
};

/** The column of controls inside the program page's operation panel: tool, effect, colour
    (palette and RGB picker), global brightness, scrolling text and saving. It owns the user's
    choice of tool, effect and colour, keeps the colour a palette colour whenever the device will
    receive it as a palette index (Fill All, Flash, Pulse), and reports every choice and action
    through its callbacks. It sends nothing. Message thread only. */
class BriselOperationContent : public juce::Component,
                                public BriselOperationCallbacks
{
public:
    BriselOperationContent();
    ~BriselOperationContent() override;

    using juce::Component::setColour;

    /** Shows the colour on the picker and selects its palette cell when it equals a palette
        colour exactly (else none). Reports nothing. */
    void setColour (juce::Colour colour);
    /** Chooses a tool as its button does; Fill All forces the Static effect first. */
    void selectTool (BriselFillTool tool);
    /** Moves the colour to the nearest palette colour (and reports it) while the tool is Fill
        All or the effect is Flash or Pulse; otherwise enables the RGB picker. */
    void snapColourToPalette();

    BriselFillTool getTool() const noexcept      { return currentTool; }
    BriselFillEffect getEffect() const noexcept  { return currentEffect; }
    juce::Colour getColour() const noexcept      { return currentColour; }

    void resized() override;

    /** The preferred height for a width: the fixed rows plus the palette. */
    static int heightForWidth (int width);

    BriselFillTool currentTool = BriselFillTool::paint;
    BriselFillEffect currentEffect = BriselFillEffect::staticColour;

    std::array<juce::Label, 6> sectionLabels;
    /** "Paint", "Fill Row", "Fill Column", "Fill All", "Pick", "Erase". */
    std::array<juce::TextButton, 6> toolButtons;
    /** "Static", "Flash", "Pulse". */
    std::array<juce::TextButton, 3> effectButtons;
    BriselColourPalette palette;
    BriselRGBSliderPicker picker;
    juce::Colour currentColour;
    juce::Slider brightnessSlider;
    juce::TextEditor scrollingTextEditor;
    juce::TextButton playOnceButton { "Play Once" }, playLoopButton { "Play Loop" }, stopButton { "Stop" },
                     saveUser1Button { "Save to USER1" }, saveUser2Button { "Save to USER2" };
    juce::TextEditor infoText;

    static constexpr int toolRadioGroup = 19457, effectRadioGroup = 19458;

private:
    void addToggles (juce::TextButton* buttons, const char* const* names, int count, int radioGroup,
                     std::function<void (int)> choose);
    void chooseEffect (BriselFillEffect effect);
    void setEffectButtonsEnabled (bool staticEnabled, bool othersEnabled);
    void showOnPicker (juce::Colour colour);
    void reportColour();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselOperationContent)
};

} // namespace Lumenstation
