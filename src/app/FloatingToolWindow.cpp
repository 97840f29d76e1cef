/*
 * Builds a dialog that opens inside its own constructor and then belongs to the creator's pointer.
 * The close button and Escape both empty that pointer, so it is null once the window is gone.
 */
#include "FloatingToolWindow.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{

FloatingToolWindow::FloatingToolWindow (const juce::String& title, juce::Component* content,
                                        std::unique_ptr<juce::Component>& ownerPointer, bool resizable,
                                        int defaultWidth, int defaultHeight,
                                        int minWidth, int minHeight, int maxWidth, int maxHeight)
    : juce::DialogWindow (title, juce::Colour (0xff333333), true, false, 1.0f),
      owner (ownerPointer)
{
    setUsingNativeTitleBar (true);
    setResizable (resizable, resizable);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    // The window deletes the content; false means later size changes of the content don't resize
    // the window.
    setContentOwned (content, false);
    setSize (defaultWidth, defaultHeight);

    openWindow (*this, WindowPlace::centred, juce::Component::getCurrentlyFocusedComponent());
    // Any other component the pointer still held is deleted here.
    owner.reset (this);
}

void FloatingToolWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff505050));
}

void FloatingToolWindow::closeButtonPressed()
{
    // Deletes this window, so no member may be used afterwards.
    owner.reset();
}

bool FloatingToolWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

} // namespace Lumenstation
