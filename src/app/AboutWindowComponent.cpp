/*
 * Fills the About window once in the constructor, then only paints a flat background and places
 * the parts. The layout cuts strips off one shrinking rectangle, so the order of the cuts decides
 * where each part lands.
 */
#include "AboutWindowComponent.h"

namespace Lumenstation
{

AboutWindowComponent::AboutWindowComponent()
{
    title.setFont (juce::Font (35.0f, juce::Font::bold));
    version.setText (versionText (juce::Time::getCompilationDate()), juce::dontSendNotification);
    link.setTooltip ({});

    for (auto* label : { &title, &version, &copyright })
    {
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (label);
    }
    addAndMakeVisible (link);
}

juce::String AboutWindowComponent::versionText (juce::Time buildDate)
{
    // JUCE counts months from 0 in both getMonth and getMonthName, so the value passes through
    // without an adjustment. Only the month name is translated.
    return "v" + juce::String (versionNumber) + "\nBuild date: " + juce::String (buildDate.getDayOfMonth()) + " "
           + TRANS (juce::Time::getMonthName (buildDate.getMonth(), true)) + " " + juce::String (buildDate.getYear());
}

void AboutWindowComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff505050));
}

void AboutWindowComponent::resized()
{
    auto area = getLocalBounds();
    area.removeFromBottom (20);
    area.removeFromRight (150);

    auto left = area.removeFromLeft (150);
    left.removeFromTop (256);
    copyright.setBounds (left.removeFromBottom (20));

    // Puts the title just above the middle: an area 380 high gives 380 / 2 - 40 = 150 above it.
    // Below a height of 80 the result would be negative, so it stops at 0.
    area.removeFromTop (juce::jmax (0, area.getHeight() / 2 - 40));
    title.setBounds (area.removeFromTop (40));
    area.removeFromTop (10);
    version.setBounds (area.removeFromTop (40));
    area.removeFromTop (10);
    link.setBounds (area.removeFromBottom (20));
}

} // namespace Lumenstation
