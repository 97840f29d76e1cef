/*
 * Carries out the driver repair's steps on the running system. On Windows they go to the registry,
 * Configuration Manager, SetupAPI and the multimedia calls; elsewhere the device and MIDI steps
 * report failure or nothing found, while files, clock and sleep still work. A switch passes one
 * set through create, open, read and write parameters, build, enumerate, select and install, and
 * each step relies on what earlier ones left in that set. A restart needs an opened set too, first
 * given its change parameters and then the class installer call. Configuration Manager steps
 * return their own code; SetupAPI steps return false and leave the reason to getLastError.
 */
#include "SystemDriverRepairPlatform.h"
#include "SafeFileAppender.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <setupapi.h>
 #include <cfgmgr32.h>
 #include <devpropdef.h>
 #include <newdev.h>
 #include <mmsystem.h>
 #include <cstring>
 #include <string>

 #if JUCE_MSVC
  #pragma comment (lib, "setupapi.lib")
  #pragma comment (lib, "cfgmgr32.lib")
  #pragma comment (lib, "newdev.lib")
  #pragma comment (lib, "winmm.lib")
 #endif
#endif

namespace Lumenstation
{

// Stands outside the platform switch, so both builds append through the same code and return its
// result unchanged.
bool SystemDriverRepairPlatform::appendToFile (const juce::String& path, const void* data, size_t size)
{
    return SafeFileAppender::append (path, data, size);
}

#if JUCE_WINDOWS

namespace
{
    // One device information set with its single element, and the install
    // parameters and driver that the switch carries from one call to the next.
    struct WindowsDeviceInfo
    {
        HDEVINFO set = INVALID_HANDLE_VALUE;
        // Filled by openDeviceInfo; the later SetupAPI calls use it to say which device of the set
        // they mean.
        SP_DEVINFO_DATA element {};
        // Kept whole after reading, so that writing back changes three fields and returns the
        // others as Windows gave them.
        SP_DEVINSTALL_PARAMS_W installParams {};
        // Holds the driver from the latest enumDriverInfo call; selecting and installing both act
        // on it.
        SP_DRVINFO_DATA_V2_W driver {};
    };

    // Turns the opaque handle back into the struct made by createDeviceInfoList. There is no null
    // check here, so callers must have tested the created set first.
    WindowsDeviceInfo& info (DriverRepairPlatform::DeviceInfoSet set)
    {
        return *static_cast<WindowsDeviceInfo*> (set);
    }

    // A property key matches on both its GUID and the number after it, so neither part can be
    // changed alone.
    const DEVPROPKEY deviceInstanceIdKey { { 0x78c34fc8, 0x104a, 0x4aca, { 0x9e, 0xa4, 0x52, 0x4d, 0x52, 0x99, 0x6e, 0x57 } }, 256 };
    const DEVPROPKEY deviceContainerIdKey { { 0x8c7ed206, 0x3f8a, 0x4827, { 0xb3, 0xab, 0xae, 0x9e, 0x1f, 0xae, 0xfc, 0x6c } }, 2 };

    // The capacity counts characters, whereas the sizes given to the registry and property calls
    // below count bytes.
    juce::String fromWide (const wchar_t* buffer, size_t capacity)
    {
        return DriverRepairPlatform::stringFromWide (buffer, capacity);
    }

    // Makes an own copy that can be passed where Windows wants a writable string, and whose length
    // can be checked before copying.
    std::wstring toWide (const juce::String& s)
    {
        return std::wstring (s.toWideCharPointer());
    }
}

bool SystemDriverRepairPlatform::readCurrentBuildNumber (juce::String& text)
{
    wchar_t buffer[16] = {};
    // The size is in bytes: 16 characters make 32. A value that does not fit, or is not a plain
    // string, makes the call fail, and the text is left as it was.
    DWORD size = sizeof (buffer);

    if (RegGetValueW (HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"CurrentBuildNumber",
                      RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;

    text = fromWide (buffer, 16);
    return true;
}

std::uint32_t SystemDriverRepairPlatform::getWindowsDirectory (juce::String& path)
{
    wchar_t buffer[MAX_PATH] = {};
    const auto length = GetWindowsDirectoryW (buffer, MAX_PATH);

    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed instead, and 0 means failure. So path is written only for 1 to 259, but the raw
    // length is returned in every case for the caller to judge.
    if (length > 0 && length < MAX_PATH)
        path = fromWide (buffer, MAX_PATH);

    return length;
}

bool SystemDriverRepairPlatform::fileExists (const juce::String& path)
{
    return GetFileAttributesW (path.toWideCharPointer()) != INVALID_FILE_ATTRIBUTES;
}

std::uint32_t SystemDriverRepairPlatform::getTempPath (juce::String& path)
{
    wchar_t buffer[MAX_PATH + 1] = {};
    // The buffer has one character more than MAX_PATH, so a result of exactly 260 characters still
    // fits with its terminator. That is why the test below accepts MAX_PATH itself, unlike the one
    // for the Windows directory. The path Windows returns ends in a backslash.
    const auto length = GetTempPathW (MAX_PATH + 1, buffer);

    if (length > 0 && length <= MAX_PATH)
        path = fromWide (buffer, MAX_PATH + 1);

    return length;
}

std::uint32_t SystemDriverRepairPlatform::getDeviceIdListSize (std::uint32_t& length, const juce::String& enumerator,
                                                               std::uint32_t flags)
{
    // The size is in characters and includes the terminators of the list. It is only a snapshot: a
    // device that arrives before the list is read can make it too small.
    ULONG size = 0;
    const auto cr = CM_Get_Device_ID_List_SizeW (&size, enumerator.toWideCharPointer(), flags);
    length = size;
    return cr;
}

std::uint32_t SystemDriverRepairPlatform::getDeviceIdList (const juce::String& enumerator, std::vector<wchar_t>& buffer,
                                                           std::uint32_t flags)
{
    // An empty vector has no storage to pass on, so it gets the same code as a list that outgrew
    // its buffer. A caller can then treat both alike, by asking for the size again.
    if (buffer.empty())
        return CR_BUFFER_SMALL;

    return CM_Get_Device_ID_ListW (enumerator.toWideCharPointer(), buffer.data(), (ULONG) buffer.size(), flags);
}

std::uint32_t SystemDriverRepairPlatform::locateDevNode (std::uint32_t& devInst, const juce::String& instanceId)
{
    // CM_Locate_DevNodeW takes a non-const string, hence the local copy. The normal flag finds
    // only devices present in the tree now, so an unplugged device gives an error code even if
    // Windows remembers it.
    auto id = toWide (instanceId);
    DEVINST node = 0;
    const auto cr = CM_Locate_DevNodeW (&node, id.data(), CM_LOCATE_DEVNODE_NORMAL);
    devInst = node;
    return cr;
}

std::uint32_t SystemDriverRepairPlatform::getDevNodeStatus (std::uint32_t& status, std::uint32_t& problem,
                                                            std::uint32_t devInst)
{
    ULONG s = 0, p = 0;
    const auto cr = CM_Get_DevNode_Status (&s, &p, devInst, 0);
    // Both values are written even when the call fails, so they mean something only together with
    // a success code.
    status = s;
    problem = p;
    return cr;
}

std::uint32_t SystemDriverRepairPlatform::getDevNodeService (juce::String& service, std::uint32_t devInst)
{
    wchar_t buffer[64] = {};
    // Bytes again: 64 characters are 128 bytes. A longer service name is not cut but gives an
    // error code, and service keeps its old value.
    ULONG size = sizeof (buffer);
    const auto cr = CM_Get_DevNode_Registry_PropertyW (devInst, CM_DRP_SERVICE, nullptr, buffer, &size, 0);

    if (cr == CR_SUCCESS)
        service = fromWide (buffer, 64);

    return cr;
}

std::uint32_t SystemDriverRepairPlatform::getInterfaceInstanceId (juce::String& instanceId,
                                                                  const juce::String& interfacePath)
{
    wchar_t buffer[200] = {};
    // Room for 200 characters, given as 400 bytes. The instance id is handed over only on success,
    // so after a failure the caller still has what it passed in.
    ULONG size = sizeof (buffer);
    DEVPROPTYPE type = 0;
    const auto cr = CM_Get_Device_Interface_PropertyW (interfacePath.toWideCharPointer(), &deviceInstanceIdKey, &type,
                                                       reinterpret_cast<PBYTE> (buffer), &size, 0);
    if (cr == CR_SUCCESS)
        instanceId = fromWide (buffer, 200);

    return cr;
}

std::uint32_t SystemDriverRepairPlatform::getDevNodeContainerId (ContainerId& id, std::uint32_t& propertyType,
                                                                 std::uint32_t devInst)
{
    GUID guid {};
    ULONG size = sizeof (guid);
    DEVPROPTYPE type = 0;
    const auto cr = CM_Get_DevNode_PropertyW (devInst, &deviceContainerIdKey, &type, reinterpret_cast<PBYTE> (&guid),
                                              &size, 0);
    // Handed out before the result is checked, so the caller can see which type the property had
    // and decide whether the bytes are a GUID.
    propertyType = type;

    if (cr == CR_SUCCESS)
        std::memcpy (id.data(), &guid, id.size());

    return cr;
}

DriverRepairPlatform::DeviceInfoSet SystemDriverRepairPlatform::createDeviceInfoList()
{
    const auto set = SetupDiCreateDeviceInfoList (nullptr, nullptr);

    // SetupAPI marks failure with INVALID_HANDLE_VALUE, not null. It is translated here so that
    // callers need only test for null.
    if (set == INVALID_HANDLE_VALUE)
        return nullptr;

    // The caller owns this struct and the Windows handle in it; destroyDeviceInfoList releases
    // both.
    auto* result = new WindowsDeviceInfo();
    result->set = set;
    return result;
}

bool SystemDriverRepairPlatform::openDeviceInfo (DeviceInfoSet set, const juce::String& instanceId)
{
    auto& d = info (set);
    d.element = {};
    // SetupAPI checks cbSize to recognise the struct, so it must be set after the clearing and
    // before the call. The element is needed by the parameter, driver, name and restart steps,
    // which therefore come after a successful open.
    d.element.cbSize = sizeof (SP_DEVINFO_DATA);
    return SetupDiOpenDeviceInfoW (d.set, instanceId.toWideCharPointer(), nullptr, 0, &d.element) != FALSE;
}

void SystemDriverRepairPlatform::destroyDeviceInfoList (DeviceInfoSet set)
{
    // Null is accepted, so cleanup can run even when creating the set failed.
    if (set == nullptr)
        return;

    // The Windows handle is read from the struct, so it must be closed before the struct is
    // deleted.
    SetupDiDestroyDeviceInfoList (info (set).set);
    delete static_cast<WindowsDeviceInfo*> (set);
}

bool SystemDriverRepairPlatform::getDeviceInstallParams (DeviceInfoSet set, InstallParams& params)
{
    auto& d = info (set);
    // Starts from a cleared struct, so no path or flag from an earlier read remains if this one
    // fails.
    d.installParams = {};
    d.installParams.cbSize = sizeof (SP_DEVINSTALL_PARAMS_W);

    if (! SetupDiGetDeviceInstallParamsW (d.set, &d.element, &d.installParams))
        return false;

    params.flags = d.installParams.Flags;
    params.flagsEx = d.installParams.FlagsEx;
    params.driverPath = fromWide (d.installParams.DriverPath, MAX_PATH);
    return true;
}

// Must follow a successful getDeviceInstallParams on the same set: that call fills in cbSize and
// the fields not changed here, and without it Windows refuses the struct.
bool SystemDriverRepairPlatform::setDeviceInstallParams (DeviceInfoSet set, const InstallParams& params)
{
    auto& d = info (set);
    const auto path = toWide (params.driverPath);

    // DriverPath holds 260 characters including the terminator, so 259 is the longest path that
    // fits. The error is set by hand because no Windows call has failed yet, and getLastError
    // should still give the reason.
    if (path.size() >= MAX_PATH)
    {
        SetLastError (ERROR_FILENAME_EXCED_RANGE);
        return false;
    }

    d.installParams.Flags = params.flags;
    d.installParams.FlagsEx = params.flagsEx;
    // Clears the whole field first, since only the path's characters are copied: this supplies the
    // terminator and removes the rest of a longer earlier path.
    std::memset (d.installParams.DriverPath, 0, sizeof (d.installParams.DriverPath));
    std::memcpy (d.installParams.DriverPath, path.c_str(), path.size() * sizeof (wchar_t));
    return SetupDiSetDeviceInstallParamsW (d.set, &d.element, &d.installParams) != FALSE;
}

// Windows searches with the flags and path stored in the install parameters, so these must be set
// before the list is built.
bool SystemDriverRepairPlatform::buildDriverInfoList (DeviceInfoSet set, std::uint32_t driverType)
{
    auto& d = info (set);
    return SetupDiBuildDriverInfoList (d.set, &d.element, driverType) != FALSE;
}

bool SystemDriverRepairPlatform::enumDriverInfo (DeviceInfoSet set, std::uint32_t driverType, std::uint32_t index)
{
    auto& d = info (set);
    // Each call overwrites the remembered driver, even when it fails. After looking at further
    // indices, the wanted one must be enumerated again before it is selected. An index past the
    // end of the list returns false.
    d.driver = {};
    d.driver.cbSize = sizeof (SP_DRVINFO_DATA_V2_W);
    return SetupDiEnumDriverInfoW (d.set, &d.element, driverType, index, &d.driver) != FALSE;
}

bool SystemDriverRepairPlatform::setSelectedDriver (DeviceInfoSet set)
{
    auto& d = info (set);
    return SetupDiSetSelectedDriverW (d.set, &d.element, &d.driver) != FALSE;
}

// Installs the driver remembered by enumDriverInfo on the opened device.
bool SystemDriverRepairPlatform::installDevice (DeviceInfoSet set, std::uint32_t flags, bool& needReboot)
{
    auto& d = info (set);
    // Passing a place for the answer also keeps Windows from asking the user to restart; the
    // decision is left to the caller. It is copied out on failure too, so needReboot is always
    // set.
    BOOL reboot = FALSE;
    const bool ok = DiInstallDevice (nullptr, d.set, &d.element, &d.driver, flags, &reboot) != FALSE;
    needReboot = (reboot != FALSE);
    return ok;
}

bool SystemDriverRepairPlatform::setFriendlyName (DeviceInfoSet set, const juce::String& name)
{
    auto& d = info (set);
    const auto wide = toWide (name);
    return SetupDiSetDeviceRegistryPropertyW (d.set, &d.element, SPDRP_FRIENDLYNAME,
                                              reinterpret_cast<const BYTE*> (wide.c_str()),
                                              (DWORD) ((wide.size() + 1) * sizeof (wchar_t))) != FALSE;
}

// A name too long for the buffer makes the call fail instead of being cut, and name then keeps its
// old value.
bool SystemDriverRepairPlatform::getFriendlyName (DeviceInfoSet set, juce::String& name)
{
    auto& d = info (set);
    wchar_t buffer[256] = {};

    // 510 of the 512 bytes are offered, so the last character always stays zero.
    if (! SetupDiGetDeviceRegistryPropertyW (d.set, &d.element, SPDRP_FRIENDLYNAME, nullptr,
                                             reinterpret_cast<PBYTE> (buffer), sizeof (buffer) - sizeof (wchar_t),
                                             nullptr))
        return false;

    name = fromWide (buffer, 256);
    return true;
}

// Only stores the request with the device. Nothing changes until callClassInstaller runs with the
// property change function.
bool SystemDriverRepairPlatform::setPropertyChangeParams (DeviceInfoSet set, std::uint32_t stateChange,
                                                          std::uint32_t scope, std::uint32_t hardwareProfile)
{
    auto& d = info (set);
    SP_PROPCHANGE_PARAMS params {};
    // This is the size of the header alone; the size of the full struct goes separately into the
    // call below. Windows reads the remaining fields from behind the header, so the header's
    // address stands for the whole struct.
    params.ClassInstallHeader.cbSize = sizeof (SP_CLASSINSTALL_HEADER);
    params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
    params.StateChange = stateChange;
    params.Scope = scope;
    params.HwProfile = hardwareProfile;
    return SetupDiSetClassInstallParamsW (d.set, &d.element, &params.ClassInstallHeader, sizeof (params)) != FALSE;
}

bool SystemDriverRepairPlatform::callClassInstaller (DeviceInfoSet set, std::uint32_t installFunction)
{
    auto& d = info (set);
    return SetupDiCallClassInstaller (installFunction, d.set, &d.element) != FALSE;
}

// The value belongs to the calling thread and later Windows calls may replace it, so read it
// straight after the failed step and on the same thread. Configuration Manager steps do not report
// through it.
std::uint32_t SystemDriverRepairPlatform::getLastError()
{
    return GetLastError();
}

std::uint32_t SystemDriverRepairPlatform::getMidiInputCount()
{
    return midiInGetNumDevs();
}

bool SystemDriverRepairPlatform::getMidiInputName (std::uint32_t index, juce::String& name)
{
    MIDIINCAPSW caps {};

    // A port can disappear between the count and this call; the index is then refused and name
    // stays unchanged.
    if (midiInGetDevCapsW (index, &caps, sizeof (caps)) != MMSYSERR_NOERROR)
        return false;

    // szPname has 32 characters including the terminator, so Windows delivers longer port names
    // cut to 31. Comparisons with a full device name must allow for that.
    name = fromWide (caps.szPname, MAXPNAMELEN);
    return true;
}

std::uint32_t SystemDriverRepairPlatform::getMidiOutputCount()
{
    return midiOutGetNumDevs();
}

bool SystemDriverRepairPlatform::getMidiOutputName (std::uint32_t index, juce::String& name)
{
    MIDIOUTCAPSW caps {};

    if (midiOutGetDevCapsW (index, &caps, sizeof (caps)) != MMSYSERR_NOERROR)
        return false;

    name = fromWide (caps.szPname, MAXPNAMELEN);
    return true;
}

DriverRepairPlatform::LocalTime SystemDriverRepairPlatform::getLocalTime()
{
    SYSTEMTIME t {};
    GetLocalTime (&t);
    // Windows counts months from 1, so they pass through unchanged; weekday and milliseconds are
    // dropped.
    return { t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond };
}

void SystemDriverRepairPlatform::sleep (int milliseconds)
{
    // Without the clamp a negative time would turn into a huge unsigned one: -1 becomes
    // 4294967295, which Sleep takes as waiting forever.
    Sleep ((DWORD) juce::jmax (0, milliseconds));
}

#else // no driver binding to repair on this system

namespace
{
    // Same value as ERROR_CALL_NOT_IMPLEMENTED on Windows, whose headers are not included in this
    // branch.
    constexpr std::uint32_t errorCallNotImplemented = 120;
}

bool SystemDriverRepairPlatform::readCurrentBuildNumber (juce::String&)     { return false; }
std::uint32_t SystemDriverRepairPlatform::getWindowsDirectory (juce::String&) { return 0; }

bool SystemDriverRepairPlatform::fileExists (const juce::String& path)
{
    // A Windows path such as "C:\Windows" is not absolute here and gives false before a File is
    // made from it. Folders count as existing, as they do in the Windows branch.
    return juce::File::isAbsolutePath (path) && juce::File (path).exists();
}

std::uint32_t SystemDriverRepairPlatform::getTempPath (juce::String& path)
{
    // JUCE returns the folder without a trailing separator, so one is added to match Windows:
    // "/tmp" becomes "/tmp/" with length 5. Callers can then append a file name directly.
    path = juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName()
               + juce::File::getSeparatorString();
    return (std::uint32_t) path.length();
}

std::uint32_t SystemDriverRepairPlatform::getDeviceIdListSize (std::uint32_t& length, const juce::String&, std::uint32_t)
{
    // Set even though the call fails, so a caller never sizes a buffer from an uninitialised
    // value.
    length = 0;
    return crFailure;
}

std::uint32_t SystemDriverRepairPlatform::getDeviceIdList (const juce::String&, std::vector<wchar_t>&, std::uint32_t)
{
    return crFailure;
}

// This and the following node queries leave their output arguments untouched; only the returned
// code tells the caller that nothing was found.
std::uint32_t SystemDriverRepairPlatform::locateDevNode (std::uint32_t&, const juce::String&)      { return crFailure; }
std::uint32_t SystemDriverRepairPlatform::getDevNodeStatus (std::uint32_t&, std::uint32_t&, std::uint32_t) { return crFailure; }
std::uint32_t SystemDriverRepairPlatform::getDevNodeService (juce::String&, std::uint32_t)         { return crFailure; }
std::uint32_t SystemDriverRepairPlatform::getInterfaceInstanceId (juce::String&, const juce::String&) { return crFailure; }
std::uint32_t SystemDriverRepairPlatform::getDevNodeContainerId (ContainerId&, std::uint32_t&, std::uint32_t) { return crFailure; }

// Null is the same answer as a failed creation on Windows, so a caller that checks it stops before
// the set steps below.
DriverRepairPlatform::DeviceInfoSet SystemDriverRepairPlatform::createDeviceInfoList()        { return nullptr; }
bool SystemDriverRepairPlatform::openDeviceInfo (DeviceInfoSet, const juce::String&)            { return false; }
void SystemDriverRepairPlatform::destroyDeviceInfoList (DeviceInfoSet)                          {}
bool SystemDriverRepairPlatform::getDeviceInstallParams (DeviceInfoSet, InstallParams&)         { return false; }
bool SystemDriverRepairPlatform::setDeviceInstallParams (DeviceInfoSet, const InstallParams&)   { return false; }
bool SystemDriverRepairPlatform::buildDriverInfoList (DeviceInfoSet, std::uint32_t)             { return false; }
bool SystemDriverRepairPlatform::enumDriverInfo (DeviceInfoSet, std::uint32_t, std::uint32_t)   { return false; }
bool SystemDriverRepairPlatform::setSelectedDriver (DeviceInfoSet)                              { return false; }
// Clears the flag as well, so a failed install cannot leave an old request for a restart standing.
bool SystemDriverRepairPlatform::installDevice (DeviceInfoSet, std::uint32_t, bool& needReboot) { needReboot = false; return false; }
bool SystemDriverRepairPlatform::setFriendlyName (DeviceInfoSet, const juce::String&)           { return false; }
bool SystemDriverRepairPlatform::getFriendlyName (DeviceInfoSet, juce::String&)                 { return false; }
bool SystemDriverRepairPlatform::setPropertyChangeParams (DeviceInfoSet, std::uint32_t, std::uint32_t, std::uint32_t) { return false; }
bool SystemDriverRepairPlatform::callClassInstaller (DeviceInfoSet, std::uint32_t)              { return false; }
// A fixed reason for the failing set steps above, since no system error stands behind them.
std::uint32_t SystemDriverRepairPlatform::getLastError()                                        { return errorCallNotImplemented; }

std::uint32_t SystemDriverRepairPlatform::getMidiInputCount()                                   { return 0; }
bool SystemDriverRepairPlatform::getMidiInputName (std::uint32_t, juce::String&)                { return false; }
std::uint32_t SystemDriverRepairPlatform::getMidiOutputCount()                                  { return 0; }
bool SystemDriverRepairPlatform::getMidiOutputName (std::uint32_t, juce::String&)               { return false; }

DriverRepairPlatform::LocalTime SystemDriverRepairPlatform::getLocalTime()
{
    const auto t = juce::Time::getCurrentTime();
    // JUCE counts months from 0, so December arrives as 11 and is passed on as 12, the same as in
    // the Windows branch.
    return { (unsigned) t.getYear(), (unsigned) t.getMonth() + 1, (unsigned) t.getDayOfMonth(),
             (unsigned) t.getHours(), (unsigned) t.getMinutes(), (unsigned) t.getSeconds() };
}

void SystemDriverRepairPlatform::sleep (int milliseconds)
{
    // Negative times are raised to 0 here too, because JUCE's sleep expects a time that is not
    // negative.
    juce::Thread::sleep (juce::jmax (0, milliseconds));
}

#endif

} // namespace Lumenstation
