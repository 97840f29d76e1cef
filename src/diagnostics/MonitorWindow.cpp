#include "MonitorWindow.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{

MonitorWindow::MonitorWindow (const juce::String& title, juce::Colour backgroundColour, int requiredButtons,
                              DesktopPlacement placement)
    : juce::DocumentWindow (title, backgroundColour, requiredButtons, false)
{
    if (placement == DesktopPlacement::now)
        putOnDesktop();
}

void MonitorWindow::putOnDesktop()
{
    if (! isOnDesktop() && canAddWindowsToDesktop())
        addToDesktop();
}

juce::Rectangle<int> MonitorWindow::getBoundsToRestore() const
{
    return isVisible() && isOnDesktop() ? placeNow() : lastPlace;
}

juce::Rectangle<int> MonitorWindow::placeNow() const
{
    auto bounds = getBounds();

   #if JUCE_LINUX || JUCE_BSD
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            bounds.translate (-frame->getLeft(), -frame->getTop());
   #endif

    return bounds;
}

void MonitorWindow::rememberPlace()
{
    if (isVisible() || ! isOnDesktop())
        lastPlace = placeNow();
}

void MonitorWindow::moved()
{
    juce::DocumentWindow::moved();
    rememberPlace();
}

void MonitorWindow::visibilityChanged()
{
    // Called as the window is hidden, before the system window goes off screen: its bounds and
    // frame are still those it had on screen.
    if (! isVisible())
        lastPlace = placeNow();

    juce::DocumentWindow::visibilityChanged();
}

void MonitorWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void MonitorWindow::resized()
{
    juce::DocumentWindow::resized();
    rememberPlace();

    if (auto* content = getContentComponent())
        content->setBounds (getLocalBounds());
}

} // namespace Lumenstation
