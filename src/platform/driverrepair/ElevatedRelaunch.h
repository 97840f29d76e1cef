#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** Starts a second copy of the program with administrator rights, waits for it
    and answers its exit code. The system's implementation is
    SystemElevatedRelaunch; tests install scripted ones. */
class ElevatedRelaunch
{
public:
    static constexpr int declined = -1;     ///< the user refused the elevation prompt
    static constexpr int launchFailed = -2; ///< not started, or no exit code

    virtual ~ElevatedRelaunch() = default;

    /** Starts the copy with the parameters and a hidden window, the prompt owned
        by ownerWindow (a native window handle, may be null), waits for it
        without a time-out and answers its exit code, or declined or
        launchFailed. Blocks: call it from a worker thread. */
    virtual int launchAndWait (void* ownerWindow, const juce::String& parameters) = 0;

    /** The layer the program uses: one a test installed, else the system's. */
    static ElevatedRelaunch& get();
    /** Installs a layer (tests); null restores the system's. The caller keeps ownership. */
    static void set (ElevatedRelaunch* relaunch);
};

} // namespace Lumenstation
