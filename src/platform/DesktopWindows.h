#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** True when top-level windows can be put on the desktop. Without a display
    (tests, headless runs) the program's windows are built all the same but stay
    off the desktop, where the framework could not place them. */
inline bool canAddWindowsToDesktop()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** Shows a top-level window that the user asked for and puts it in front of
    the program's other windows. The framework's toFront only asks a window
    manager to raise the window; where none runs, the system window is raised
    here as well, so the window never opens behind another one. Does nothing
    more than setVisible for a window that is not on the desktop. */
void showInFront (juce::Component& window);

/** Tells a window manager that the position the system window of this hidden top-level window
    has now is the program's choice, so that it is kept when the window is next shown. On X11 a
    manager keeps the position of a window it is given to show only when the window's size hints
    say so; the framework writes that hint when the window is given new bounds, and writes the
    hints again without it whenever the system window is configured (moved, resized, taken out
    of its frame), so a window hidden for a while has lost it. Does nothing elsewhere, or for a
    window that is not on the desktop. */
void markPositionAsChosen (juce::Component& window);

} // namespace Lumenstation
