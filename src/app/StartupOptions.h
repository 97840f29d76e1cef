#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** What the command line asks of a windowed start. A switch with a value takes it after "=" or
    as the next argument ("--emulate-devices=all" or "--emulate-devices all"). */
struct StartupOptions
{
    /** The devices to emulate: empty for none (only the system's ports), "all",
        or the names given to "--emulate-devices" (comma-separated). */
    juce::String emulatedDevices;

    /** Quit by itself this many milliseconds after start (0: never). "--quit-after-ms" takes a
        whole number of milliseconds above 0; a time longer than a day is cut to a day. */
    int quitAfterMs = 0;

    /** One line for each argument that was not taken (an unknown one, a switch without its
        value or with a value it cannot take), for the terminal. */
    juce::StringArray problems;

    static StartupOptions parse (const juce::String& commandLine);
};

} // namespace Lumenstation
