#pragma once

#include <juce_core/juce_core.h>
#include <optional>

namespace Lumenstation
{

/** Starts a downloaded program once the running program has gone. The system's one starts a
    detached, windowless helper process: on Windows the command processor's loop that waits while
    "Lumenstation.exe" is listed, on Linux a shell that waits until this process has exited. Tests
    install a recording one. */
class ProgramHandOver
{
public:
    virtual ~ProgramHandOver() = default;

    /** Returns true when the helper process was started. */
    virtual bool launchAfterExit (const juce::File& program) = 0;

    /** The hand-over the program uses: the system's unless a test installed another. */
    static ProgramHandOver& get();
    /** Installs a hand-over (tests); null restores the system's. The caller keeps ownership. */
    static void set (ProgramHandOver* handOver);

    /** The Windows command line for the program, or nothing when the path can't be quoted safely
        (it holds a double quote or a '%'). */
    static std::optional<juce::String> windowsCommandLine (const juce::String& programPath);
};

/** The system's hand-over. On Linux it waits for the given process id (this process by default). */
class SystemProgramHandOver : public ProgramHandOver
{
public:
    explicit SystemProgramHandOver (int processIdToWaitFor = 0);
    bool launchAfterExit (const juce::File& program) override;

private:
    int waitFor;
};

} // namespace Lumenstation
