#include "FrameworkWithX.h"
#include "DesktopWindows.h"
#include "ChosenPositionHold.h"

namespace Lumenstation
{

namespace
{
    juce::Component::SafePointer<juce::TopLevelWindow>& mainWindow()
    {
        static juce::Component::SafePointer<juce::TopLevelWindow> window;
        return window;
    }

    /** The screen area a window opened centred is centred in: the window of the component it
        is opened for, else the main window, else the screen. */
    juce::Rectangle<int> centringArea (juce::Component* centreAround)
    {
        auto* own = centreAround != nullptr ? centreAround->getTopLevelComponent() : nullptr;
        for (auto* c : { own, static_cast<juce::Component*> (mainWindow().getComponent()) })
            if (c != nullptr && c->isShowing())
                return c->getScreenBounds();

        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display != nullptr ? display->userArea : juce::Rectangle<int>();
    }

    /** The bounds of a window of that size centred in the area, kept on the display there. */
    juce::Rectangle<int> centredBounds (juce::Rectangle<int> area, int width, int height)
    {
        auto bounds = juce::Rectangle<int> (width, height).withCentre (area.getCentre());
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (area.getCentre()))
            bounds = bounds.constrainedWithin (display->userArea);
        return bounds;
    }

    /** The framework sends a window's bounds to its system window again at the first paint
        after the window has had no image to paint into (new, or idle for a few seconds). Made
        once the window is shown, while a window manager is yet to frame it (the pass over the
        framework's X calls sends it for a window not yet on screen), that request can cross a
        move that the manager or the user made as the manager framed it, and undo it with the
        bounds the window had before; painted once while it is still hidden, the window keeps the
        image that spares that request as it is shown. */
    void paintBeforeShowing (juce::Component& window)
    {
        if (auto* peer = window.getPeer())
        {
            peer->repaint (window.getLocalBounds());
            peer->performAnyPendingRepaintsNow();
        }
    }
}

void setMainWindow (juce::TopLevelWindow& window)
{
    mainWindow() = &window;
}

void openWindow (juce::TopLevelWindow& window, WindowPlace place, juce::Component* centreAround)
{
    if (! canAddWindowsToDesktop())
    {
        window.setVisible (true);
        return;
    }

    if (! window.isOnDesktop())
    {
        if (place == WindowPlace::centred)
            window.setBounds (centredBounds (centringArea (centreAround), window.getWidth(), window.getHeight()));
        window.addToDesktop();
    }

    const auto wasShowing = window.isVisible();
    if (! wasShowing)
        paintBeforeShowing (window);
    markPositionAsChosen (window);
    if (! wasShowing)
        holdChosenPosition (window);
    showInFront (window);
}

void openModalWindow (juce::TopLevelWindow& window, juce::ModalComponentManager::Callback* callback,
                      bool deleteWhenDismissed, juce::Component* centreAround)
{
    openWindow (window, WindowPlace::centred, centreAround);
    window.enterModalState (window.isOnDesktop(), callback, deleteWhenDismissed);
}

int runModalWindow (juce::TopLevelWindow& window, juce::Component* centreAround)
{
    if (! canAddWindowsToDesktop())
        return 0;

    const juce::Component::SafePointer<juce::Component> hadFocus (juce::Component::getCurrentlyFocusedComponent());
    openWindow (window, WindowPlace::centred, centreAround);
    const auto result = window.runModalLoop();
    window.setVisible (false);
    if (hadFocus != nullptr && hadFocus->isShowing())
        hadFocus->grabKeyboardFocus();
    return result;
}

void takeOffDesktopUntilOpened (juce::TopLevelWindow& window)
{
    if (window.isOnDesktop() && ! window.isVisible())
        window.removeFromDesktop();
}

void openProgressWindow (juce::ThreadWithProgressWindow& task)
{
    if (auto* window = task.getAlertWindow())
    {
        takeOffDesktopUntilOpened (*window);
        openWindow (*window, WindowPlace::centred);
    }
}

void showInFront (juce::Component& window)
{
    window.setVisible (true);

    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;

   #if JUCE_LINUX || JUCE_BSD
    // Mapping a window keeps its place in the stacking order, which for a window
    // made before the main window is behind it. XMapRaised on a mapped window
    // raises it; under a window manager the request goes to the manager.
    if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        juce::X11Symbols::getInstance()->xMapRaised (display, (::Window) peer->getNativeHandle());
        juce::X11Symbols::getInstance()->xFlush (display);
    }
   #endif

    // Under a window manager: raise and activate through it.
    window.toFront (true);
}

void markPositionAsChosen (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;

   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;

    // The hints the framework writes with new bounds: position and size chosen by the program,
    // in the display's pixels.
    const auto bounds = juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer->getBounds());

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    auto* symbols = juce::X11Symbols::getInstance();

    if (auto* hints = symbols->xAllocSizeHints())
    {
        hints->flags = USSize | USPosition;
        hints->x = bounds.getX();
        hints->y = bounds.getY();
        hints->width = bounds.getWidth();
        hints->height = bounds.getHeight();
        symbols->xSetWMNormalHints (display, (::Window) peer->getNativeHandle(), hints);
        symbols->xFree (hints);
    }
   #endif
}

} // namespace Lumenstation
