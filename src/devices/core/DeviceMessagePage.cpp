/*
 * Shows a title above a read-only text; the constructor fills both once, and each resize places
 * them with a flex box built afresh.
 */
#include "DeviceMessagePage.h"

namespace Lumenstation
{

DeviceMessagePage::DeviceMessagePage (const juce::String& titleText, const juce::String& bodyText)
{
    title.setName ("bl_title");
    title.setFont (juce::Font ("Myriad Pro", "Regular", 24.0f));
    title.setText (titleText, juce::dontSendNotification);

    body.setMultiLine (true, true);
    body.setReadOnly (true);
    body.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00FFFFFF));
    body.setFont (juce::Font ("Myriad Pro", "Regular", 14.0f));
    body.setText (bodyText, false);

    addAndMakeVisible (title);
    addAndMakeVisible (body);
}

void DeviceMessagePage::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void DeviceMessagePage::resized()
{
    // The 40 pixels come off both sides: a page 600 wide gives 520, and one narrower than 80 gives
    // 0 instead of a negative width.
    const auto width = juce::jmax (0, getWidth() - 80);

    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::column;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignContent = juce::FlexBox::AlignContent::flexStart;
    box.alignItems = juce::FlexBox::AlignItems::flexStart;
    box.justifyContent = juce::FlexBox::JustifyContent::flexStart;
    // Neither item has a flex grow, so each keeps its 50 pixel minimum height and spare height
    // stays empty below the body.
    box.items.add (juce::FlexItem (title).withMinWidth ((float) width).withMinHeight (50.0f));
    box.items.add (juce::FlexItem (body).withMinWidth ((float) width).withMinHeight (50.0f));
    box.performLayout (juce::Rectangle<int> (40, 40, width, juce::jmax (0, getHeight() - 80)));
}

} // namespace Lumenstation
