#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** What the MIDI monitor's and the log monitor's windows share: a document
    window on the desktop (where there is one), filled 0xff323e44, whose
    content gets the whole local area. */
class MonitorWindow : public juce::DocumentWindow
{
public:
    /** When the window goes onto the desktop: as it is built, or only at
        putOnDesktop(), once its owner has set its title bar and resizing. */
    enum class DesktopPlacement { now, later };

    MonitorWindow (const juce::String& title, juce::Colour backgroundColour, int requiredButtons,
                   DesktopPlacement placement = DesktopPlacement::now);

    /** Puts the window onto the desktop, where there is one, as it now is:
        hidden unless it has been made visible. Changing the title bar or the
        resizing of a window that is on the desktop builds its system window
        anew and brings it to the front, which shows it whatever its visible
        flag says; so those are set before this is called. */
    void putOnDesktop();

    /** The bounds to store for the window to come back where it was last on screen: what
        setBounds() is given before putOnDesktop() to put it there again. Where X11 windows have a
        frame that a window manager puts around them (title bar, border), the manager places the
        frame of a new window at the position the program asks for, while getBounds() tells where
        the content is; so there the position is the frame's top-left corner. Without a window
        manager, before one has told the frame, and on other systems, it is the window's bounds.

        While the window shows, this is where it is now. Once it is hidden, it is where it was
        when it was hidden: a window manager takes a hidden window out of its frame and leaves
        it where the frame was, so a hidden window's bounds are no place to take the frame off
        again. A window that never showed keeps the bounds its owner gave it. */
    juce::Rectangle<int> getBoundsToRestore() const;

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    void moved() override;
    void visibilityChanged() override;

private:
    // Where the window is on screen now, with the frame taken off as getBoundsToRestore tells.
    juce::Rectangle<int> placeNow() const;

    // How far the content lies inside the frame a window manager put around the window, as
    // getBoundsToRestore tells; none where there is no frame.
    juce::Point<int> frameOffset() const;

    // Remembers placeNow() while the window shows, and the owner's bounds while it is off the
    // desktop; a hidden window on the desktop is moved only by the window manager.
    void rememberPlace();

    // Puts the system window, about to be shown (through openWindow), where the window was last
    // on screen.
    void placeForShowing();

    juce::Rectangle<int> lastPlace;
};

} // namespace Lumenstation
