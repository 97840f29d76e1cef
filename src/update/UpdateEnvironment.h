#pragma once

#include "platform/DialogLayer.h"
#include <functional>

namespace Lumenstation
{

/** What the update flows need from the rest of the program besides the dialog layer and the
    hand-over (DialogLayer::get, ProgramHandOver::get); tests replace the pieces. */
class UpdateEnvironment
{
public:
    /** Asks the running program to quit (the application's systemRequestedQuit by default). */
    static void requestQuit();
    static void setQuitRequest (std::function<void()> quit);

    /** Whether offer and progress windows go on the desktop (off in headless tests, where the
        download threads run without a progress window). */
    static bool windowsOnDesktop();
    static void setWindowsOnDesktop (bool onDesktop);

    /** Whether a downloaded program release is started after this program quits. The service's
        program releases are Windows programs, so only Windows hands over; elsewhere the user is
        told where the new version is and installs it by hand. */
    static bool handsOverPrograms();
   #if JUCE_WINDOWS
    static constexpr bool systemHandsOverPrograms = true;
   #else
    static constexpr bool systemHandsOverPrograms = false;
   #endif
    static void setHandsOverPrograms (bool handsOver);

    /** Posts a one-button message box (through DialogLayer::get) to the message thread; callable from any thread. */
    static void postMessageBox (DialogLayer::Icon icon, const juce::String& title, const juce::String& text);
};

} // namespace Lumenstation
