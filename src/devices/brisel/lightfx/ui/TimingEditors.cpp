/*
 * Builds the panels for delay, loop, hold, refresh, clear and output operations from a few shared
 * helpers. The helpers for counts, toggles and mode lists show the stored value without
 * notification, then install a callback that writes each user change back through a reference, so
 * the operation must outlive its panel. In the loop and hold panels one setting decides whether
 * others apply, so an extra callback runs after the write and updates which controls are enabled.
 */
#include "TimingEditors.h"
#include "EditorControls.h"

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    // Shared by the delay, loop and hold rows; the clear and output panels use narrower labels of
    // their own.
    constexpr int labelWidth = 56;
    constexpr float dimmedAlpha = 0.5f;

    void addLabel (juce::Component& panel, juce::Label& label, const juce::String& text)
    {
        styleEditorLabel (label, text);
        panel.addAndMakeVisible (label);
    }

    /** The length and gate rows of a timed operation's panel. */
    void addTimingRows (juce::Component& panel, juce::Label& durationLabel, const juce::String& durationText,
                        juce::Slider& durationSlider, Duration& duration,
                        juce::Label& gateLabel, juce::Slider& gateSlider, double& gate)
    {
        addLabel (panel, durationLabel, durationText);
        setUpDivisionSlider (durationSlider, duration);
        panel.addAndMakeVisible (durationSlider);
        addLabel (panel, gateLabel, "Gate");
        setUpGateSlider (gateSlider, gate);
        panel.addAndMakeVisible (gateSlider);
    }

    /** A slider of whole numbers in min..max starting at value; a change writes the value. */
    void setUpCountSlider (juce::Component& panel, juce::Slider& slider, int& value, int minimum, int maximum,
                           int textBoxWidth, std::function<void()> onChange = {})
    {
        styleEditorSlider (slider, countTrackColour, textBoxWidth);
        // The range has to come before the value, because a JUCE slider limits a value to its
        // current range: a stored 100 set first would be cut to the default maximum of 10.
        slider.setRange (minimum, maximum, 1.0);
        slider.setNumDecimalPlacesToDisplay (0);
        slider.setValue (value, juce::dontSendNotification);
        slider.onValueChange = [&slider, &value, onChange]
        {
            // The range starts on a whole number and moves in steps of 1, so the cast drops no
            // fraction.
            value = (int) slider.getValue();
            if (onChange)
                onChange();
        };
        panel.addAndMakeVisible (slider);
    }

    /** A toggle showing state; a click writes its state there. */
    void setUpToggle (juce::Component& panel, juce::ToggleButton& toggle, const juce::String& text, bool& state,
                      std::function<void()> onChange = {})
    {
        toggle.setButtonText (text);
        toggle.setColour (juce::ToggleButton::textColourId, juce::Colour (editorLabelGrey));
        toggle.setToggleState (state, juce::dontSendNotification);
        toggle.onClick = [&toggle, &state, onChange]
        {
            // Written before onChange runs, because the panels' update methods read the
            // operation's field and not the toggle.
            state = toggle.getToggleState();
            if (onChange)
                onChange();
        };
        panel.addAndMakeVisible (toggle);
    }

    /** A mode list with ids 1..n for the modes 0..n-1, showing mode; a choice writes it. */
    void setUpModeBox (juce::Component& panel, juce::ComboBox& box, const juce::StringArray& names, int& mode,
                       std::function<void()> onChange = {})
    {
        styleEditorComboBox (box);
        box.addItemList (names, 1);
        box.setSelectedId (mode + 1, juce::dontSendNotification);
        box.onChange = [&box, &mode, onChange]
        {
            // Id 0 means that nothing is selected. Leaving here keeps the last mode, where the
            // subtraction below would store -1.
            if (box.getSelectedId() == 0)
                return;
            mode = box.getSelectedId() - 1;
            if (onChange)
                onChange();
        };
        panel.addAndMakeVisible (box);
    }

    // Sets the enabled state and the alpha together in both directions, so a later call with true
    // also undoes the dimming.
    void setUsable (juce::Component& c, bool usable)
    {
        c.setEnabled (usable);
        c.setAlpha (usable ? 1.0f : dimmedAlpha);
    }

    /** Three labelled rows with 2 px gaps, then the toggle in a row of 22 px. */
    void layoutThreeRowsAndToggle (juce::Rectangle<int> area, juce::Label& l1, juce::Component& c1, juce::Label& l2,
                                   juce::Component& c2, juce::Label& l3, juce::Component& c3, juce::Component& toggle)
    {
        layoutLabelledControl (area, l1, c1, labelWidth, 2);
        layoutLabelledControl (area, l2, c2, labelWidth, 2);
        layoutLabelledControl (area, l3, c3, labelWidth, 2);
        // The toggle comes last and takes what the rows left, up to 22: with 15 pixels remaining
        // it is 15 high.
        toggle.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 22)));
    }
}

//==============================================================================
DelayEditor::DelayEditor (Delay* d) : DeviceEditor (d), delay (d)
{
    // Neither setting switches the other off, so no extra callback or update method is needed.
    addTimingRows (*this, durationLabel, "Duration", durationSlider, delay->time, gateLabel, gateSlider, delay->gate);
}

void DelayEditor::resized()
{
    auto area = getLocalBounds();
    layoutLabelledControl (area, durationLabel, durationSlider, labelWidth, 4);
    layoutLabelledControl (area, gateLabel, gateSlider, labelWidth, 4);
}

//==============================================================================
LoopEditor::LoopEditor (Loop* l) : DeviceEditor (l), loop (l)
{
    addTimingRows (*this, rateLabel, "Rate", rateSlider, loop->rate, gateLabel, gateSlider, loop->gate);
    addLabel (*this, repeatsLabel, "Repeats");
    setUpCountSlider (*this, repeatsSlider, loop->repeats, 1, 128, 48);
    setUpToggle (*this, holdToggle, "Hold (repeat while held)", loop->hold, [this] { updateRepeatsRow(); });
    // The toggle was set without notification, so its callback has not run; this call applies a
    // stored hold to the repeats row.
    updateRepeatsRow();
}

void LoopEditor::updateRepeatsRow()
{
    // Only the controls change here. The stored repeat count is left alone and applies again once
    // hold is switched off.
    repeatsSlider.setEnabled (! loop->hold);
    repeatsLabel.setAlpha (loop->hold ? dimmedAlpha : 1.0f);
}

void LoopEditor::resized()
{
    layoutThreeRowsAndToggle (getLocalBounds(), rateLabel, rateSlider, gateLabel, gateSlider, repeatsLabel, repeatsSlider, holdToggle);
}

//==============================================================================
HoldEditor::HoldEditor (Hold* h) : DeviceEditor (h), hold (h)
{
    addTimingRows (*this, durationLabel, "Duration", durationSlider, hold->time, gateLabel, gateSlider, hold->gate);
    addLabel (*this, modeLabel, "Mode");
    // The position picked is stored as holdMode, which updateControls compares with Hold's
    // constants, so the names must keep the order of those constants.
    setUpModeBox (*this, modeBox, { "Trigger", "Minimum", "Infinite" }, hold->holdMode, [this] { updateControls(); });
    setUpToggle (*this, releaseToggle, "Release (react on note-off)", hold->release);
    updateControls();
}

void HoldEditor::updateControls()
{
    // The two tests are independent. "Trigger" leaves everything usable, "Minimum" disables only
    // the release toggle, and "Infinite" disables the duration and gate but keeps the release
    // toggle.
    const bool timed = hold->holdMode != Hold::infinite;
    durationSlider.setEnabled (timed);
    gateSlider.setEnabled (timed);
    durationLabel.setAlpha (timed ? 1.0f : dimmedAlpha);
    gateLabel.setAlpha (timed ? 1.0f : dimmedAlpha);
    setUsable (releaseToggle, hold->holdMode != Hold::minimum);
}

void HoldEditor::resized()
{
    layoutThreeRowsAndToggle (getLocalBounds(), durationLabel, durationSlider, gateLabel, gateSlider, modeLabel, modeBox, releaseToggle);
}

//==============================================================================
RefreshEditor::RefreshEditor (Refresh* r) : DeviceEditor (r), refresh (r)
{
    // Labels count from 1 and indexes from 0, so "Macro 1" writes macros[0]. The toggles refer
    // directly to the entries, so macros needs one for each toggle.
    for (size_t i = 0; i < macroToggles.size(); ++i)
        setUpToggle (*this, macroToggles[i], "Macro " + juce::String ((int) i + 1), refresh->macros[i]);
}

void RefreshEditor::resized()
{
    auto area = getLocalBounds();
    // The preferred height of 88 gives four rows of 22. The division rounds down, so a height of
    // 90 leaves 2 pixels unused, and the minimum of 1 covers a panel without height.
    const int rowHeight = juce::jmax (area.getHeight() / 4, 1);
    for (auto& toggle : macroToggles)
        toggle.setBounds (area.removeFromTop (juce::jmin (rowHeight, area.getHeight())));
}

//==============================================================================
ClearEditor::ClearEditor (Clear* c) : DeviceEditor (c), clear (c)
{
    addLabel (*this, modeLabel, "Mode");
    // Stores 0, 1 or 2 by list position. Nothing else in the panel depends on the mode, so no
    // extra callback is passed.
    setUpModeBox (*this, modeBox, { "Lights", "Multi", "Both" }, clear->mode);
}

void ClearEditor::resized()
{
    auto area = getLocalBounds();
    modeLabel.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 44)));
    // Centred in the height left: a panel 26 high puts the box at y = 1.
    modeBox.setBounds (area.getX(), (area.getHeight() - 24) / 2, area.getWidth(), 24);
}

//==============================================================================
OutputEditor::OutputEditor (Output* o) : DeviceEditor (o), output (o)
{
    addLabel (*this, trackLabel, "Track");
    // The number is shown and stored as it is, with no shift by one, and -1 is a permitted value.
    setUpCountSlider (*this, targetSlider, output->target, -1, 15, 44);
}

void OutputEditor::resized()
{
    auto area = getLocalBounds();
    trackLabel.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 48)));
    // The slider takes the rest of the row, 142 of the preferred 190 pixels.
    targetSlider.setBounds (area);
}

} // namespace Brisel
} // namespace Lumenstation
