// The X headers come with the framework's module header only when asked for
// before its first inclusion, so this file includes nothing before it.
#if defined (__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "DesktopWindows.h"
#include <optional>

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

    /** Watches a window just shown until a window manager has framed it where the program
        asked, however long the manager takes (or until it shows without one, or is hidden or
        gone). Meanwhile it holds back the constraints that the framework writes with every
        configure event of the system window of a resizable window with a title bar: those hints
        leave out the position, and a manager that reads them before it places the window places
        it by its own rule. A frame that the manager put elsewhere than the program asked (its
        top-left corner where the system window was put) is moved there, as long as that place is
        on a screen, once the program has taken in the framing; a frame moved elsewhere again
        before it got there is moved back, at most three times in all. */
    class ChosenPositionHold : private juce::Timer,
                               private juce::ComponentListener
    {
    public:
        /** Called as the window has just been shown, before any event of its system window. */
        static void holdFor (juce::Component& window)
        {
            if (auto* peer = window.getPeer())
                new ChosenPositionHold (window, *peer);
        }

    private:
        ChosenPositionHold (juce::Component& w, juce::ComponentPeer& p)
            : window (&w), peer (&p), constrainer (p.getConstrainer())
        {
            // Where the framework put the system window: the bounds less the frame it knew of.
            const auto frame = p.getFrameSizeIfPresent();
            wantedFrameTopLeft = p.getBounds().getTopLeft() - (frame ? juce::Point<int> (frame->getLeft(), frame->getTop())
                                                                     : juce::Point<int>());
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
                if (auto* p = w->getPeer(); p != nullptr && p->getConstrainer() == nullptr && constrainer != nullptr)
                    p->setConstrainer (constrainer);
            }
        }

        void timerCallback() override
        {
            auto* w = window.getComponent();
            if (w == nullptr || w->getPeer() != peer || ! w->isVisible())
            {
                delete this;
                return;
            }

            const auto framed = frameOnScreen();
            if (! framed.has_value())
                return;   // not framed yet: the manager may take its time

            const auto& place = *framed;
            if (! place.has_value() || place->frameTopLeft == wantedFrameTopLeft)
            {
                delete this;   // no manager frames it, or it is where the program put it
                return;
            }

            // Until the program has taken in the events of the framing (the server may show it
            // sooner), its window's bounds are the old ones, and a configure event still to come
            // would put them back after a move.
            if (place->contentTopLeft != peer->getBounds().getTopLeft())
                return;

            // Moved back already: until the manager has carried that out, the frame is still
            // where it was.
            if (movedFrom.has_value() && place->frameTopLeft == *movedFrom)
                return;

            // A frame put elsewhere goes where it was asked for: a few times, in case something
            // moved it again meanwhile, but never in a fight with the manager or the user.
            const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (wantedFrameTopLeft);
            if (moves >= maximumMoves || display == nullptr || ! display->userArea.contains (wantedFrameTopLeft))
            {
                delete this;
                return;
            }
            ++moves;
            movedFrom = place->frameTopLeft;
            // The framework asks for the frame at the content's place less the frame it knows of,
            // which it may not know yet.
            const auto known = peer->getFrameSizeIfPresent();
            w->setTopLeftPosition (wantedFrameTopLeft + (known ? juce::Point<int> (known->getLeft(), known->getTop())
                                                               : juce::Point<int>()));
        }

        struct FramePlace
        {
            juce::Point<int> frameTopLeft, contentTopLeft;
        };

        /** Empty while the window is not yet on screen with the frame it keeps; then where a
            window manager put its frame, or an empty optional inside where it shows without one. */
        std::optional<std::optional<FramePlace>> frameOnScreen() const
        {
           #if JUCE_LINUX || JUCE_BSD
            auto* xWindows = juce::XWindowSystem::getInstance();
            auto* display = xWindows->getDisplay();
            if (display == nullptr)
                return std::optional<FramePlace>();

            const auto handle = (::Window) peer->getNativeHandle();
            auto* symbols = juce::X11Symbols::getInstance();
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int numChildren = 0;
            XWindowAttributes attributes {};
            {
                juce::XWindowSystemUtilities::ScopedXLock xLock;
                if (! symbols->xGetWindowAttributes (display, handle, &attributes)
                    || symbols->xQueryTree (display, handle, &root, &parent, &children, &numChildren) == 0)
                    return std::optional<FramePlace>();
                if (children != nullptr)
                    symbols->xFree (children);
            }

            if (attributes.map_state != IsViewable)
                return std::nullopt;
            if (parent == root)
                return std::optional<FramePlace>();   // no window manager frames it

            // Framed: the manager tells the frame's size once it has put the window in it.
            const auto border = xWindows->getBorderSize (handle);
            if (! border)
                return std::nullopt;

            const auto scale = peer->getPlatformScaleFactor();
            const auto offset = juce::Point<int> (juce::roundToInt (border->getLeft() / scale),
                                                  juce::roundToInt (border->getTop() / scale));
            const auto content = juce::Desktop::getInstance().getDisplays()
                                     .physicalToLogical (xWindows->getWindowBounds (handle, 0)).getTopLeft();
            return std::optional<FramePlace> (FramePlace { content - offset, content });
           #else
            return std::optional<FramePlace>();
           #endif
        }

        void componentBeingDeleted (juce::Component&) override
        {
            window = nullptr;
            delete this;
        }

        static constexpr int intervalMs = 50, maximumMoves = 3;
        juce::Component::SafePointer<juce::Component> window;
        juce::ComponentPeer* peer;
        juce::ComponentBoundsConstrainer* constrainer;
        juce::Point<int> wantedFrameTopLeft;
        std::optional<juce::Point<int>> movedFrom;
        int moves = 0;
    };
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

    markPositionAsChosen (window);
    showInFront (window);
    ChosenPositionHold::holdFor (window);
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
