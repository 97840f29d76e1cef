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
    return getBounds() - frameOffset();
}

juce::Point<int> MonitorWindow::frameOffset() const
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return { frame->getLeft(), frame->getTop() };
   #endif

    return {};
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
    // Called before the system window goes on or off screen. As it is hidden, its bounds and
    // frame are still those it had on screen.
    if (! isVisible())
        lastPlace = placeNow();
    else
        placeForShowing();

    juce::DocumentWindow::visibilityChanged();
}

void MonitorWindow::placeForShowing()
{
    if (getPeer() == nullptr || lastPlace.isEmpty())
        return;

    // The system window goes where its frame was (the bounds are the content's, inside the
    // frame it had). The framework marks new bounds as the program's choice; openWindow, which
    // shows it, marks bounds that did not change.
    setBounds (lastPlace + frameOffset());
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
