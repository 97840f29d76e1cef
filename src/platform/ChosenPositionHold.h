#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

namespace Lumenstation
{

/** Corrects a window manager's own placement of a top-level window about to be shown: called
    once the window is on the desktop at the place the program chose, just before it is shown
    (not for a window already showing). Until the hold ends it keeps back the constraints that
    the framework writes with every configure event of a resizable window with a title bar
    (they leave out the position, and a manager that reads them before it places the window
    places it by its own rule), and gives them back when it ends.

    On X11 it follows the window's events in the order the framework takes them in. A move of
    the window asked for before a manager framed it is the place asked for from then on. At the
    first placement the manager tells after it framed the window, a frame put elsewhere than
    asked (on a screen) is asked once to go there. The hold ends when the window is framed
    where asked, when anything other than its own request has moved it (then the latest place
    asked for wins), at the answer to its request (carried out or not), when the window is
    hidden, gone or shown without a reparenting manager, and at the first placement when the
    manager frames it without telling the frame's size. It keeps no timer: a manager that never
    answers leaves it waiting for the window's next event. Does nothing elsewhere. */
void holdChosenPosition (juce::Component& window);

/** Where a window manager first told a top-level window it is (its content's top-left corner on
    the screen, logical): its own placement as it framed the window. Taken from the manager's
    notice itself, not from the window's place when the program takes the notice in, which a later
    move (its user's, however soon) may have changed already. Empty where no manager told a place.
    On X11 only; empty elsewhere. */
class FramedPlaceWatch
{
public:
    explicit FramedPlaceWatch (juce::Component& window);
    ~FramedPlaceWatch();

    std::optional<juce::Point<int>> get() const { return framedPlace; }

private:
    static void observe (const union _XEvent&);

    juce::Component::SafePointer<juce::Component> window;
    std::optional<juce::Point<int>> framedPlace;

    JUCE_DECLARE_NON_COPYABLE (FramedPlaceWatch)
};

} // namespace Lumenstation
