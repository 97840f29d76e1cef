/*
 * Starts a program, waits for it to end and answers its exit code, with one body for Windows and
 * one for other systems. Both take the executable given to the constructor, or the running one
 * when that is an empty File. A program that cannot be started answers launchFailed; on Windows a
 * cancelled prompt answers declined. The call blocks its thread until the process has ended, with
 * no time limit.
 */
#include "SystemElevatedRelaunch.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shellapi.h>
 #include <objbase.h>
 #include <string>
 #include <vector>

 #if JUCE_MSVC
  #pragma comment (lib, "shell32.lib")
  #pragma comment (lib, "ole32.lib")
 #endif
#else
 #include <cerrno>
 #include <spawn.h>
 #include <string>
 #include <sys/wait.h>

 extern char** environ;
#endif

namespace Lumenstation
{

#if JUCE_WINDOWS

int SystemElevatedRelaunch::launchAndWait (void* ownerWindow, const juce::String& parameters)
{
    std::wstring path;

    if (executable != juce::File())
    {
        path = executable.getFullPathName().toWideCharPointer();
    }
    else
    {
        // The buffer grows until the whole path fits; a truncated path is never used.
        std::vector<wchar_t> buffer (260);

        for (;;)
        {
            // On truncation the call answers the full buffer size, so only a smaller length proves
            // a fit. A path of 300 characters gives 260 in the first round, then 300 in a buffer
            // of 520.
            const auto length = GetModuleFileNameW (nullptr, buffer.data(), (DWORD) buffer.size());

            if (length == 0)
                return launchFailed;

            if (length < buffer.size())
            {
                path.assign (buffer.data(), length);
                break;
            }

            if (buffer.size() >= 32768)
                return launchFailed;

            buffer.resize (buffer.size() * 2);
        }
    }

    // An already initialised thread also counts as success and needs its matching CoUninitialize;
    // a failed call must not be balanced by one.
    const bool comReady = SUCCEEDED (CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    const std::wstring arguments (parameters.toWideCharPointer());

    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof (info);
    // SEE_MASK_NOCLOSEPROCESS makes the call hand back the process handle, which is waited on and
    // closed below.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = static_cast<HWND> (ownerWindow);
    info.lpVerb = L"runas";
    info.lpFile = path.c_str();
    info.lpParameters = arguments.c_str();
    info.lpDirectory = nullptr;
    info.nShow = SW_HIDE;

    int result = launchFailed;

    if (! ShellExecuteExW (&info))
    {
        // The error is read at once, before another system call can overwrite it.
        result = GetLastError() == ERROR_CANCELLED ? declined : launchFailed;
    }
    else if (info.hProcess != nullptr)
    {
        WaitForSingleObject (info.hProcess, INFINITE);
        DWORD code = 0;

        if (GetExitCodeProcess (info.hProcess, &code))
            result = (int) code;

        CloseHandle (info.hProcess);
    }

    if (comReady)
        CoUninitialize();

    return result;
}

#else

int SystemElevatedRelaunch::launchAndWait (void*, const juce::String& parameters)
{
    const auto program = executable != juce::File()
                             ? executable
                             : juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    if (! program.existsAsFile())
        return launchFailed;

    std::string path = program.getFullPathName().toStdString();
    std::string argument = parameters.toStdString();
    // The whole parameter text travels as a single argument, not split at spaces; an empty text
    // ends the list right after the program path.
    char* argv[] = { path.data(), parameters.isEmpty() ? nullptr : argument.data(), nullptr };

    pid_t pid = 0;

    if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return launchFailed;

    int status = 0;

    // A signal can interrupt the wait while the child still runs, so EINTR just waits again.
    while (waitpid (pid, &status, 0) < 0)
        if (errno != EINTR)
            return launchFailed;

    if (WIFEXITED (status))
        return WEXITSTATUS (status);

    if (WIFSIGNALED (status))
        return 128 + WTERMSIG (status);

    return launchFailed;
}

#endif

} // namespace Lumenstation
