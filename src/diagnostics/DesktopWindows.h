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

} // namespace Lumenstation
