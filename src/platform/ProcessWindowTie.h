#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

namespace Lumenstation
{

/** Ties the windows of another program's process (the system's file chooser) to a window of the
    program, as the program ties its own boxes: each top-level window that the process puts on
    the display (its _NET_WM_PID), that is no override-redirect window and that belongs to no
    window yet is marked transient for the owner (WM_TRANSIENT_FOR), so that a window manager
    keeps it above the owner, raised with it, where a click on the owner would otherwise bring
    the owner over it. A window that the process itself made transient for another (a question
    the chooser asks over itself) is left as it is.

    It talks to the display over an X connection of its own, whose event selections are its own:
    it asks to be told of the windows made on the root and of the root's property changes before
    it looks once at the windows already there, so no window falls between that look and its
    notices; after that it looks only at the windows that a notice names, as the notice comes
    (the message loop watches the connection), and costs nothing while nothing changes on the
    display. When the owner or another window of the program becomes the active window (the
    manager's _NET_ACTIVE_WINDOW), or, with no manager, takes the keyboard focus from a window it
    tied, it brings the tied windows back in front at once.

    Does nothing without an X display or an owner. Lives on the message thread. */
class ProcessWindowTie
{
public:
    /** ownerWindowId: the owner's system window (windowIdOf). */
    ProcessWindowTie (int processId, juce::uint64 ownerWindowId);
    ~ProcessWindowTie();

    /** The system window id of a window on the desktop (as a chooser program that ties itself to
        a window takes it); 0 for none. */
    static juce::uint64 windowIdOf (juce::Component* window);

    /** The windows it has tied so far, in the order it tied them. */
    std::vector<juce::uint64> tiedWindows() const;

    /** Brings the windows it tied in front with the keyboard focus, as the program brings its own
        modal box back when the user clicks a window that the box blocks: through the window
        manager where one runs (as the user's request), else by raising and focusing them. */
    void bringToFront();

private:
    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE (ProcessWindowTie)
};

} // namespace Lumenstation
