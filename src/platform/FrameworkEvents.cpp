#include "FrameworkWithX.h"
#include "FrameworkEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Lumenstation
{

#if JUCE_LINUX || JUCE_BSD
// The pass stands in the framework's X calls and reads what the framework does between them: the
// events it handles after each XNextEvent, and the window bounds it sends again right after making
// a window's back buffer (juce_linux_Windowing.cpp, performAnyPendingRepaintsNow), through the
// symbols of juce::X11Symbols. Another version may call them in another order: check the pass
// against its sources before taking it.
static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
               "the pass over the framework's X calls was written against JUCE 7.0.5");

namespace
{
    using NextEvent = int (*) (::Display*, XEvent*);
    using Observer = void (*) (const XEvent&);

    NextEvent& frameworkNextEvent()
    {
        static NextEvent next = nullptr;
        return next;
    }

    std::vector<Observer>& observers()
    {
        static std::vector<Observer> all;
        return all;
    }

    juce::ComponentPeer* peerOf (::Window window)
    {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (auto* peer = juce::ComponentPeer::getPeer (i); (::Window) peer->getNativeHandle() == window)
                return peer;
        return nullptr;
    }

    /** A window's bounds as its peer holds them, in the display's pixels on the root window. */
    juce::Rectangle<int> physicalBounds (const juce::ComponentPeer& peer)
    {
        return juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer.getBounds());
    }

    /** The framework closes a menu (a temporary window that is modal) at any configure event of
        a window with a title bar that the menu blocks. A manager's notice of the place and size
        the framework already holds for the window (physical pixels on the root window) changes
        nothing else the framework keeps: it is taken from the framework, which ignores an event
        of no window. */
    void keepMenuOverUnchangedNotice (XEvent& event)
    {
        if (event.type != ConfigureNotify || ! event.xconfigure.send_event)
            return;

        auto* modal = juce::Component::getCurrentlyModalComponent();
        auto* modalPeer = modal != nullptr ? modal->getPeer() : nullptr;
        if (modalPeer == nullptr || (modalPeer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0)
            return;

        auto* peer = peerOf (event.xconfigure.window);
        if (peer == nullptr)
            return;

        const juce::Rectangle<int> told (event.xconfigure.x, event.xconfigure.y,
                                         event.xconfigure.width, event.xconfigure.height);
        if ((peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0
            && peer->getComponent().isCurrentlyBlockedByAnotherModalComponent()
            && told == physicalBounds (*peer))
            event.xany.window = None;
    }

    /** Set from the framework's making of an image for a window's back buffer to the next move
        of a window it asks for, the next image it puts on a window or the next event it takes.
        Where the image replaces none, the move that comes first is the one that its making sends,
        of the window being painted (an image made larger sends none). */
    bool backBufferJustMade = false;

   #if JUCE_USE_XSHM
    using ShmCreateImage = XImage* (*) (::Display*, Visual*, unsigned int, int, const char*, XShmSegmentInfo*, unsigned int, unsigned int);
    ShmCreateImage frameworkShmCreateImage = nullptr;

    XImage* passingShmCreateImage (::Display* d, Visual* v, unsigned int depth, int format, const char* data,
                                   XShmSegmentInfo* info, unsigned int width, unsigned int height)
    {
        backBufferJustMade = true;
        return frameworkShmCreateImage (d, v, depth, format, data, info, width, height);
    }

    using ShmPutImage = Bool (*) (::Display*, ::Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, bool);
    ShmPutImage frameworkShmPutImage = nullptr;

    Bool passingShmPutImage (::Display* d, ::Drawable w, GC gc, XImage* image, int sx, int sy, int dx, int dy,
                             unsigned int width, unsigned int height, bool sendEvent)
    {
        backBufferJustMade = false;
        return frameworkShmPutImage (d, w, gc, image, sx, sy, dx, dy, width, height, sendEvent);
    }
   #endif

    using PutImage = void (*) (::Display*, ::Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
    PutImage frameworkPutImage = nullptr;

    void passingPutImage (::Display* d, ::Drawable w, GC gc, XImage* image, int sx, int sy, int dx, int dy,
                          unsigned int width, unsigned int height)
    {
        backBufferJustMade = false;
        frameworkPutImage (d, w, gc, image, sx, sy, dx, dy, width, height);
    }

    using InitImage = Status (*) (XImage*);
    InitImage frameworkInitImage = nullptr;

    Status passingInitImage (XImage* image)
    {
        backBufferJustMade = true;
        return frameworkInitImage (image);
    }

    using MoveResize = void (*) (::Display*, ::Window, int, int, unsigned int, unsigned int);
    MoveResize frameworkMoveResize = nullptr;

    bool isViewable (::Display* d, ::Window w)
    {
        XWindowAttributes attributes {};
        return juce::X11Symbols::getInstance()->xGetWindowAttributes (d, w, &attributes) != 0
               && attributes.map_state == IsViewable;
    }

    /** The framework drops a window's back buffer after some seconds without a paint, and at the
        next paint, having made it again, sends the window's bounds again as it holds them: the
        move that directly follows the making of the image. For a window on screen those bounds can
        be older than a move that the window manager, or the server, is yet to report (a user's
        resize then move, the resize repainted first), and the repeat undid the move: that repeat
        is not sent. A move of a window not on screen is sent: that is a window being made and
        placed, which a move held back would leave as one pixel at the screen's corner (the
        framework makes images of its own as it makes its first window, right before placing it,
        and openWindow paints every window once before showing it). */
    void passingMoveResize (::Display* d, ::Window w, int x, int y, unsigned int width, unsigned int height)
    {
        if (std::exchange (backBufferJustMade, false) && isViewable (d, w))
            return;
        frameworkMoveResize (d, w, x, y, width, height);
    }

    /** The framework names a window by its WM_NAME only, in UTF-8, which window managers show
        but the tools and pagers that read the name managers publish (_NET_WM_NAME) do not find:
        each name it gives is given as that too. */
    using SetWMName = void (*) (::Display*, ::Window, XTextProperty*);
    SetWMName frameworkSetWMName = nullptr;

    void passingSetWMName (::Display* d, ::Window w, XTextProperty* name)
    {
        frameworkSetWMName (d, w, name);
        if (name == nullptr || name->value == nullptr)
            return;
        auto* symbols = juce::X11Symbols::getInstance();
        symbols->xChangeProperty (d, w, symbols->xInternAtom (d, "_NET_WM_NAME", False),
                                  symbols->xInternAtom (d, "UTF8_STRING", False), 8, PropModeReplace,
                                  name->value, (int) name->nitems);
    }

    /** The framework puts a window behind another (the windows under the top modal one, as it
        brings the modal windows to the front at a click on a window that they block) by asking
        the server to stack the two top-level windows in the order {window, other}, which puts the
        other one behind: a box over a file chooser went behind the chooser, keeping the keyboard
        focus, so that keys answered a box that the user could not see. Where the two are the
        program's own windows (no window manager frames them), the order is turned round, as the
        framework means it. Where a manager frames them, the request is not made: the managers
        take it as one to lower the window to the bottom, under every other, and they keep a
        window above the one it is transient for themselves. */
    using RestackWindows = void (*) (::Display*, ::Window*, int);
    RestackWindows frameworkRestackWindows = nullptr;

    void passingRestackWindows (::Display* d, ::Window* windows, int count)
    {
        if (count != 2)
        {
            frameworkRestackWindows (d, windows, count);
            return;
        }
        if (peerOf (windows[0]) == nullptr || peerOf (windows[1]) == nullptr)
            return;
        ::Window behindFirst[] = { windows[1], windows[0] };
        frameworkRestackWindows (d, behindFirst, 2);
    }

    int passingNextEvent (::Display* display, XEvent* event)
    {
        backBufferJustMade = false;
        const auto result = frameworkNextEvent() (display, event);
        for (auto* observer : observers())
            observer (*event);
        keepMenuOverUnchangedNotice (*event);
        return result;
    }
}

void watchFrameworkEvents()
{
    auto* symbols = juce::X11Symbols::getInstance();
    if (symbols->xNextEvent != nullptr && symbols->xNextEvent != &passingNextEvent)
    {
        frameworkNextEvent() = symbols->xNextEvent;
        symbols->xNextEvent = &passingNextEvent;
       #if JUCE_USE_XSHM
        frameworkShmCreateImage = symbols->xShmCreateImage;
        symbols->xShmCreateImage = &passingShmCreateImage;
        frameworkShmPutImage = symbols->xShmPutImage;
        symbols->xShmPutImage = &passingShmPutImage;
       #endif
        frameworkPutImage = symbols->xPutImage;
        symbols->xPutImage = &passingPutImage;
        frameworkInitImage = symbols->xInitImage;
        symbols->xInitImage = &passingInitImage;
        frameworkMoveResize = symbols->xMoveResizeWindow;
        symbols->xMoveResizeWindow = &passingMoveResize;
        frameworkSetWMName = symbols->xSetWMName;
        symbols->xSetWMName = &passingSetWMName;
        frameworkRestackWindows = symbols->xRestackWindows;
        symbols->xRestackWindows = &passingRestackWindows;
    }
}

void addFrameworkEventObserver (void (*observer) (const XEvent&))
{
    watchFrameworkEvents();
    if (std::find (observers().begin(), observers().end(), observer) == observers().end())
        observers().push_back (observer);
}
#else
void watchFrameworkEvents() {}
void addFrameworkEventObserver (void (*) (const _XEvent&)) {}
#endif

} // namespace Lumenstation
