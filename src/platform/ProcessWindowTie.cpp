#include "ProcessWindowTie.h"
#include "DisplayConnection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <unistd.h>

#if JUCE_LINUX || JUCE_BSD
 #include <xcb/xcb.h>
#endif

namespace Lumenstation
{

juce::uint64 ProcessWindowTie::windowIdOf (juce::Component* window)
{
    auto* peer = window != nullptr && window->isOnDesktop() ? window->getPeer() : nullptr;
    return peer != nullptr ? (juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
    struct FreeReply { void operator() (void* reply) const { std::free (reply); } };
    template <typename Reply>
    std::unique_ptr<Reply, FreeReply> owned (Reply* reply) { return std::unique_ptr<Reply, FreeReply> (reply); }

    bool contains (const std::vector<xcb_window_t>& windows, xcb_window_t window)
    {
        return std::find (windows.begin(), windows.end(), window) != windows.end();
    }
}

/** The tie's own connection to the display, and what it knows of the windows on it. Requests go
    out without waiting for each answer, so a look at many windows waits for the server about as
    long as a look at one. The server's errors (a window of the other process can go between a
    notice and a look at it) come to this connection alone, as an empty answer or an event, and
    are dropped. */
struct ProcessWindowTie::Connection
{
    Connection (xcb_connection_t* connectionToUse, xcb_window_t rootWindow, int processId, xcb_window_t ownerWindow)
        : c (connectionToUse), root (rootWindow), pid ((uint32_t) processId), owner (ownerWindow)
    {
        auto atom = [this] (const char* name) { return xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name); };
        const xcb_intern_atom_cookie_t asked[] = { atom ("_NET_WM_PID"), atom ("_NET_ACTIVE_WINDOW"), atom ("_NET_SUPPORTING_WM_CHECK") };
        xcb_atom_t* atoms[] = { &pidAtom, &activeAtom, &managerAtom };
        for (size_t i = 0; i < std::size (asked); ++i)
            if (auto reply = owned (xcb_intern_atom_reply (c, asked[i], nullptr)))
                *atoms[i] = reply->atom;

        // The notices first: a window made after the server took this request is told of, one
        // made before it is in the look below, so none falls between the two.
        selectEvents (root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
        const auto managerCookie = ask (root, managerAtom, XCB_ATOM_WINDOW);
        const auto activeCookie = ask (root, activeAtom, XCB_ATOM_WINDOW);
        managed = answer (managerCookie, XCB_ATOM_WINDOW).has_value();
        active = answer (activeCookie, XCB_ATOM_WINDOW);
        lookAtStart();

        // The look read the connection: notices already read wait in its queue, where the message
        // loop's watch of the connection would not see them.
        handlePending();
        juce::LinuxEventLoop::registerFdCallback (xcb_get_file_descriptor (c), [this] (int) { handlePending(); });
    }

    ~Connection()
    {
        juce::LinuxEventLoop::unregisterFdCallback (xcb_get_file_descriptor (c));
        xcb_disconnect (c);
    }

    /** Handles every notice that has come, and whatever its handling brought in. */
    void handlePending()
    {
        while (auto event = owned (xcb_poll_for_event (c)))
            handle (*event);
        xcb_flush (c);

        // A server gone leaves the descriptor readable for good: it is watched no more.
        if (xcb_connection_has_error (c) != 0)
            juce::LinuxEventLoop::unregisterFdCallback (xcb_get_file_descriptor (c));
    }

    void bringToFront()
    {
        for (const auto window : tied)
        {
            if (managed)
            {
                // Source 2: the request comes from the user (a click), which a manager does not
                // take for a program stealing the focus.
                xcb_client_message_event_t event {};
                event.response_type = XCB_CLIENT_MESSAGE;
                event.format = 32;
                event.window = window;
                event.type = activeAtom;
                event.data.data32[0] = 2;
                event.data.data32[1] = XCB_CURRENT_TIME;
                event.data.data32[2] = owner;
                xcb_send_event (c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                reinterpret_cast<const char*> (&event));
            }
            else if (auto attributes = owned (xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, window), nullptr));
                     attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            {
                const uint32_t above = XCB_STACK_MODE_ABOVE;
                xcb_configure_window (c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
                xcb_set_input_focus (c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
            }
        }
        xcb_flush (c);
    }

    std::vector<xcb_window_t> tied;

private:
    void handle (const xcb_generic_event_t& event)
    {
        switch (event.response_type & 0x7f)
        {
            case XCB_CREATE_NOTIFY:
            {
                const auto& created = reinterpret_cast<const xcb_create_notify_event_t&> (event);
                if (created.parent == root && ! created.override_redirect)
                    follow (created.window);
                break;
            }
            case XCB_REPARENT_NOTIFY:
            {
                // A top-level window put back on the root (its manager let it go).
                const auto& reparented = reinterpret_cast<const xcb_reparent_notify_event_t&> (event);
                if (reparented.parent == root && ! reparented.override_redirect)
                    follow (reparented.window);
                break;
            }
            case XCB_DESTROY_NOTIFY:
            {
                const auto window = reinterpret_cast<const xcb_destroy_notify_event_t&> (event).window;
                followed.erase (window);
                tied.erase (std::remove (tied.begin(), tied.end(), window), tied.end());
                break;
            }
            case XCB_PROPERTY_NOTIFY:
            {
                const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&> (event);
                if (changed.window == root)
                {
                    if (changed.atom == activeAtom)
                        activeWindowChanged();
                    else if (changed.atom == managerAtom)
                        managed = answer (ask (root, managerAtom, XCB_ATOM_WINDOW), XCB_ATOM_WINDOW).has_value();
                }
                else if ((changed.atom == pidAtom || changed.atom == XCB_ATOM_WM_TRANSIENT_FOR)
                         && followed.count (changed.window) != 0)
                {
                    look (changed.window);
                }
                break;
            }
            case XCB_FOCUS_OUT:
            {
                // With no manager, whatever focuses a window of the program (the program itself,
                // at a click) takes the focus from the chooser; a manager's activation is told on
                // the root.
                const auto& focus = reinterpret_cast<const xcb_focus_out_event_t&> (event);
                if (! managed && focus.mode == XCB_NOTIFY_MODE_NORMAL && focus.detail != XCB_NOTIFY_DETAIL_INFERIOR
                    && contains (tied, focus.event))
                    if (auto now = owned (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr)); now != nullptr && isProgramsWindow (now->focus))
                        bringToFront();
                break;
            }
            default:
                // Errors (response type 0) of windows gone, and every other notice.
                break;
        }
    }

    void selectEvents (xcb_window_t window, uint32_t mask)
    {
        xcb_change_window_attributes (c, window, XCB_CW_EVENT_MASK, &mask);
    }

    xcb_get_property_cookie_t ask (xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        return xcb_get_property (c, 0, window, property, type, 0, 1);
    }

    /** The one 32-bit value of the property asked for, if the window has one of that type. */
    std::optional<uint32_t> answer (xcb_get_property_cookie_t cookie, xcb_atom_t type)
    {
        const auto reply = owned (xcb_get_property_reply (c, cookie, nullptr));
        if (reply == nullptr || reply->type != type || reply->format != 32 || xcb_get_property_value_length (reply.get()) < 4)
            return std::nullopt;
        return *static_cast<const uint32_t*> (xcb_get_property_value (reply.get()));
    }

    /** The windows there before the notices: top-level ones are children of the root, or, where a
        window manager frames them, of its frames (a level or two further down). Each level is
        asked for at once. Those on the root are followed, as one may not have its process's id
        yet. */
    void lookAtStart()
    {
        std::vector<xcb_window_t> parents { root };
        for (int depth = 1; depth <= 3 && ! parents.empty(); ++depth)
        {
            std::vector<xcb_query_tree_cookie_t> trees;
            for (const auto parent : parents)
                trees.push_back (xcb_query_tree (c, parent));
            std::vector<xcb_window_t> windows;
            for (const auto cookie : trees)
                if (auto tree = owned (xcb_query_tree_reply (c, cookie, nullptr)))
                {
                    const auto* children = xcb_query_tree_children (tree.get());
                    for (int i = 0; i < xcb_query_tree_children_length (tree.get()); ++i)
                        if (children[i] != owner)
                            windows.push_back (children[i]);
                }

            std::vector<xcb_get_property_cookie_t> pids;
            for (const auto window : windows)
            {
                if (depth == 1)
                {
                    selectEvents (window, XCB_EVENT_MASK_PROPERTY_CHANGE);
                    followed.insert (window);
                }
                pids.push_back (ask (window, pidAtom, XCB_ATOM_CARDINAL));
            }
            parents.clear();
            for (size_t i = 0; i < windows.size(); ++i)
            {
                if (const auto windowPid = answer (pids[i], XCB_ATOM_CARDINAL))
                    consider (windows[i], *windowPid);
                else
                    parents.push_back (windows[i]);
            }
        }
    }

    /** Is told of the window's property changes from now on, and looks at it. */
    void follow (xcb_window_t window)
    {
        if (window == owner || contains (tied, window))
            return;
        selectEvents (window, XCB_EVENT_MASK_PROPERTY_CHANGE);
        followed.insert (window);
        look (window);
    }

    void look (xcb_window_t window)
    {
        if (contains (tied, window))
            return;
        if (const auto windowPid = answer (ask (window, pidAtom, XCB_ATOM_CARDINAL), XCB_ATOM_CARDINAL))
            consider (window, *windowPid);
    }

    /** Ties a window with a process id if it is a top-level window of the process that belongs to
        no window yet. */
    void consider (xcb_window_t window, uint32_t windowPid)
    {
        if (windowPid != pid)
        {
            // Another program's window: nothing of it matters any more.
            if (followed.erase (window) != 0)
                selectEvents (window, XCB_EVENT_MASK_NO_EVENT);
            return;
        }
        if (contains (tied, window))
            return;

        const auto transientCookie = ask (window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        const auto attributes = owned (xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, window), nullptr));
        if (answer (transientCookie, XCB_ATOM_WINDOW).has_value() || attributes == nullptr || attributes->override_redirect)
            return;

        xcb_change_property (c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
        // Its focus is followed too, and its end wherever a manager has put it.
        selectEvents (window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        followed.insert (window);
        tied.push_back (window);
    }

    /** The active window read again: notices may come faster than they are handled, and all of
        them then read the latest one, which counts once. */
    void activeWindowChanged()
    {
        const auto now = answer (ask (root, activeAtom, XCB_ATOM_WINDOW), XCB_ATOM_WINDOW);
        if (now == active)
            return;
        active = now;
        if (active.has_value() && isProgramsWindow (*active))
            bringToFront();
    }

    /** The owner, or another window of this program (the framework marks each with its id). */
    bool isProgramsWindow (xcb_window_t window)
    {
        if (window == XCB_WINDOW_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT)
            return false;
        return window == owner
               || answer (ask (window, pidAtom, XCB_ATOM_CARDINAL), XCB_ATOM_CARDINAL) == (uint32_t) ::getpid();
    }

    xcb_connection_t* const c;
    const xcb_window_t root;
    const uint32_t pid;
    const xcb_window_t owner;
    xcb_atom_t pidAtom = XCB_ATOM_NONE, activeAtom = XCB_ATOM_NONE, managerAtom = XCB_ATOM_NONE;
    bool managed = false;
    std::optional<uint32_t> active;
    /** Windows whose property changes it is told of, as one may yet get the process's id or lose a
        WM_TRANSIENT_FOR of the process's own. */
    std::set<xcb_window_t> followed;
};
#else
struct ProcessWindowTie::Connection
{
    void handlePending() {}
    void bringToFront() {}
    std::vector<juce::uint64> tied;
};
#endif

ProcessWindowTie::ProcessWindowTie (int processId, juce::uint64 ownerWindowId)
{
   #if JUCE_LINUX || JUCE_BSD
    if (ownerWindowId == 0 || processId <= 0)
        return;
    int screenNumber = 0;
    auto* c = xcb_connect (displayName(), &screenNumber);
    if (xcb_connection_has_error (c) != 0)
    {
        xcb_disconnect (c);
        return;
    }
    auto screens = xcb_setup_roots_iterator (xcb_get_setup (c));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next (&screens);
    connection = std::make_unique<Connection> (c, screens.data->root, processId, (xcb_window_t) ownerWindowId);
   #else
    juce::ignoreUnused (processId, ownerWindowId);
   #endif
}

ProcessWindowTie::~ProcessWindowTie() = default;

std::vector<juce::uint64> ProcessWindowTie::tiedWindows() const
{
    if (connection == nullptr)
        return {};
    return { connection->tied.begin(), connection->tied.end() };
}

void ProcessWindowTie::bringToFront()
{
    if (connection == nullptr)
        return;
    connection->bringToFront();
    // What the requests read from the connection is handled now.
    connection->handlePending();
}

} // namespace Lumenstation
