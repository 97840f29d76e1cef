/*
 * Builds the tool, effect, colour, brightness, scrolling-text and save controls and passes the
 * user's actions to the owner through callbacks. The current tool, effect and colour are the
 * shared state: each change of tool or effect runs snapColourToPalette, which decides whether the
 * picker is free or the colour must be a palette entry. Palette and picker show the same colour,
 * with a palette selection of -1 when the picker chose it. resized stacks the sections from top to
 * bottom, and heightForWidth must give the height that stack takes.
 */
#include "BriselOperationContent.h"
#include "BriselProtocol.h"
#include "lightfx/engine/LightSignal.h"

namespace Lumenstation
{

namespace
{
    const juce::Colour accent (0xFFFFB608);

    void styleButton (juce::TextButton& b)
    {
        b.setColour (juce::TextButton::textColourOffId, accent);
        b.setColour (juce::TextButton::textColourOnId, accent);
    }


    juce::String printableAscii()
    {
        juce::String s;
        // Space to tilde, 95 characters; the scrolling-text field accepts nothing else.
        for (juce::juce_wchar c = 32; c <= 126; ++c)
            s << juce::String::charToString (c);
        return s;
    }
}

// Cells are cut from the left of the caller's area, which shrinks. Width 300 with three items and
// gap 8 gives (300 - 16) / 3 = 94 each and leaves 2 pixels at the right; a null item leaves its
// cell blank.
void layoutRow (juce::Rectangle<int>& area, const std::vector<juce::Component*>& items, int gap)
{
    const int n = (int) items.size();
    if (n <= 0)
        return;

    // A gap wider than the row would make the division negative; such cells get no width.
    const int w = juce::jmax (0, (area.getWidth() - gap * (n - 1)) / n);
    for (int i = 0; i < n; ++i)
    {
        const auto cell = area.removeFromLeft (juce::jmin (area.getWidth(), w));
        if (items[(size_t) i] != nullptr)
            items[(size_t) i]->setBounds (cell);
        if (i < n - 1)
            area.removeFromLeft (juce::jmin (area.getWidth(), gap));
    }
}

//==============================================================================
void BriselOperationContent::addToggles (juce::TextButton* buttons, const char* const* names, int count, int radioGroup,
                                         std::function<void (int)> choose)
{
    // Both arrays must hold count entries, and the buttons must stay at the same address, since
    // each handler captures its button by reference.
    for (int i = 0; i < count; ++i)
    {
        auto& b = buttons[i];
        b.setButtonText (names[i]);
        b.setClickingTogglesState (true);
        b.setRadioGroupId (radioGroup, juce::dontSendNotification);
        b.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
        b.setColour (juce::TextButton::textColourOffId, accent);
        b.setColour (juce::TextButton::buttonOnColourId, accent);
        // The radio group also "clicks" the button it turns off: only the chosen one acts.
        b.onClick = [&b, i, choose]
        {
            if (b.getToggleState())
                choose (i);
        };
        addAndMakeVisible (b);
    }
}

BriselOperationContent::BriselOperationContent()
{
    // Same order as the sections in resized; sectionLabels must not have more entries than this
    // list.
    const char* titles[] = { "TOOL", "EFFECT", "COLOUR", "GLOBAL BRIGHTNESS", "SCROLLING TEXT", "SAVE TO DEVICE MEMORY" };
    for (size_t i = 0; i < sectionLabels.size(); ++i)
    {
        auto& l = sectionLabels[i];
        l.setText (titles[i], juce::dontSendNotification);
        l.setFont (juce::Font (15.0f, juce::Font::bold));
        l.setColour (juce::Label::textColourId, accent);
        addAndMakeVisible (l);
    }

    // The position in this list is cast to BriselFillTool, so both orders must agree; the effect
    // names below depend on BriselFillEffect in the same way.
    const char* tools[] = { "Paint", "Fill Row", "Fill Column", "Fill All", "Pick", "Erase" };
    addToggles (toolButtons.data(), tools, 6, toolRadioGroup, [this] (int i) { selectTool ((BriselFillTool) i); });
    const char* effects[] = { "Static", "Flash", "Pulse" };
    addToggles (effectButtons.data(), effects, 3, effectRadioGroup, [this] (int i) { chooseEffect ((BriselFillEffect) i); });

    // Set without a notification, so selectTool and chooseEffect do not run here.
    toolButtons[0].setToggleState (true, juce::dontSendNotification);
    effectButtons[0].setToggleState (true, juce::dontSendNotification);

    palette.onSelect = [this] (int index)
    {
        // The exact palette colour is kept here; the picker gets only its 7-bit form.
        currentColour = briselPaletteColour (index);
        showOnPicker (currentColour);
        reportColour();
    };
    addAndMakeVisible (palette);

    picker.onColourChanged = [this] (juce::Colour c)
    {
        currentColour = c;
        // A colour from the picker is not tied to a palette cell, so the selection is cleared.
        palette.selectedIndex = -1;
        palette.repaint();
        reportColour();
    };
    addAndMakeVisible (picker);

    brightnessSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    brightnessSlider.setRange (0.0, 100.0, 1.0);
    brightnessSlider.setValue (100.0, juce::dontSendNotification);
    brightnessSlider.setTextValueSuffix ("%");
    brightnessSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 52, 20);
    brightnessSlider.onValueChange = [this]
    {
        if (onBrightnessChanged)
            onBrightnessChanged ((int) brightnessSlider.getValue());
    };
    addAndMakeVisible (brightnessSlider);

    scrollingTextEditor.setMultiLine (false);
    scrollingTextEditor.setInputRestrictions (30, printableAscii());
    scrollingTextEditor.setTextToShowWhenEmpty ("Enter scrolling text...", juce::Colour (0xFF808080));
    scrollingTextEditor.setColour (juce::TextEditor::outlineColourId, accent);
    scrollingTextEditor.setColour (juce::TextEditor::focusedOutlineColourId, accent);
    addAndMakeVisible (scrollingTextEditor);

    for (auto* b : { &playOnceButton, &playLoopButton, &stopButton, &saveUser1Button, &saveUser2Button })
    {
        styleButton (*b);
        addAndMakeVisible (*b);
    }

    // Copied into the two play handlers below, since this local is gone by the time they run.
    auto play = [this] (bool loop)
    {
        if (onScrollingText)
            onScrollingText (scrollingTextEditor.getText(), loop);
    };
    playOnceButton.onClick = [play] { play (false); };
    playLoopButton.onClick = [play] { play (true); };
    stopButton.onClick = [this] { if (onScrollingTextStop) onScrollingTextStop(); };
    // The save buttons pass 1 and 2, not zero-based slots.
    saveUser1Button.onClick = [this] { if (onSaveProgram) onSaveProgram (1); };
    saveUser2Button.onClick = [this] { if (onSaveProgram) onSaveProgram (2); };

    infoText.setMultiLine (true);
    infoText.setReadOnly (true);
    infoText.setCaretVisible (false);
    infoText.setScrollbarsShown (false);
    infoText.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    infoText.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    infoText.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    infoText.setColour (juce::TextEditor::textColourId, juce::Colour (0xFFD3D3D3));
    infoText.setFont (juce::Font (12.0f));
    // The literal is split after \x97 because the hex escape would otherwise take in the 8 that
    // follows.
    infoText.setText (juce::String (juce::CharPointer_UTF8 (
        "Imports the current 8\xc3\x97" "8 colours into a USER preset so they survive a power cycle.")), false);
    addAndMakeVisible (infoText);

    // Goes through setColour so that palette selection and picker agree from the start.
    setColour (briselPaletteColour (5));
}

BriselOperationContent::~BriselOperationContent() = default;

//==============================================================================
void BriselOperationContent::setColour (juce::Colour colour)
{
    // Sets the colour without calling onColourChanged, unlike a choice made in the palette or the
    // picker.
    currentColour = colour;
    showOnPicker (colour);

    palette.selectedIndex = -1;
    // The first exact match is selected and alpha is ignored; without a match the selection stays
    // -1.
    for (int i = 0; i < 128; ++i)
    {
        const auto p = briselPaletteColour (i);
        if (p.getRed() == colour.getRed() && p.getGreen() == colour.getGreen() && p.getBlue() == colour.getBlue())
        {
            palette.selectedIndex = i;
            break;
        }
    }
    palette.repaint();
}

void BriselOperationContent::selectTool (BriselFillTool tool)
{
    currentTool = tool;
    // No notification, so the button's handler does not call back into selectTool; the clamp keeps
    // the index within the six buttons.
    toolButtons[(size_t) juce::jlimit (0, 5, (int) tool)].setToggleState (true, juce::dontSendNotification);

    if (tool == BriselFillTool::pick || tool == BriselFillTool::erase)
    {
        // The buttons are only disabled: currentEffect keeps its value for the next tool that uses
        // it.
        setEffectButtonsEnabled (false, false);
    }
    else if (tool == BriselFillTool::fillAll)
    {
        // Fill All sends one palette index for every light: it has no flashing or pulsing form.
        setEffectButtonsEnabled (true, false);
        // The owner hears the snapped colour first and then the effect; the common code below
        // snaps once more and reports the colour again before the tool.
        if (currentEffect != BriselFillEffect::staticColour)
        {
            effectButtons[0].setToggleState (true, juce::dontSendNotification);
            currentEffect = BriselFillEffect::staticColour;
            snapColourToPalette();
            if (onEffectChanged)
                onEffectChanged (currentEffect);
        }
    }
    else
    {
        setEffectButtonsEnabled (true, true);
    }

    // Runs once the effect is settled, because tool and effect together decide whether the picker
    // is usable.
    snapColourToPalette();
    if (onToolChanged)
        onToolChanged (tool);
}

void BriselOperationContent::chooseEffect (BriselFillEffect effect)
{
    currentEffect = effect;
    snapColourToPalette();
    if (onEffectChanged)
        onEffectChanged (effect);
}

void BriselOperationContent::snapColourToPalette()
{
    // The picker is free only for the static effect outside Fill All. A colour snapped earlier
    // stays snapped when the picker is enabled again, since the colour before it is not kept.
    if (currentTool != BriselFillTool::fillAll && currentEffect == BriselFillEffect::staticColour)
    {
        picker.setEnabled (true);
        return;
    }

    picker.setEnabled (false);
    const int index = Brisel::nearestPaletteIndex (currentColour);
    currentColour = briselPaletteColour (index);
    palette.selectedIndex = index;
    palette.repaint();
    showOnPicker (currentColour);
    reportColour();
}

void BriselOperationContent::setEffectButtonsEnabled (bool staticEnabled, bool othersEnabled)
{
    effectButtons[0].setEnabled (staticEnabled);
    effectButtons[1].setEnabled (othersEnabled);
    effectButtons[2].setEnabled (othersEnabled);
}

void BriselOperationContent::showOnPicker (juce::Colour c)
{
    // Scales 0-255 to the picker's 0-127 with rounding: 255 gives 127 and 128 gives 64.
    auto seven = [] (juce::uint8 v) { return juce::roundToInt (v * 127.0 / 255.0); };
    picker.setRGB (seven (c.getRed()), seven (c.getGreen()), seven (c.getBlue()));
}

void BriselOperationContent::reportColour()
{
    if (onColourChanged)
        onColourChanged (currentColour);
}

//==============================================================================
int BriselOperationContent::heightForWidth (int width)
{
    // The fixed heights and gaps in resized add up to 564, and a 12-pixel bottom margin makes 576,
    // so this number must change with them. The palette adds eight cells: width 344 gives 320 / 16
    // * 8 + 576 = 736.
    return (juce::jmax (width - 24, 16) / 16) * 8 + 576;
}

void BriselOperationContent::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (12);
    // Leaves 12 pixels on either side; the clamps keep a very narrow panel from getting a negative
    // width.
    area = area.withTrimmedLeft (juce::jmin (12, area.getWidth())).withWidth (juce::jmax (0, getWidth() - 24));

    auto take = [&area] (int height) { return area.removeFromTop (height); };
    auto row = [&] (int height, std::vector<juce::Component*> items)
    {
        // The strip is a copy, so layoutRow uses it up while area already stands at the next row.
        auto r = take (height);
        layoutRow (r, items, 8);
    };

    sectionLabels[0].setBounds (take (18));
    take (4);
    row (28, { &toolButtons[0], &toolButtons[1], &toolButtons[2] });
    take (6);
    row (28, { &toolButtons[3], &toolButtons[4], &toolButtons[5] });

    take (14);
    sectionLabels[1].setBounds (take (18));
    take (4);
    row (28, { &effectButtons[0], &effectButtons[1], &effectButtons[2] });

    take (14);
    sectionLabels[2].setBounds (take (18));
    take (4);
    // Whole pixels per cell keep the 16 by 8 grid even: an area 306 wide gives 19, so the palette
    // is 304 by 152 and 2 pixels stay free at the right.
    const int cell = area.getWidth() / 16;
    palette.setBounds (take (cell * 8).withWidth (cell * 16));
    take (8);
    picker.setBounds (take (84));

    take (14);
    sectionLabels[3].setBounds (take (18));
    take (4);
    brightnessSlider.setBounds (take (28));

    take (14);
    sectionLabels[4].setBounds (take (18));
    take (4);
    scrollingTextEditor.setBounds (take (28));
    take (6);
    row (28, { &playOnceButton, &playLoopButton, &stopButton });

    take (14);
    sectionLabels[5].setBounds (take (18));
    take (4);
    infoText.setBounds (take (44));
    take (6);
    row (28, { &saveUser1Button, &saveUser2Button });
}

} // namespace Lumenstation
