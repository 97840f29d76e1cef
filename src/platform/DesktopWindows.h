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

} // namespace Lumenstation
