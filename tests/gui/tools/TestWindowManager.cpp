// A window manager for the scripts that place windows, which frames windows late and in a place
// of its own: every window mapped is framed only some time after it asked (LUMEN_TEST_WM_DELAY_MS,
// 5000 by default), with its frame's top-left corner at the screen's top-left corner whatever
// position the window asked for, as a busy manager that placed it by its own rule would. It tells
// the window where it put it (a synthetic ConfigureNotify) before it shows it. After that it does
// what the window asks (moves, resizes, raises). It publishes the frame's size (_NET_FRAME_EXTENTS)
// when it frames a window and takes the keyboard focus to it; it grabs neither the pointer nor
// the keyboard. A window that asks for no decorations (_MOTIF_WM_HINTS) gets a frame without
// borders, as the common managers do. Switches, each set in its environment:
//   LUMEN_TEST_WM_MOVE_TO=x,y   right after it has framed and shown a window, it moves the frame's
//                               top-left corner there, as at a client's request: a user's move
//                               made before the program could react
//   LUMEN_TEST_WM_REFUSE=1      it refuses the moves that clients ask for a framed window (telling
//                               the window the place it keeps, as a tiling manager does, and
//                               printing "refused <window id>") until the
//                               user has moved that window by hand; then it carries them out, as a
//                               tiling manager does for a window the user has made float
//   LUMEN_TEST_WM_NO_EXTENTS=1  it never publishes the frame's size
//   LUMEN_TEST_WM_MOVES_LATE_MS=n  it carries out a client's move of a framed window n ms late,
//                               in the order the moves came (a resize alone at once), as a busy
//                               manager does; it prints "moved late <window id> <x> <y>" for each
//   LUMEN_TEST_WM_FRAME_WHEN_TOLD=title  a window of that title (WM_NAME) is framed only when the
//                               script tells the manager to, however long that takes: a script
//                               that acts on the window while its framing is due does so before
//                               the framing on any machine
// A framing the script tells: the root window's property LUMEN_TEST_WM_FRAME set to "<window id>"
// frames that window at once, or as soon as it asks to be mapped. Once a window of that title has
// asked to be mapped and waits for the script's word, the manager sets the root window's
// LUMEN_TEST_WM_HOLDING to its id (a string, in decimal), and takes it off once it has framed the
// window or the window has gone: a script that acts on the window after seeing it held acts after
// the program has done all it does before the window shows (its first placement among it).
// A move by hand: the root window's property LUMEN_TEST_WM_MOVE set to "<window id> <x> <y>"
// (a string; the id in decimal or 0x hex) moves that window's frame there. A click in a window
// already in front, on which a manager focuses and raises it with nothing to change: the root
// window's property LUMEN_TEST_WM_NOTICE set to "<window id>" tells that window where it is (a
// synthetic ConfigureNotify of the place and size it has), then prints "noticed <window id>".
// A script's wait for the manager's pending work: the root window's property LUMEN_TEST_WM_SYNC
// set to a token (a string) is answered by setting the root window's LUMEN_TEST_WM_IDLE to that
// token as soon as the manager has nothing due: no window waiting to be framed (one that waits
// for the script's word among them) and no late move waiting. Every request that reached the
// server before the token was taken in before it, so a script that sees its token knows that all
// it asked before, and all a program asked before it, has been carried out.
//   test_window_manager      runs on $DISPLAY until killed; prints "ready" once it manages the screen
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <poll.h>

namespace
{
    struct Borders
    {
        int left = 2, top = 22, right = 2, bottom = 2;
    };

    using Clock = std::chrono::steady_clock;

    struct Client
    {
        Window frame = 0;
        Borders borders;
        bool framed = false;
        Clock::time_point frameAt;
        int ignoreUnmaps = 0;
        bool movedByHand = false;
        bool waitsToBeTold = false;   // framed only when the script tells the manager to
    };

    Display* display = nullptr;
    Window root = 0;
    std::map<Window, Client> clients;
    bool otherManager = false;
    bool moveAtOnce = false, refuseMoves = false, publishExtents = true;

    /** Clients' moves of framed windows waiting to be carried out, in the order they came. */
    struct LateMove { Clock::time_point due; XConfigureRequestEvent request; };
    std::deque<LateMove> lateMoves;
    Clock::duration movesLate {};
    int moveToX = 0, moveToY = 0;

    /** The title of the windows framed only when the script tells, and the windows it told to
        frame before they asked to be mapped. */
    std::string frameWhenTold;
    std::set<Window> toldToFrame;

    /** The root window's LUMEN_TEST_WM_HOLDING: the window whose framing waits for the script's
        word, published once the window has asked to be mapped. */
    Atom holdingAnswer = 0;

    /** The token of a script's wait for the manager's pending work, until it is answered. */
    std::string syncToken;
    bool syncAsked = false;

    bool nothingDue()
    {
        return lateMoves.empty()
               && std::none_of (clients.begin(), clients.end(), [] (const auto& c) { return ! c.second.framed; });
    }

    int onError (Display*, XErrorEvent* e)
    {
        if (e->request_code == X_ChangeWindowAttributes && e->error_code == BadAccess)
            otherManager = true;
        return 0;   // a window that went away meanwhile is no reason to stop
    }

    void sendConfigureNotify (Window w)
    {
        XWindowAttributes a {};
        if (! XGetWindowAttributes (display, w, &a))
            return;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, w, root, 0, 0, &x, &y, &child);
        XEvent e {};
        e.xconfigure.type = ConfigureNotify;
        e.xconfigure.event = w;
        e.xconfigure.window = w;
        e.xconfigure.x = x;
        e.xconfigure.y = y;
        e.xconfigure.width = a.width;
        e.xconfigure.height = a.height;
        XSendEvent (display, w, False, StructureNotifyMask, &e);
    }

    void moveFrame (Window w, const Client& c, int x, int y)
    {
        XMoveWindow (display, c.frame, x, y);
        sendConfigureNotify (w);
    }

    /** A window's property of that type, at most length longs of it: its format (0 where the
        window has none) and its items as Xlib hands them over (a long each in format 32). */
    struct Property
    {
        int format = 0;
        unsigned long count = 0;
        std::string bytes;
    };

    Property readProperty (Window w, Atom property, Atom type, long length, bool takeOff = false)
    {
        Property read;
        Atom actualType = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, w, property, 0, length, takeOff ? True : False, type, &actualType, &read.format,
                                &read.count, &after, &data) == Success && data != nullptr)
            read.bytes.assign (reinterpret_cast<const char*> (data),
                               read.count * (read.format == 32 ? sizeof (long) : (size_t) read.format / 8));
        else
            read = {};
        if (data != nullptr)
            XFree (data);
        return read;
    }

    /** Sets LUMEN_TEST_WM_HOLDING to the window: it has asked to be mapped, and its framing
        waits for the script's word. */
    void publishHolding (Window w)
    {
        const auto text = std::to_string (w);
        XChangeProperty (display, root, holdingAnswer, XA_STRING, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (text.data()), (int) text.size());
    }

    /** Takes LUMEN_TEST_WM_HOLDING off the root window where it names this window. */
    void endHolding (Window w)
    {
        const auto held = readProperty (root, holdingAnswer, XA_STRING, 64);
        if (held.format == 8 && held.bytes == std::to_string (w))
            XDeleteProperty (display, root, holdingAnswer);
    }

    /** Whether the window asked for no decorations: the flags' decorations bit set, and none. */
    bool asksForNoDecorations (Window w)
    {
        const auto hints = readProperty (w, XInternAtom (display, "_MOTIF_WM_HINTS", False), AnyPropertyType, 5);
        if (hints.format != 32 || hints.count < 3)
            return false;
        long values[3] {};
        std::memcpy (values, hints.bytes.data(), sizeof (values));
        return (values[0] & 2) != 0 && values[2] == 0;
    }

    void frameClient (Window w, Client& c)
    {
        XWindowAttributes a {};
        if (! XGetWindowAttributes (display, w, &a))
            return;
        if (asksForNoDecorations (w))
            c.borders = Borders { 0, 0, 0, 0 };
        const auto& b = c.borders;
        c.frame = XCreateSimpleWindow (display, root, 0, 0,
                                       (unsigned) (a.width + b.left + b.right),
                                       (unsigned) (a.height + b.top + b.bottom), 0, 0, 0x404040);
        XSelectInput (display, c.frame, SubstructureRedirectMask | SubstructureNotifyMask);
        XAddToSaveSet (display, w);
        if (a.map_state != IsUnmapped)
            ++c.ignoreUnmaps;
        XReparentWindow (display, w, c.frame, b.left, b.top);
        if (publishExtents)
        {
            long extents[4] = { b.left, b.right, b.top, b.bottom };
            XChangeProperty (display, w, XInternAtom (display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                             PropModeReplace, (unsigned char*) extents, 4);
        }
        long state[2] = { NormalState, None };
        const Atom wmState = XInternAtom (display, "WM_STATE", False);
        XChangeProperty (display, w, wmState, wmState, 32, PropModeReplace, (unsigned char*) state, 2);
        sendConfigureNotify (w);
        XMapWindow (display, w);
        XMapRaised (display, c.frame);
        XSetInputFocus (display, w, RevertToPointerRoot, CurrentTime);
        c.framed = true;
        endHolding (w);
        if (moveAtOnce)
            moveFrame (w, c, moveToX, moveToY);
    }

    /** The text a script set in a property of the root window, taken off it ("" if none). */
    std::string takeRootText (Atom property)
    {
        const auto text = readProperty (root, property, XA_STRING, 64, true);
        return text.format == 8 ? text.bytes : std::string();
    }

    /** The root window's LUMEN_TEST_WM_MOVE: "<window> <x> <y>", a move by hand. */
    void moveByHand (Atom property)
    {
        long w = 0;
        int x = 0, y = 0;
        if (std::sscanf (takeRootText (property).c_str(), "%li %d %d", &w, &x, &y) == 3)
            if (auto it = clients.find ((Window) w); it != clients.end() && it->second.framed)
            {
                it->second.movedByHand = true;
                moveFrame (it->first, it->second, x, y);
            }
    }

    /** Whether the window's title (WM_NAME, of whichever text type) is the one whose framing
        waits for the script's word. */
    bool framedWhenTold (Window w)
    {
        if (frameWhenTold.empty())
            return false;
        const auto title = readProperty (w, XA_WM_NAME, AnyPropertyType, 256);
        return title.format == 8 && title.bytes == frameWhenTold;
    }

    /** The root window's LUMEN_TEST_WM_FRAME: "<window>", framed now or as soon as it asks to be
        mapped. */
    void frameWhenToldTo (Atom property)
    {
        long w = 0;
        if (std::sscanf (takeRootText (property).c_str(), "%li", &w) != 1)
            return;
        if (auto it = clients.find ((Window) w); it != clients.end() && ! it->second.framed)
        {
            it->second.waitsToBeTold = false;
            it->second.frameAt = Clock::now();
        }
        else if (it == clients.end())
        {
            toldToFrame.insert ((Window) w);
        }
    }

    /** The root window's LUMEN_TEST_WM_NOTICE: "<window>", a click in a window in front. */
    void noticeOfClick (Atom property)
    {
        long w = 0;
        if (std::sscanf (takeRootText (property).c_str(), "%li", &w) == 1)
            if (auto it = clients.find ((Window) w); it != clients.end() && it->second.framed)
            {
                sendConfigureNotify (it->first);
                XSync (display, False);
                std::printf ("noticed %lu\n", it->first);
                std::fflush (stdout);
            }
    }

    void unframeClient (Window w, Client& c, bool stillThere)
    {
        endHolding (w);
        if (c.frame != 0)
        {
            if (stillThere)
            {
                int x = 0, y = 0;
                Window child = 0;
                XTranslateCoordinates (display, c.frame, root, 0, 0, &x, &y, &child);
                XReparentWindow (display, w, root, x, y);
                XRemoveFromSaveSet (display, w);
            }
            XDestroyWindow (display, c.frame);
        }
        clients.erase (w);
    }

    void configure (const XConfigureRequestEvent& r, bool late = false)
    {
        auto it = clients.find (r.window);
        if (it == clients.end() || ! it->second.framed)
        {
            // Not framed (yet): the window's own request is carried out, as the server would.
            XWindowChanges changes { r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail };
            XConfigureWindow (display, r.window, (unsigned) r.value_mask, &changes);
            return;
        }

        // Framed: the request names where the frame's top-left corner goes, unless moves are refused.
        auto& c = it->second;
        if (refuseMoves && ! c.movedByHand && (r.value_mask & (CWX | CWY)) != 0)
        {
            sendConfigureNotify (r.window);   // where it stays
            std::printf ("refused %lu\n", r.window);
            std::fflush (stdout);
            return;
        }
        if (! late && movesLate.count() > 0 && (r.value_mask & (CWX | CWY)) != 0)
        {
            lateMoves.push_back ({ Clock::now() + movesLate, r });
            return;
        }
        XWindowAttributes a {};
        XGetWindowAttributes (display, r.window, &a);
        const int width = (r.value_mask & CWWidth) ? r.width : a.width;
        const int height = (r.value_mask & CWHeight) ? r.height : a.height;
        XResizeWindow (display, r.window, (unsigned) width, (unsigned) height);
        XWindowChanges frameChanges {};
        frameChanges.width = width + c.borders.left + c.borders.right;
        frameChanges.height = height + c.borders.top + c.borders.bottom;
        frameChanges.x = r.x;
        frameChanges.y = r.y;
        frameChanges.sibling = r.above;
        frameChanges.stack_mode = r.detail;
        const unsigned mask = CWWidth | CWHeight | (r.value_mask & (CWX | CWY | CWSibling | CWStackMode));
        XConfigureWindow (display, c.frame, mask, &frameChanges);
        sendConfigureNotify (r.window);
    }
}

int main()
{
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "test_window_manager: no display\n");
        return 1;
    }
    const char* delayText = std::getenv ("LUMEN_TEST_WM_DELAY_MS");
    const auto delay = std::chrono::milliseconds (delayText != nullptr ? std::atoi (delayText) : 5000);
    if (const char* moveTo = std::getenv ("LUMEN_TEST_WM_MOVE_TO"))
        moveAtOnce = std::sscanf (moveTo, "%d,%d", &moveToX, &moveToY) == 2;
    if (const char* late = std::getenv ("LUMEN_TEST_WM_MOVES_LATE_MS"))
        movesLate = std::chrono::milliseconds (std::atoi (late));
    refuseMoves = std::getenv ("LUMEN_TEST_WM_REFUSE") != nullptr;
    if (const char* title = std::getenv ("LUMEN_TEST_WM_FRAME_WHEN_TOLD"))
        frameWhenTold = title;
    publishExtents = std::getenv ("LUMEN_TEST_WM_NO_EXTENTS") == nullptr;

    root = DefaultRootWindow (display);
    XSetErrorHandler (onError);
    XSelectInput (display, root, SubstructureRedirectMask | SubstructureNotifyMask | PropertyChangeMask);
    const Atom moveCommand = XInternAtom (display, "LUMEN_TEST_WM_MOVE", False);
    const Atom noticeCommand = XInternAtom (display, "LUMEN_TEST_WM_NOTICE", False);
    const Atom frameCommand = XInternAtom (display, "LUMEN_TEST_WM_FRAME", False);
    const Atom syncCommand = XInternAtom (display, "LUMEN_TEST_WM_SYNC", False);
    const Atom idleAnswer = XInternAtom (display, "LUMEN_TEST_WM_IDLE", False);
    holdingAnswer = XInternAtom (display, "LUMEN_TEST_WM_HOLDING", False);
    XDeleteProperty (display, root, holdingAnswer);   // a manager before this one may have left it
    XSync (display, False);
    if (otherManager)
    {
        std::fprintf (stderr, "test_window_manager: another window manager runs\n");
        return 1;
    }
    std::printf ("ready\n");
    std::fflush (stdout);

    for (;;)
    {
        // Wakes for the next event, the next window due to be framed or the next late move.
        int timeoutMs = -1;
        const auto now = Clock::now();
        const auto wakeAt = [&] (Clock::time_point due)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (due - now).count();
            timeoutMs = timeoutMs < 0 ? (int) std::max<long long> (0, left) : std::min (timeoutMs, (int) std::max<long long> (0, left));
        };
        for (auto& [w, c] : clients)
            if (! c.framed && ! c.waitsToBeTold)
                wakeAt (c.frameAt);
        if (! lateMoves.empty())
            wakeAt (lateMoves.front().due);
        if (XPending (display) == 0)
        {
            pollfd p { ConnectionNumber (display), POLLIN, 0 };
            poll (&p, 1, timeoutMs);
        }

        while (! lateMoves.empty() && Clock::now() >= lateMoves.front().due)
        {
            const auto r = lateMoves.front().request;
            lateMoves.pop_front();
            configure (r, true);
            std::printf ("moved late %lu %d %d\n", r.window, r.x, r.y);
            std::fflush (stdout);
        }

        for (auto& [w, c] : clients)
            if (! c.framed && ! c.waitsToBeTold && Clock::now() >= c.frameAt)
                frameClient (w, c);
        XFlush (display);

        while (XPending (display) > 0)
        {
            XEvent e;
            XNextEvent (display, &e);
            switch (e.type)
            {
                case MapRequest:
                {
                    auto& c = clients[e.xmaprequest.window];
                    if (c.framed)
                    {
                        XMapWindow (display, e.xmaprequest.window);
                        XMapRaised (display, c.frame);
                    }
                    else
                    {
                        const auto w = e.xmaprequest.window;
                        const bool told = toldToFrame.erase (w) != 0;
                        c.waitsToBeTold = ! told && framedWhenTold (w);
                        c.frameAt = told ? Clock::now() : Clock::now() + delay;
                        if (c.waitsToBeTold)
                            publishHolding (w);
                    }
                    break;
                }
                case ConfigureRequest:
                    configure (e.xconfigurerequest);
                    break;
                case PropertyNotify:
                    if (e.xproperty.window == root && e.xproperty.atom == moveCommand && e.xproperty.state == PropertyNewValue)
                        moveByHand (moveCommand);
                    if (e.xproperty.window == root && e.xproperty.atom == noticeCommand && e.xproperty.state == PropertyNewValue)
                        noticeOfClick (noticeCommand);
                    if (e.xproperty.window == root && e.xproperty.atom == frameCommand && e.xproperty.state == PropertyNewValue)
                        frameWhenToldTo (frameCommand);
                    if (e.xproperty.window == root && e.xproperty.atom == syncCommand && e.xproperty.state == PropertyNewValue)
                    {
                        syncToken = takeRootText (syncCommand);
                        syncAsked = true;
                    }
                    break;
                case UnmapNotify:
                {
                    auto it = clients.find (e.xunmap.window);
                    if (it == clients.end() || e.xunmap.event == root)
                        break;
                    if (it->second.ignoreUnmaps > 0)
                        --it->second.ignoreUnmaps;
                    else
                        unframeClient (e.xunmap.window, it->second, true);
                    break;
                }
                case DestroyNotify:
                {
                    auto it = clients.find (e.xdestroywindow.window);
                    if (it != clients.end())
                        unframeClient (e.xdestroywindow.window, it->second, false);
                    break;
                }
                default:
                    break;
            }
        }
        if (syncAsked && nothingDue())
        {
            XChangeProperty (display, root, idleAnswer, XA_STRING, 8, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (syncToken.data()), (int) syncToken.size());
            syncAsked = false;
        }
        XFlush (display);
    }
}
