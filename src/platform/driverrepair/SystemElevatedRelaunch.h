#pragma once

#include "ElevatedRelaunch.h"

namespace Lumenstation
{

/** On Windows: ShellExecuteExW with the verb "runas" on the running executable,
    a wait for the process and its exit code. Elsewhere there is no elevation
    prompt: the copy is started as a plain child process and its exit status
    is answered (a copy killed by signal N answers 128 + N, as a shell does).
    A given executable replaces the running one (tests start the real program
    from the test runner this way). */
class SystemElevatedRelaunch final : public ElevatedRelaunch
{
public:
    SystemElevatedRelaunch() = default;
    explicit SystemElevatedRelaunch (const juce::File& executableToStart) : executable (executableToStart) {}

    int launchAndWait (void* ownerWindow, const juce::String& parameters) override;

private:
    juce::File executable;
};

} // namespace Lumenstation
