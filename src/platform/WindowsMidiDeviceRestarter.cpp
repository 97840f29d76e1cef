/*
 * Restarts MIDI devices on Windows by passing a script to a hidden PowerShell process, and decides
 * at compile time which restarter callers of the factory receive. The Windows class is declared
 * only in Windows builds, so the factory may name it only inside that branch.
 */
#include "WindowsMidiDeviceRestarter.h"
#include "LinuxMidiDeviceRestarter.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
 #include <string>
#endif

namespace Lumenstation
{

#if JUCE_WINDOWS
bool WindowsMidiDeviceRestarter::restartMidiDevices()
{
    runHiddenPowerShell ("Get-PnpDevice | Where-Object { $_.InstanceId -match 'MIDI' } | Restart-PnpDevice -Confirm:$false");
    return true;
}

void WindowsMidiDeviceRestarter::runHiddenPowerShell (const juce::String& script, int waitLimitMs)
{
    const auto commandLine = "powershell -WindowStyle Hidden -ExecutionPolicy Bypass -Command \"" + script + "\"";
    // CreateProcessW may write into its command line, so it gets this mutable copy and not the
    // string's own buffer.
    std::wstring command (commandLine.toWideCharPointer());

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process {};

    if (! CreateProcessW (nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                          nullptr, nullptr, &startup, &process))
        return;

    // A negative limit becomes 0, which only polls; cast unclamped, -1 would become INFINITE. When
    // the time runs out, closing the handles does not end the process.
    WaitForSingleObject (process.hProcess, (DWORD) juce::jmax (0, waitLimitMs));
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);
}
#endif

std::unique_ptr<MidiDeviceRestarter> createSystemMidiDeviceRestarter()
{
   #if JUCE_WINDOWS
    return std::make_unique<WindowsMidiDeviceRestarter>();
   #else
    return std::make_unique<LinuxMidiDeviceRestarter>();
   #endif
}

} // namespace Lumenstation
