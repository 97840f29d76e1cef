#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** What the command line asks of a windowed start. */
struct StartupOptions
{
    /** The devices to emulate: empty for none (only the system's ports), "all",
        or the names given after "--emulate-devices=" (comma-separated). */
    juce::String emulatedDevices;

    /** Quit by itself this many milliseconds after start (0: never). */
    int quitAfterMs = 0;

    static StartupOptions parse (const juce::String& commandLine);
};

} // namespace Lumenstation
