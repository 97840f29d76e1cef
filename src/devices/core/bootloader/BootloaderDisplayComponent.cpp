/*
 * Builds and lays out the page shown for a device in bootloader mode. The constructor sets up the
 * texts and routes a button click to the callback it was given; the component knows nothing of the
 * update itself. Sizes are fixed, so resizing only moves the column's edges.
 */
#include "BootloaderDisplayComponent.h"

namespace Lumenstation
{

BootloaderDisplayComponent::BootloaderDisplayComponent (juce::String caption, std::function<void()> callback)
    : buttonText (std::move (caption)), onUpdate (std::move (callback))
{
    titleLabel.setFont (juce::Font ("Myriad Pro", "Regular", 24.0f));
    titleLabel.setName ("bl_title");
    titleLabel.setText ("Bootloader Mode", juce::dontSendNotification);
    addAndMakeVisible (titleLabel);

    // The hints are text editors used as wrapping labels: read-only, with a fully transparent
    // outline. The font is set before the text because a TextEditor applies it only to text added
    // afterwards.
    const auto setUpHint = [this] (juce::TextEditor& hint, const juce::String& text)
    {
        hint.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00FFFFFF));
        hint.setMultiLine (true, true);
        hint.setReadOnly (true);
        hint.setFont (juce::Font ("Myriad Pro", "Regular", 16.0f));
        hint.setText (text, false);
        addAndMakeVisible (hint);
    };
    setUpHint (updateHintText, "Click the UPDATE button to update the connected device.");
    setUpHint (restartHintText, "At the end of the update procedure please RESTART the Lumenstation App.");

    // Uses the member, since caption has already been moved from.
    updateButton.setButtonText (buttonText);
    updateButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF505050));
    updateButton.onClick = [this]
    {
        // Calling an empty std::function throws, so a page made without a callback ignores the
        // click.
        if (onUpdate)
            onUpdate();
    };
    addAndMakeVisible (updateButton);
}

BootloaderDisplayComponent::~BootloaderDisplayComponent()
{
    // The click handler captures this and uses onUpdate, which is destroyed before the button; it
    // is therefore cut off first.
    updateButton.onClick = nullptr;
    onUpdate = nullptr;
}

void BootloaderDisplayComponent::paint (juce::Graphics& g)
{
    // The corners outside the rounding stay unpainted: the parent shows through.
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void BootloaderDisplayComponent::resized()
{
    // Every item keeps its minimum size: a narrow display gives the texts no width, a short one
    // cuts the button off; nothing shrinks or grows.
    const auto area = getLocalBounds().reduced (40);   // W - 80 by H - 80, never negative
    const auto w = (float) area.getWidth();

    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::column;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignContent = juce::FlexBox::AlignContent::flexStart;
    box.alignItems = juce::FlexBox::AlignItems::flexStart;
    box.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    const auto item = [] (juce::Component& c, float width, float height)
    {
        // Zero grow and shrink factors keep each item at its minimum size. In a 400 by 300 display
        // the title starts at y 40, the hints at 90 and 115, and the button at 140, ending at 180.
        return juce::FlexItem (c).withMinWidth (width).withMinHeight (height).withFlex (0.0f, 0.0f);
    };
    box.items.add (item (titleLabel, w, 50.0f));
    box.items.add (item (updateHintText, w, 25.0f));
    box.items.add (item (restartHintText, w, 25.0f));
    box.items.add (item (updateButton, 80.0f, 40.0f));

    box.performLayout (area);
}

} // namespace Lumenstation
