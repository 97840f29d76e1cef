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

    /** Posts a one-button message box (through DialogLayer::get) to the message thread; callable from any thread. */
    static void postMessageBox (DialogLayer::Icon icon, const juce::String& title, const juce::String& text);
};

} // namespace Lumenstation
