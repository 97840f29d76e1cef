/*
 * Detects USB MIDI interfaces that fail to start under the usbaudio service and switches them to
 * the driver in Windows' own usbmidi2.inf. A repair installs the driver, sets the device name and
 * restarts each interface in turn, then polls until the devices are free of problems and the named
 * ports appear. All system access goes through the platform object, and device work runs inside
 * withDeviceInfo(), which owns the device information set. Progress and failures go to a log file
 * in the temp folder, which does not influence the result.
 */
#include "DriverRepairEngine.h"
#include "platform/driverrepair/UsbDeviceQueries.h"

namespace Lumenstation
{

namespace
{
    constexpr std::uint32_t problemFailedToStart = 10;
    constexpr int pollIntervalMs = 500;
    // The limit is tested before each sleep, with elapsed times of 0, 500, 1000 and so on: 14500
    // still sleeps and 15000 stops, which makes at most 31 polls and 15 seconds of sleep.
    constexpr int lastPollAfterMs = 14999;

    juce::String namesOf (const juce::StringArray& names)
    {
        return names.joinIntoString (" | ");
    }
}

//==============================================================================
juce::String DriverRepairEngine::getDriverRepairResultName (int code)
{
    switch (code)
    {
        case 0:  return "Ok";
        case 1:  return "NotNeeded";
        case 2:  return "NoDevice";
        case 3:  return "Failed";
        case -1: return "UacDeclined";
        case -2: return "LaunchFailed";
        default: return "?";
    }
}

unsigned DriverRepairEngine::getWindowsBuildNumber()
{
    juce::String text;

    if (! platform.readCurrentBuildNumber (text))
        return 0;

    // An unsigned decimal number: the leading digits, saturating rather than wrapping.
    juce::uint64 value = 0;

    // Stops at the first non-digit, so "22631" gives 22631 and an empty text gives 0. The sum is
    // formed in 64 bits before it is capped, so "99999999999" ends as 4294967295 instead of a
    // small wrapped number.
    for (auto c = text.getCharPointer(); juce::CharacterFunctions::isDigit (*c); ++c)
        value = juce::jmin ((juce::uint64) 0xffffffffu, value * 10 + (juce::uint64) (*c - '0'));

    return (unsigned) value;
}

// The fixed tail has 17 characters, so a folder of 239 gives exactly 256. A refused folder yields
// an empty path, which isUsbMidi2InfPresent() counts as absent.
juce::String DriverRepairEngine::getUsbMidi2InfPath()
{
    juce::String folder;
    const auto length = platform.getWindowsDirectory (folder);

    // Longer folders are refused so the whole path stays within 256 characters.
    if (length == 0 || length > 239 || folder.isEmpty())
        return {};

    return folder + "\\INF\\usbmidi2.inf";
}

bool DriverRepairEngine::isUsbMidi2InfPresent (const juce::String& path)
{
    return path.isNotEmpty() && platform.fileExists (path);
}

bool DriverRepairEngine::isQuentaConnected()
{
    return ! UsbDeviceQueries (platform).findPresentUsbDevices (quentaUsbPrefix).isEmpty();
}

bool DriverRepairEngine::isDriverRepairApplicable()
{
    return getWindowsBuildNumber() >= firstBuildNeedingRepair && isUsbMidi2InfPresent (getUsbMidi2InfPath());
}

// One interface is enough for a yes, but it must meet three conditions together: the problem flag
// is set, the problem is 10, and its service is usbaudio in any letter case. The flag is tested
// first because the problem number only has meaning with it. An interface whose node or status
// cannot be read is skipped and does not count as needing repair.
bool DriverRepairEngine::isDriverRepairNeeded()
{
    if (! isDriverRepairApplicable())
        return false;

    for (const auto& instanceId : UsbDeviceQueries (platform).findPresentUsbDevices (midiInterfacePrefix))
    {
        std::uint32_t devInst = 0, status = 0, problem = 0;

        if (platform.locateDevNode (devInst, instanceId) != DriverRepairPlatform::crSuccess
            || platform.getDevNodeStatus (status, problem, devInst) != DriverRepairPlatform::crSuccess)
            continue;

        if ((status & DriverRepairPlatform::statusHasProblem) == 0 || problem != problemFailedToStart)
            continue;

        juce::String service;

        if (platform.getDevNodeService (service, devInst) == DriverRepairPlatform::crSuccess
            && service.equalsIgnoreCase ("usbaudio"))
            return true;
    }

    return false;
}

//==============================================================================
DriverRepairResult DriverRepairEngine::runDriverRepair()
{
    const auto t = platform.getLocalTime();
    appendRepairLog ("==== "
                     + juce::String::formatted ("%04u-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day,
                                                t.hour, t.minute, t.second)
                     + "  APPLY  build " + juce::String (getWindowsBuildNumber()));

    const auto result = applyDriverRepair();
    appendRepairLog ("Result: " + getDriverRepairResultName ((int) result));
    return result;
}

DriverRepairResult DriverRepairEngine::applyDriverRepair()
{
    const auto packagePath = getUsbMidi2InfPath();
    const auto build = getWindowsBuildNumber();
    const bool packagePresent = isUsbMidi2InfPresent (packagePath);

    // Tests build and package only, not whether an interface has a problem; callers who want that
    // answer ask isDriverRepairNeeded() first.
    if (build < firstBuildNeedingRepair || ! packagePresent)
    {
        appendRepairLog ("Not needed: build " + juce::String (build) + ", usbmidi2.inf present="
                         + (packagePresent ? "true" : "false"));
        return DriverRepairResult::NotNeeded;
    }

    const auto interfaces = UsbDeviceQueries (platform).findPresentUsbDevices (midiInterfacePrefix);
    appendRepairLog ("Found " + juce::String (interfaces.size()) + " device(s)");

    if (interfaces.isEmpty())
        return DriverRepairResult::NoDevice;

    // Every present interface is switched whatever its state; the first failing
    // step ends the repair and leaves later interfaces untouched.
    for (const auto& instanceId : interfaces)
    {
        logDeviceState ("Before", instanceId);

        // The short-circuit keeps the order: a failed install is followed by neither renaming nor
        // restart. The restart comes last so that the device comes up with both the driver and the
        // name in place.
        if (! installUsbMidi2Driver (instanceId, packagePath)
            || ! setDeviceFriendlyName (instanceId, quentaName)
            || ! restartDevice (instanceId))
            return DriverRepairResult::Failed;

        appendRepairLog ("Applied to " + instanceId);
    }

    // Failed can also mean that the steps succeeded but the ports did not appear in time; the
    // changes made so far stay in place.
    return waitForQuentaPorts (interfaces) ? DriverRepairResult::Ok : DriverRepairResult::Failed;
}

//==============================================================================
bool DriverRepairEngine::step (bool ok, const juce::String& stepText)
{
    // The failure is logged straight after the call, while the system's last error still belongs
    // to it.
    if (! ok)
        logRepairFailure (stepText);

    return ok;
}

// Opens one device in a fresh information set, runs the steps on it and returns their result. The
// set is valid only during the callback and must not be kept. logFailures covers creating and
// opening; the callback reports its own failures, normally through step().
bool DriverRepairEngine::withDeviceInfo (const juce::String& instanceId, bool logFailures,
                                         const std::function<bool (DeviceInfoSet)>& steps)
{
    auto set = platform.createDeviceInfoList();

    if (set == nullptr)
    {
        if (logFailures)
            logRepairFailure ("SetupDiCreateDeviceInfoList");

        return false;
    }

    bool ok = platform.openDeviceInfo (set, instanceId);

    if (! ok && logFailures)
        logRepairFailure ("Opening device " + instanceId);

    if (ok)
        ok = steps (set);

    // Reached after a failed open and after failed steps alike, so a callback may return early
    // without leaking the set.
    platform.destroyDeviceInfoList (set);
    return ok;
}

bool DriverRepairEngine::installUsbMidi2Driver (const juce::String& instanceId, const juce::String& packagePath)
{
    return withDeviceInfo (instanceId, true, [&] (DeviceInfoSet set)
    {
        DriverRepairPlatform::InstallParams params;

        if (! step (platform.getDeviceInstallParams (set, params), "SetupDiGetDeviceInstallParams"))
            return false;

        // Search only the one package, and allow drivers it marks as excluded.
        params.flags |= DriverRepairPlatform::installFlagEnumSingleInf;
        params.flagsEx |= DriverRepairPlatform::installFlagExAllowExcludedDrivers;
        params.driverPath = packagePath;

        // The order matters: the parameters must be stored before the driver list is built, or the
        // search would not be limited to the one package. Entry 0 is then the first match; if the
        // package has none for this device, the chain stops there and nothing is installed.
        if (! step (platform.setDeviceInstallParams (set, params), "SetupDiSetDeviceInstallParams")
            || ! step (platform.buildDriverInfoList (set, DriverRepairPlatform::compatibleDriverList),
                       "SetupDiBuildDriverInfoList")
            || ! step (platform.enumDriverInfo (set, DriverRepairPlatform::compatibleDriverList, 0),
                       "Finding a driver in usbmidi2.inf")
            || ! step (platform.setSelectedDriver (set), "SetupDiSetSelectedDriver"))
            return false;

        bool needReboot = false;

        if (! step (platform.installDevice (set, 0, needReboot), "DiInstallDevice"))
            return false;

        // A reboot request is only noted, and the install still counts as done;
        // waitForQuentaPorts() later decides whether the device works without one.
        if (needReboot)
            appendRepairLog ("  DiInstallDevice asked for a reboot");

        return true;
    });
}

bool DriverRepairEngine::setDeviceFriendlyName (const juce::String& instanceId, const juce::String& name)
{
    return withDeviceInfo (instanceId, true, [&] (DeviceInfoSet set)
    {
        return step (platform.setFriendlyName (set, name), "Setting the device name");
    });
}

bool DriverRepairEngine::restartDevice (const juce::String& instanceId)
{
    return withDeviceInfo (instanceId, true, [&] (DeviceInfoSet set)
    {
        // The class installer acts on the parameters stored in the set, so they must go in first;
        // the property change then stops and restarts the device.
        return step (platform.setPropertyChangeParams (set, DriverRepairPlatform::dicsPropChange,
                                                       DriverRepairPlatform::dicsFlagGlobal, 0),
                     "SetupDiSetClassInstallParams")
            && step (platform.callClassInstaller (set, DriverRepairPlatform::difPropertyChange),
                     "Restarting the device");
    });
}

juce::String DriverRepairEngine::getDeviceFriendlyName (const juce::String& instanceId)
{
    juce::String name;

    // Used for log lines only, so failures stay quiet: a device that cannot be opened gives an
    // empty name.
    withDeviceInfo (instanceId, false, [&] (DeviceInfoSet set)
    {
        return platform.getFriendlyName (set, name);
    });

    return name;
}

//==============================================================================
juce::StringArray DriverRepairEngine::readDeviceNames (std::uint32_t count,
                                                      const std::function<bool (std::uint32_t, juce::String&)>& nameAt)
{
    // In device-number order; a device whose query fails is skipped.
    juce::StringArray names;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        juce::String name;

        // Positions in the list are not device numbers: if device 1 of 0 to 2 fails, device 2
        // lands at position 1.
        if (nameAt (i, name))
            names.add (name);
    }

    return names;
}

juce::StringArray DriverRepairEngine::getMidiInputDeviceNames()
{
    return readDeviceNames (platform.getMidiInputCount(),
                            [this] (std::uint32_t i, juce::String& name) { return platform.getMidiInputName (i, name); });
}

juce::StringArray DriverRepairEngine::getMidiOutputDeviceNames()
{
    return readDeviceNames (platform.getMidiOutputCount(),
                            [this] (std::uint32_t i, juce::String& name) { return platform.getMidiOutputName (i, name); });
}

bool DriverRepairEngine::waitForQuentaPorts (const juce::StringArray& instanceIds)
{
    const UsbDeviceQueries queries (platform);
    const juce::String portName (quentaName);
    bool ready = false;

    // Success needs problem-free devices and both ports within the same poll. The check comes
    // before the sleep, so ports that are already there cause no delay. The final states are
    // logged on success and on time-out.
    for (int elapsedMs = 0;; elapsedMs += pollIntervalMs)
    {
        bool clear = true;

        for (const auto& instanceId : instanceIds)
            if (queries.getDeviceProblemCode (instanceId) != 0)
                clear = false;

        // Exact, case-sensitive name match; the outputs are read only once the input is there.
        const bool inputFound = getMidiInputDeviceNames().contains (portName, false);
        const bool outputFound = inputFound && getMidiOutputDeviceNames().contains (portName, false);

        ready = clear && inputFound && outputFound;

        if (ready || elapsedMs > lastPollAfterMs)
            break;

        platform.sleep (pollIntervalMs);
    }

    for (const auto& instanceId : instanceIds)
        logDeviceState ("After", instanceId);

    appendRepairLog ("WinMM in : " + namesOf (getMidiInputDeviceNames()));
    appendRepairLog ("WinMM out: " + namesOf (getMidiOutputDeviceNames()));
    return ready;
}

//==============================================================================
void DriverRepairEngine::appendRepairLog (const juce::String& line)
{
    juce::String folder;
    // Without a usable temp folder the line is dropped silently, so logging cannot fail a repair.
    // The file name is added directly because the Windows temp path ends with a backslash.
    const auto length = platform.getTempPath (folder);

    if (length < 1 || length > 260 || folder.isEmpty())
        return;

    const auto text = line + "\r\n";
    const auto bytes = text.getNumBytesAsUTF8();

    if (bytes > 0)
        platform.appendToFile (folder + "Quenta-Fix.log", text.toRawUTF8(), bytes);
}

void DriverRepairEngine::logRepairFailure (const juce::String& stepText)
{
    // Read before anything else, since the platform calls made while writing the log could replace
    // the error.
    const auto error = platform.getLastError();
    appendRepairLog (stepText + " failed (error " + juce::String ((juce::uint64) error) + ")");
}

void DriverRepairEngine::logDeviceState (const juce::String& label, const juce::String& instanceId)
{
    const auto problem = UsbDeviceQueries (platform).getDeviceProblemCode (instanceId);
    appendRepairLog ("  " + label + ": " + instanceId + "  problem=" + juce::String (problem)
                     + "  name='" + getDeviceFriendlyName (instanceId) + "'");
}

//==============================================================================
DriverRepairResult runDriverRepair()            { return DriverRepairEngine (DriverRepairPlatform::get()).runDriverRepair(); }
// Each repair or query call builds a temporary engine on the shared platform object, so no engine
// state carries over between calls.
DriverRepairResult applyDriverRepair()          { return DriverRepairEngine (DriverRepairPlatform::get()).applyDriverRepair(); }
bool isDriverRepairNeeded()                     { return DriverRepairEngine (DriverRepairPlatform::get()).isDriverRepairNeeded(); }
bool isDriverRepairApplicable()                 { return DriverRepairEngine (DriverRepairPlatform::get()).isDriverRepairApplicable(); }
bool isQuentaConnected()                        { return DriverRepairEngine (DriverRepairPlatform::get()).isQuentaConnected(); }
juce::String getDriverRepairResultName (int c)  { return DriverRepairEngine::getDriverRepairResultName (c); }

} // namespace Lumenstation
