/*
 * Lays out two side panels: one shows a settings view or a placeholder, the other holds the mode,
 * channel and save controls. The viewport owns the settings view, while currentView is a plain
 * pointer used for sizing, so both have to change together. Switching the content ends in resized,
 * which gives the new view its size.
 */
#include "BriselCustomMode.h"

namespace Lumenstation
{

BriselCustomMode::PadSettingsPanel::PadSettingsPanel()
{
    viewport.setScrollBarsShown (true, false);
    placeholder.onLuminanceChanged = [this] (int value)
    {
        if (onBrightnessChanged)
            onBrightnessChanged (value);
    };
    // The placeholder is this panel's child over the viewport's area, and the viewport only ever
    // holds settings views: as the viewport's content it would be moved to the viewport's own
    // origin whenever the viewport lays out, away from the area the panel gives it.
    addAndMakeVisible (viewport);
    addAndMakeVisible (placeholder);
}

void BriselCustomMode::PadSettingsPanel::showView (BriselDeviceSideView* view)
{
    placeholder.setVisible (false);
    currentView = view;
    viewport.setViewedComponent (view, true);
    resized();
}

void BriselCustomMode::PadSettingsPanel::showPlaceHolder()
{
    // Cleared before the viewport deletes the view, so that a layout in between cannot reach a
    // deleted one.
    currentView = nullptr;
    viewport.setViewedComponent (nullptr);   // deletes the view shown until now
    placeholder.setVisible (true);
    resized();
}

void BriselCustomMode::PadSettingsPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF505050));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void BriselCustomMode::PadSettingsPanel::resized()
{
    const int w = juce::jmax (getWidth(), 0), h = juce::jmax (getHeight() - 20, 0);
    viewport.setBounds (0, 10, w, h);
    placeholder.setBounds (0, 10, w, h);
    if (currentView != nullptr)
    {
        currentView->setSize (w, h);
        // The width is set first, as the preferred height may depend on it. In a visible height of
        // 280, a view that wants 200 gets 280, and one that wants 500 gets 500 and scrolls.
        currentView->setSize (w, juce::jmax (currentView->getPreferredHeight(), h));
    }
}

//==============================================================================
BriselCustomMode::GlobalSettings::GlobalSettings()
{
    userModeSelector.addItemList (juce::StringArray::fromTokens ("User 1,User 2", ",", {}), 1);
    userModeSelector.setSelectedId (1, juce::dontSendNotification);
    // Ids start at 1, so ALL has id 1 and channel n has id n + 1.
    channelSelector.addItemList (juce::StringArray::fromTokens ("ALL,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", ",", {}), 1);
    channelSelector.setSelectedId (1, juce::dontSendNotification);
    saveButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFB608));
    saveButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFFB608));

    addAndMakeVisible (userModeLabel);
    addAndMakeVisible (userModeSelector);
    addAndMakeVisible (channelLabel);
    addAndMakeVisible (channelSelector);
    addAndMakeVisible (saveButton);
}

void BriselCustomMode::GlobalSettings::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF505050));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void BriselCustomMode::GlobalSettings::resized()
{
    const int width = juce::jmax (getWidth() - 20, 0);
    int y = 10, left = juce::jmax (getHeight() - 20, 0);
    // Rows shrink when the panel is too short, and a null component leaves a gap. A panel height
    // of 100 leaves 80 pixels: the first four rows use them up and the channel selector gets
    // height 0.
    auto row = [&] (juce::Component* c, int size)
    {
        const int height = juce::jmin (size, left);
        if (c != nullptr)
            c->setBounds (10, y, width, height);
        y += height;
        left -= height;
    };
    row (&userModeLabel, 25);
    row (&userModeSelector, 25);
    row (nullptr, 5);
    row (&channelLabel, 25);
    row (&channelSelector, 25);
    row (nullptr, 20);
    row (&saveButton, 25);
}

} // namespace Lumenstation
