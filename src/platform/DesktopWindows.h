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

/** Where openWindow puts a window. */
enum class WindowPlace
{
    centred,   // centred on the window of a given component (one that shows), else on the main
               // window (setMainWindow) when it shows, else on the screen
    asGiven    // at the bounds the window was given
};

/** Names the program's main window. A window opened centred without a window of its own (a box
    or progress window that the device manager, a page or a device's work raises) is centred on
    it, never on whichever window has the focus: the user may have clicked the MIDI monitor or
    another tool window just before, and a box centred on a small window at a corner of the screen
    is pushed into the corner, away from the window it is about. Not kept beyond the window's life. */
void setMainWindow (juce::TopLevelWindow& window);

/** Every top-level window the program opens goes on the desktop here, once it is built and
    sized: it is placed, put on the desktop with the system window made at that place and size,
    its position marked as the program's choice (markPositionAsChosen) and shown in front
    (showInFront). A window that was not showing is held (holdChosenPosition) until a window
    manager has placed it: meanwhile the framework's configure events do not drop that mark, and
    where the manager's own first placement put the frame elsewhere than asked (on a screen), it
    is asked once to go there; a window that anything else moved (its user, the program) stays
    where it was moved. A window put on the desktop before it has its size and place is made at
    the framework's default size and corner and moved afterwards, which a window manager may not
    follow; and one whose position is not marked is placed by the manager's own rule.
    A window already on the desktop (hidden) is shown at the place it has, whatever `place`
    says. Without a display the window is only made visible, off the desktop. */
void openWindow (juce::TopLevelWindow& window, WindowPlace place = WindowPlace::centred,
                 juce::Component* centreAround = nullptr);

/** The window of the program that a dialog opened now is about, which a window manager is to
    keep it above: the window of the component it is opened for, else the modal window it opens
    over (a box that a file chooser raises without naming itself), else the main window; never
    the dialog itself, and only a window on the desktop. Null where there is none. */
juce::Component* dialogOwner (juce::Component* openedFor = nullptr, const juce::Component* dialog = nullptr);

/** openWindow, centred, for a modal window: then it enters its modal state. */
void openModalWindow (juce::TopLevelWindow& window, juce::ModalComponentManager::Callback* callback,
                      bool deleteWhenDismissed, juce::Component* centreAround = nullptr);

/** Runs the message loop until `done` holds (it is asked after each message) or the program is
    quitting; true where `done` held. It sleeps until a message or a watched descriptor wakes it,
    as the program's main loop does, where the framework's own loops for a while look for a
    message every millisecond while none comes: what waits here for a user's answer costs
    nothing while nothing happens. */
bool dispatchMessagesUntil (const std::function<bool()>& done);

/** Runs the message loop until the component's modal state ends (entering it first if it is not
    modal) and returns the result it ended with; 0 where the program is quitting. It waits as
    dispatchMessagesUntil does, in place of the framework's modal loop. */
int runModalLoop (juce::Component& modal);

/** openWindow, centred, for a window that runs modally until the user has answered: runs its
    modal loop, then hides it and gives the keyboard focus back to the component that had it.
    Returns the result its modal state ended with; 0 at once where no window can be shown. */
int runModalWindow (juce::TopLevelWindow& window, juce::Component* centreAround = nullptr);

/** The windows the framework builds (its alert windows for boxes and its thread with a progress
    window, its dialog windows from launch options) put themselves on the desktop as they are
    built, before they have their size and place. This takes such a window, not yet shown, off
    the desktop again, so that openWindow puts it on once it is sized and placed. */
void takeOffDesktopUntilOpened (juce::TopLevelWindow& window);

/** Launches the framework's thread with a progress window, its window opened as openModalWindow
    opens a modal window: centred as openWindow centres a window without a window of its own (not
    where the framework put it as it was built), marked transient for the modal window it opens
    over (else the main window), and in its modal state (which launchThread enters) before it is
    shown in front. A progress window that comes while a box is up (the settings read that follows
    a firmware update, over its "Device Update Result" box) is then the window in front with the
    keyboard focus: the one that takes the keys while it is up, the box coming back in front with
    the focus once it closes. Without a display the thread runs with its window off the desktop. */
void launchWithProgressWindow (juce::ThreadWithProgressWindow& task,
                               juce::Thread::Priority priority = juce::Thread::Priority::normal);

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
    hints again without it whenever the system window of a resizable window with a title bar is
    configured (moved, resized, taken out of its frame), so a window hidden for a while has lost
    it. Does nothing elsewhere, or for a window that is not on the desktop. */
void markPositionAsChosen (juce::Component& window);

} // namespace Lumenstation
