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
    auto bounds = getBounds();

   #if JUCE_LINUX || JUCE_BSD
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            bounds.translate (-frame->getLeft(), -frame->getTop());
   #endif

    return bounds;
}

void MonitorWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void MonitorWindow::resized()
{
    juce::DocumentWindow::resized();

    if (auto* content = getContentComponent())
        content->setBounds (getLocalBounds());
}

} // namespace Lumenstation
