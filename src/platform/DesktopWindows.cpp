// The X headers come with the framework's module header only when asked for
// before its first inclusion, so this file includes nothing before it.
#if defined (__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "DesktopWindows.h"

namespace Lumenstation
{

namespace
{
    /** The screen area a window opened centred is centred in. */
    juce::Rectangle<int> centringArea (juce::Component* centreAround)
    {
        if (auto* c = centreAround != nullptr ? centreAround->getTopLevelComponent() : nullptr)
            if (c->isShowing())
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

    /** Holds back the constraints a resizable window with a title bar writes with every configure
        event of its system window, until a window manager has framed the window (or a moment
        has passed where none runs): those hints leave out the position, and a manager that
        reads them before it places the window places it by its own rule. */
    class ChosenPositionHold : private juce::Timer,
                               private juce::ComponentListener
    {
    public:
        static void holdFor (juce::Component& window)
        {
            auto* peer = window.getPeer();
            if (peer == nullptr || peer->getConstrainer() == nullptr)
                return;
            new ChosenPositionHold (window, *peer);
        }

    private:
        ChosenPositionHold (juce::Component& w, juce::ComponentPeer& p)
            : window (&w), peer (&p), constrainer (p.getConstrainer())
        {
            peer->setConstrainer (nullptr);
            window->addComponentListener (this);
            startTimer (intervalMs);
        }

        ~ChosenPositionHold() override
        {
            if (auto* w = window.getComponent())
            {
                w->removeComponentListener (this);
                // Given back to the window's system window (a new one, made meanwhile, takes the
                // old one's, none), unless something else has set one since.
                if (auto* p = w->getPeer(); p != nullptr && p->getConstrainer() == nullptr)
                    p->setConstrainer (constrainer);
            }
        }

        void timerCallback() override
        {
            auto* w = window.getComponent();
            if (w == nullptr || w->getPeer() != peer || peer->getFrameSizeIfPresent() || ++ticks * intervalMs >= maximumMs)
                delete this;
        }

        void componentBeingDeleted (juce::Component&) override
        {
            window = nullptr;
            delete this;
        }

        static constexpr int intervalMs = 50, maximumMs = 2000;
        juce::Component::SafePointer<juce::Component> window;
        juce::ComponentPeer* peer;
        juce::ComponentBoundsConstrainer* constrainer;
        int ticks = 0;
    };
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

    markPositionAsChosen (window);
    ChosenPositionHold::holdFor (window);
    showInFront (window);
}

void openModalWindow (juce::TopLevelWindow& window, juce::ModalComponentManager::Callback* callback,
                      bool deleteWhenDismissed, juce::Component* centreAround)
{
    openWindow (window, WindowPlace::centred, centreAround);
    window.enterModalState (window.isOnDesktop(), callback, deleteWhenDismissed);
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
        openWindow (*window);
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
