#pragma once

#include "platform/SpawnedProgram.h"
#include "support/HangBound.h"

#include <csignal>
#include <cstdlib>

namespace LumenTest
{

/** An X server of its own (Xvfb, on a display number it finds free, from a high one up), for a test or benchmark that
    puts windows on a display: ready once constructed, and the process's DISPLAY while it lives;
    ended when destroyed. name() is empty where no server could be started. */
class ScratchDisplay
{
public:
    ScratchDisplay()
        : server ({ "Xvfb", ":" + juce::String (firstDisplayToTry()), "-displayfd", "1", "-nolisten", "tcp",
                    "-screen", "0", "1280x800x24" })
    {
        // The server writes its display's number once it takes connections.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) hangMs;
        while (server.running() && ! server.output().containsChar ('\n') && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);
        if (! server.output().containsChar ('\n'))
            return;

        displayName = ":" + server.output().trim();
        if (const auto* old = std::getenv ("DISPLAY"))
            oldDisplay = old;
        ::setenv ("DISPLAY", displayName.toRawUTF8(), 1);
    }

    ~ScratchDisplay()
    {
        if (displayName.isNotEmpty())
        {
            if (oldDisplay.has_value())
                ::setenv ("DISPLAY", oldDisplay->toRawUTF8(), 1);
            else
                ::unsetenv ("DISPLAY");
        }
        // Ended as it asks to be, so that it leaves no lock file behind.
        if (server.running())
        {
            ::kill (server.processId(), SIGTERM);
            const auto end = juce::Time::getMillisecondCounter() + 10000;
            while (server.running() && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (5);
        }
    }

    /** ":<number>", or empty where the server did not start. */
    const juce::String& name() const noexcept { return displayName; }
    /** The server's process. */
    int processId() const noexcept { return server.processId(); }

private:
    /** Where the server starts its search for a free display: never the low numbers, since a
        program started with no DISPLAY (as the tests that run beside this one start it) takes
        :0, and would connect to this server and lose it when it ends. Spread out, so servers
        started side by side seldom try the same numbers. */
    static int firstDisplayToTry() { return 100 + juce::Random::getSystemRandom().nextInt (800); }

    Lumenstation::SpawnedProgram server;
    juce::String displayName;
    std::optional<juce::String> oldDisplay;

    JUCE_DECLARE_NON_COPYABLE (ScratchDisplay)
};

} // namespace LumenTest
