#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <set>
#include <vector>

namespace Lumenstation
{

/** Ties the windows of another program's process (the system's file chooser) to a window of the
    program, as the program ties its own boxes: each top-level window that the process puts on
    the display (its _NET_WM_PID) and that belongs to no window yet is marked transient for the
    owner (WM_TRANSIENT_FOR), so that a window manager keeps it above the owner, raised with it,
    where a click on the owner would otherwise bring the owner over it. A window that the process
    itself made transient for another (a question the chooser asks over itself) is left as it is.
    The process's windows come and go while it runs, so the display is looked at again at every
    poll. Does nothing without an X display or an owner on the desktop. */
class ProcessWindowTie
{
public:
    /** ownerWindowId: the owner's system window (windowIdOf). */
    ProcessWindowTie (int processId, juce::uint64 ownerWindowId);

    /** The system window id of a window on the desktop (as a chooser program that ties itself to
        a window takes it); 0 for none. */
    static juce::uint64 windowIdOf (juce::Component* window);

    /** Looks for the process's windows not seen yet and ties those that need it. */
    void poll();

    /** Brings the windows it tied in front with the keyboard focus, as the program brings its own
        modal box back when the user clicks a window that the box blocks: through the window
        manager where one runs (as the user's request), else by raising and focusing them. */
    void bringToFront();

private:
    int pid;
    juce::uint64 ownerId;
    std::set<unsigned long> seen;
    std::vector<unsigned long> tied;
};

} // namespace Lumenstation
