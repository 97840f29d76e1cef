#pragma once

union _XEvent;

namespace Lumenstation
{

/** The program's pass over every event that the framework takes from the X server, in order,
    before the framework handles it (the framework offers no filter of its own). Installed once
    by connectToDisplay; does nothing where there is no X11.

    It keeps an open menu over a window manager's notice that a window neither moved nor
    changed size. A manager sends such a notice (a synthetic ConfigureNotify) when it raises or
    focuses a window, as at a click in it; the framework takes any configure event of a window
    with a title bar for a drag of that bar and closes the menu that the window's click opened,
    which on a busy machine, where the manager's notice comes after the click has opened the
    menu, made the menu vanish at once. A notice that tells the window a place or size other
    than the one the framework holds (the bar dragged) still closes it.

    It also passes over the framework's moves of windows: the framework drops a window's back
    buffer after some seconds without a paint and, making it again at the next paint, sends the
    window's bounds again as it holds them. For a window on screen that repeat is not sent, as
    those bounds can be older than a move its user made that the manager is yet to report (a
    resize then a move, the resize repainted first), which the repeat undid. For a window not on
    screen it is sent: it gives a window just made its size and place. */
void watchFrameworkEvents();

/** observer sees every event the framework takes, in order, as the server sent it, before the
    framework handles it; each observer is added once however often this is called. */
void addFrameworkEventObserver (void (*observer) (const _XEvent&));

} // namespace Lumenstation
