#pragma once

#include "platform/driverrepair/DriverRepairPlatform.h"
#include <functional>

namespace Lumenstation
{

/** The result of a driver repair; also the exit code of a repair run. */
enum class DriverRepairResult : std::int32_t
{
    Ok = 0,            ///< every interface switched, named and restarted, and its ports came back
    NotNeeded = 1,     ///< build below 26100, or the driver package is missing
    NoDevice = 2,      ///< no present Quenta MIDI interface
    Failed = 3,        ///< a step failed, or the ports did not come back within 15 seconds
    UacDeclined = -1,  ///< the user refused the elevation prompt
    LaunchFailed = -2  ///< the elevated copy did not start or gave no exit code
};

/** Switches the Quenta controller's USB-MIDI interfaces from the audio-class
    binding that fails to start on Windows 11 (build 26100 on) to the Windows
    MIDI driver package, names and restarts them, waits for their MIDI ports
    and writes every step to "Quenta-Fix.log" in the temporary folder.

    It reaches the system only through DriverRepairPlatform and keeps no state
    between calls. The repair needs administrator rights; it runs in an
    elevated copy of the program (see DriverRepairEntryPoints.h). */
class DriverRepairEngine
{
public:
    static constexpr const char* midiInterfacePrefix = "USB\\VID_1397&PID_12CF&MI_00\\";
    static constexpr const char* quentaUsbPrefix = "USB\\VID_1397&PID_12CF";
    static constexpr const char* quentaName = "Dalvester Quenta";
    static constexpr unsigned firstBuildNeedingRepair = 26100;

    explicit DriverRepairEngine (DriverRepairPlatform& p) : platform (p) {}

    /** Writes the header line, runs applyDriverRepair, writes the result line. */
    DriverRepairResult runDriverRepair();
    /** The repair itself: Ok, NotNeeded, NoDevice or Failed. */
    DriverRepairResult applyDriverRepair();
    /** True only when a present Quenta MIDI interface has failed to start
        (problem 10) on the "usbaudio" service, on a build that gets the
        repair, with the driver package present. Changes nothing. */
    bool isDriverRepairNeeded();
    /** True when this system gets the repair at all: a build that needs it,
        with the driver package present. Elsewhere (older builds, other
        systems) no Quenta ever needs it. */
    bool isDriverRepairApplicable();
    /** True when any Quenta USB node is present. */
    bool isQuentaConnected();

    /** "Ok", "NotNeeded", "NoDevice", "Failed", "UacDeclined", "LaunchFailed", or "?". */
    static juce::String getDriverRepairResultName (int code);

    unsigned getWindowsBuildNumber();
    juce::String getUsbMidi2InfPath();

private:
    using DeviceInfoSet = DriverRepairPlatform::DeviceInfoSet;

    bool isUsbMidi2InfPresent (const juce::String& path);

    /** Opens a set for the instance, runs the steps on it and destroys it on
        every path. Failures to open are logged only when logFailures is set. */
    bool withDeviceInfo (const juce::String& instanceId, bool logFailures,
                         const std::function<bool (DeviceInfoSet)>& steps);
    /** Logs the step's failure when ok is false; returns ok. */
    bool step (bool ok, const juce::String& stepText);

    bool installUsbMidi2Driver (const juce::String& instanceId, const juce::String& packagePath);
    bool setDeviceFriendlyName (const juce::String& instanceId, const juce::String& name);
    bool restartDevice (const juce::String& instanceId);
    bool waitForQuentaPorts (const juce::StringArray& instanceIds);

    juce::String getDeviceFriendlyName (const juce::String& instanceId);
    static juce::StringArray readDeviceNames (std::uint32_t count,
                                              const std::function<bool (std::uint32_t, juce::String&)>& nameAt);
    juce::StringArray getMidiInputDeviceNames();
    juce::StringArray getMidiOutputDeviceNames();

    void appendRepairLog (const juce::String& line);
    void logRepairFailure (const juce::String& stepText);
    void logDeviceState (const juce::String& label, const juce::String& instanceId);

    DriverRepairPlatform& platform;
};

/** The engine's operations on the program's platform layer (DriverRepairPlatform::get()). */
DriverRepairResult runDriverRepair();
DriverRepairResult applyDriverRepair();
bool isDriverRepairNeeded();
bool isDriverRepairApplicable();
bool isQuentaConnected();
juce::String getDriverRepairResultName (int code);

} // namespace Lumenstation
