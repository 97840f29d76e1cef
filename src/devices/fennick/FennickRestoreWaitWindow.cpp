/*
 * Waits for a factory restore with a modal window and a one-way time-out. The Cancel button and
 * the timer both end in cancel(), which hands over to the owner's callback, while destruction
 * closes the window without calling it.
 */
#include "FennickRestoreWaitWindow.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{

namespace
{
    bool canShowWindows()
    {
       #if JUCE_LINUX || JUCE_BSD
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
       #else
        return true;
       #endif
    }
}

FennickRestoreWaitWindow::FennickRestoreWaitWindow (int timeoutMs, std::function<void()> giveUp)
    : onGiveUp (std::move (giveUp))
{
    if (canShowWindows())
    {
        window = std::make_unique<juce::AlertWindow> ("Waiting", "Restoring in progress. Please wait.",
                                                      juce::MessageBoxIconType::NoIcon);
        window->addProgressBarComponent (progress);
        window->addButton ("Cancel", 0);
        // The dismissal callback may run after this object is gone: it holds only a weak link.
        std::weak_ptr<bool> link = alive;
        takeOffDesktopUntilOpened (*window);
        openModalWindow (*window, juce::ModalCallbackFunction::create ([this, link] (int)
        {
            if (! link.expired())
                cancel();
        }), false);
    }
    // Started with or without a window, so the wait ends in both cases.
    startTimer (juce::jmax (1, timeoutMs));
}

FennickRestoreWaitWindow::~FennickRestoreWaitWindow()
{
    stopTimer();
    // Dropped before the modal state ends, so the dismissal callback finds its link expired and
    // does not report a give-up.
    alive.reset();
    if (window != nullptr && window->isCurrentlyModal (false))
        window->exitModalState (0);
    // Members are destroyed in reverse order, which would end progress before the window whose bar
    // refers to it.
    window.reset();
}

// The callback runs from a local copy, because the member itself may be destroyed during the call.
void FennickRestoreWaitWindow::cancel()
{
    stopTimer();
    // onGiveUp usually destroys this object: nothing is touched after it.
    if (auto callback = onGiveUp)
        callback();
}

void FennickRestoreWaitWindow::timerCallback()
{
    juce::Logger::writeToLog ("FennickRestoreWaitWindow::timerCallback : the device did not confirm the factory restore");
    cancel();
}

} // namespace Lumenstation
