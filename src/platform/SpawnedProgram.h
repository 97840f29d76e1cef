#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <memory>

namespace Lumenstation
{

/** Another program that this one starts and waits for without blocking: found on the PATH, run
    in the program's working folder with the program's environment, its standard output kept (its
    errors dropped). Unlike the framework's child process it tells the started program's process
    id, which names its windows on the desktop, and it reaps what it started: a program still
    running when this is destroyed is killed and reaped. */
class SpawnedProgram
{
public:
    /** Starts the program named by the first argument; processId() is 0 where it could not be
        started. A program that ended at once is still one that started: running() is false then,
        and its exit code and output tell how it ended. */
    explicit SpawnedProgram (const juce::StringArray& arguments);
    ~SpawnedProgram();

    /** True until the program has ended (it is reaped then). */
    bool running();
    /** The process id, or 0 where nothing was started. */
    int processId() const noexcept { return pid; }
    /** Its exit code once it has ended of itself; -1 before, or where it was ended by a signal. */
    int exitCode() const noexcept { return exit; }
    /** Tests: called with the process id right after each start, before the caller looks at the
        process (to let it end first, say); null for none. */
    static std::function<void (int processId)>& startedHook();

    /** What it wrote to its standard output so far. */
    juce::String output() const { return juce::String::fromUTF8 (static_cast<const char*> (written.getData()), (int) written.getSize()); }

private:
    void readAvailable();

    int pid = 0;
    int readEnd = -1;
    int exit = -1;
    bool ended = false;
    juce::MemoryBlock written;

    JUCE_DECLARE_NON_COPYABLE (SpawnedProgram)
};

} // namespace Lumenstation
