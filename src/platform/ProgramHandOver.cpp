#include "ProgramHandOver.h"

#include <atomic>

#if JUCE_LINUX || JUCE_MAC
 #include <spawn.h>
 #include <sys/wait.h>
 #include <unistd.h>
extern char** environ;
#endif

namespace Lumenstation
{

namespace
{
    std::atomic<ProgramHandOver*> installed { nullptr };
}

ProgramHandOver& ProgramHandOver::get()
{
    static SystemProgramHandOver system;

    if (auto* h = installed.load())
        return *h;

    return system;
}

void ProgramHandOver::set (ProgramHandOver* handOver)
{
    installed = handOver;
}

std::optional<juce::String> ProgramHandOver::windowsCommandLine (const juce::String& path)
{
    // The path goes into a command-processor line: a quote or a '%' could end the quoting or
    // expand a variable, so such paths are refused rather than escaped.
    if (path.isEmpty() || path.containsAnyOf ("\"%"))
        return std::nullopt;

    return juce::String ("cmd.exe /c\"@echo off & for /l %a in (0) do ( tasklist | find \"Lumenstation.exe\" >nul & ( if errorlevel 1 ( ")
           + path.quoted() + " & exit /b ) else ( timeout /t 10 >nul ) ) )\"";
}

SystemProgramHandOver::SystemProgramHandOver (int processIdToWaitFor) : waitFor (processIdToWaitFor)
{
}

bool SystemProgramHandOver::launchAfterExit (const juce::File& program)
{
    if (! program.existsAsFile())
        return false;

   #if JUCE_WINDOWS
    const auto commandLine = windowsCommandLine (program.getFullPathName());

    if (! commandLine.has_value())
        return false;

    // The child keeps running after this program has ended; its handle is dropped unwaited.
    juce::ChildProcess helper;
    return helper.start (*commandLine, 0);
   #else
    // A shell starts a background loop and exits at once, so the loop is nobody's child and
    // lives on after this program. The program path is passed as an argument, never spliced
    // into the script.
    const auto pid = juce::String (waitFor > 0 ? waitFor : (int) getpid());
    const auto path = program.getFullPathName();
    const char* script = "trap '' HUP; ( while kill -0 \"$1\" 2>/dev/null; do sleep 1; done; exec \"$2\" ) </dev/null >/dev/null 2>&1 &";
    const char* argv[] = { "/bin/sh", "-c", script, "sh", pid.toRawUTF8(), path.toRawUTF8(), nullptr };

    pid_t shell = 0;

    if (posix_spawn (&shell, "/bin/sh", nullptr, nullptr, const_cast<char* const*> (argv), environ) != 0)
        return false;

    int status = 0;

    while (waitpid (shell, &status, 0) < 0 && errno == EINTR) {}

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
   #endif
}

} // namespace Lumenstation
