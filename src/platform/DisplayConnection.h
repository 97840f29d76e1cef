#pragma once

namespace Lumenstation
{

/** Connects the framework to the display, the first thing the program does with the desktop.

    On X11 it first makes sure that the server knows the names (atoms) of the properties that
    the framework reads or writes on every window whether a window manager runs or not: the
    window's state that a manager keeps (WM_STATE, read whenever the framework checks whether a
    component shows, which it does on every move or resize of one) and the protocols a client
    announces (WM_PROTOCOLS with WM_TAKE_FOCUS and WM_DELETE_WINDOW, written on every window it
    makes). The framework looks those names up once, as it connects, without creating them; on
    a server where no manager has run, it then holds none for them and asks for the property
    "none" at each of those calls, which the server refuses with a BadAtom error each time.
    Making a name sets no property: a window that no manager keeps still reads as not
    minimised, and a manager that starts later finds the protocols on the program's windows.

    Once the framework is connected, it installs the program's pass over the framework's
    events (watchFrameworkEvents). Does nothing more than connect once the framework is
    connected, or where there is no X11. */
void connectToDisplay();

/** The name of the display the framework connects to: DISPLAY, else the first local one. */
const char* displayName();

} // namespace Lumenstation
