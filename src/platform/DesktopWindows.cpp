#include "FrameworkWithX.h"
#include "DesktopWindows.h"
#include "ChosenPositionHold.h"

#include <memory>
#include <optional>

namespace juce
{
    // The framework's dispatch of one message, which its main loop runs: with false it sleeps until
    // a message or a descriptor's event comes, then dispatches it. Defined in its Linux messaging.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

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

namespace
{
    /** All that openWindow does before the window shows: placed, put on the desktop, painted,
        its position marked as chosen and held. False where no window can go on the desktop. */
    bool putOnDesktop (juce::TopLevelWindow& window, WindowPlace place, juce::Component* centreAround)
    {
        if (! canAddWindowsToDesktop())
            return false;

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
        return true;
    }

    /** Tells a window manager, before the window is shown, that a modal window belongs to the
        window it is about (WM_TRANSIENT_FOR): a manager keeps it above that window, raised with
        it, and gives it the keyboard focus as it shows. */
    void markAsTransientFor (juce::TopLevelWindow& window, juce::Component* owner)
    {
       #if JUCE_LINUX || JUCE_BSD
        auto* peer = window.getPeer();
        auto* ownerPeer = owner != nullptr ? owner->getPeer() : nullptr;
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        if (peer == nullptr || ownerPeer == nullptr || display == nullptr)
            return;

        auto ownerWindow = (::Window) ownerPeer->getNativeHandle();
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        juce::X11Symbols::getInstance()->xChangeProperty (display, (::Window) peer->getNativeHandle(), XA_WM_TRANSIENT_FOR,
                                                          XA_WINDOW, 32, PropModeReplace,
                                                          reinterpret_cast<unsigned char*> (&ownerWindow), 1);
       #else
        juce::ignoreUnused (window, owner);
       #endif
    }
}

juce::Component* dialogOwner (juce::Component* openedFor, const juce::Component* dialog)
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    for (auto* c : { openedFor, modal, static_cast<juce::Component*> (mainWindow().getComponent()) })
        if (auto* top = c != nullptr ? c->getTopLevelComponent() : nullptr; top != nullptr && top != dialog && top->isOnDesktop())
            return top;
    return nullptr;
}

void openWindow (juce::TopLevelWindow& window, WindowPlace place, juce::Component* centreAround)
{
    if (putOnDesktop (window, place, centreAround))
        showInFront (window);
    else
        window.setVisible (true);
}

void openModalWindow (juce::TopLevelWindow& window, juce::ModalComponentManager::Callback* callback,
                      bool deleteWhenDismissed, juce::Component* centreAround)
{
    // The window is the modal one before it shows. The framework brings a window that it shows
    // to the front, and with it the modal window that blocks it, if any: a box shown before it
    // became modal over a modal window (a box of a file chooser) brought that window back in
    // front of it, and a window manager stacked the box behind the window it is about, while the
    // box had the keyboard focus. Entering its modal state shows it.
    // Off the desktop it is made visible first, as a window that becomes hidden while modal
    // (not showing) ends its modal state.
    const auto onDesktop = putOnDesktop (window, WindowPlace::centred, centreAround);
    if (onDesktop && ! window.isVisible())
        markAsTransientFor (window, dialogOwner (centreAround, &window));
    if (! onDesktop)
        window.setVisible (true);
    window.enterModalState (onDesktop, callback, deleteWhenDismissed);
    if (onDesktop)
        showInFront (window);
}

bool dispatchMessagesUntil (const std::function<bool()>& done)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The framework's loops with a time limit (runDispatchLoopUntil, which its modal loop runs
    // 20 ms at a time) look for a message, sleep 1 ms where none is there and look again: some
    // 900 wake-ups a second, a tenth of a core, for as long as a box or chooser stands open.
    auto* messages = juce::MessageManager::getInstance();
    for (;;)
    {
        if (done())
            return true;
        if (messages->hasStopMessageBeenSent())
            return false;
        juce::dispatchNextMessageOnSystemQueue (false);
    }
}

int runModalLoop (juce::Component& modal)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // As the framework's loop does, the focus goes back where it was once the modal state ends.
    const juce::Component::SafePointer<juce::Component> hadFocus (juce::Component::getCurrentlyFocusedComponent());
    if (! modal.isCurrentlyModal (false))
        modal.enterModalState (true);

    // Shared, as the callback may come after a quit has ended this loop.
    const auto result = std::make_shared<std::optional<int>>();
    juce::ModalComponentManager::getInstance()->attachCallback (
        &modal, juce::ModalCallbackFunction::create ([result] (int r) { *result = r; }));
    dispatchMessagesUntil ([&result] { return result->has_value(); });

    if (hadFocus != nullptr && hadFocus->isShowing() && ! hadFocus->isCurrentlyBlockedByAnotherModalComponent())
        hadFocus->grabKeyboardFocus();
    return result->value_or (0);
}

int runModalWindow (juce::TopLevelWindow& window, juce::Component* centreAround)
{
    if (! canAddWindowsToDesktop())
        return 0;

    const juce::Component::SafePointer<juce::Component> hadFocus (juce::Component::getCurrentlyFocusedComponent());
    openModalWindow (window, nullptr, false, centreAround);
    const auto result = runModalLoop (window);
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

void launchWithProgressWindow (juce::ThreadWithProgressWindow& task, juce::Thread::Priority priority)
{
    // The window enters its modal state (launchThread) before it shows, as openModalWindow's
    // windows do. Shown first, it would not yet be the modal one as it is brought to the front:
    // the framework would bring the modal window already up (a box) back in front of it and
    // activate it, and the progress window, entering its modal state next, would take the
    // keyboard focus behind that box, where the keys it takes go unseen (a Return cancels the
    // read behind the box) and the box, blocked by it, takes none.
    auto* window = task.getAlertWindow();
    auto onDesktop = false;
    if (window != nullptr)
    {
        takeOffDesktopUntilOpened (*window);
        onDesktop = putOnDesktop (*window, WindowPlace::centred, nullptr);
        if (onDesktop && ! window->isVisible())
            markAsTransientFor (*window, dialogOwner (nullptr, window));
    }
    task.launchThread (priority);
    if (onDesktop)
        showInFront (*window);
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
