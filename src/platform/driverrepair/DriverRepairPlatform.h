#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <cstdint>
#include <vector>

namespace Lumenstation
{

/** Every system call the USB driver repair makes goes through this interface:
    the registry's build number, the Windows and temporary folders, the
    Configuration Manager's device list and node queries, the SetupAPI driver
    switch, naming and restart, the multimedia MIDI device names, the log file,
    the local time and sleeping.

    The calls are deliberately thin, one per system call, so the repair logic
    stays portable and its order of calls can be checked against a simulated
    device-node tree. Configuration Manager calls answer a CONFIGRET code
    (0 = success); SetupAPI calls answer true or false and leave an error
    number for getLastError.

    Implementations: the system's (Windows: the real calls; Linux: there is no
    driver binding to repair, every query fails honestly) and SimulatedDeviceTree.
    Except on Windows, where the repair runs elevated, the environment variable
    LUMEN_DRIVER_REPAIR_SIMULATION may name a simulated tree's JSON file; the
    program then uses that tree instead of the system (see SimulatedDeviceTree.h). */
class DriverRepairPlatform
{
public:
    virtual ~DriverRepairPlatform() = default;

    // Configuration Manager answers used by the repair.
    static constexpr std::uint32_t crSuccess     = 0;
    static constexpr std::uint32_t crBufferSmall = 26;
    static constexpr std::uint32_t crFailure     = 19;

    // Device-list filter: CM_GETIDLIST_FILTER_ENUMERATOR | CM_GETIDLIST_FILTER_PRESENT.
    static constexpr std::uint32_t idListFilterPresentEnumerator = 0x101;
    // Node status flag: DN_HAS_PROBLEM.
    static constexpr std::uint32_t statusHasProblem = 0x400;
    // Install-parameter flags: DI_ENUMSINGLEINF and DI_FLAGSEX_ALLOWEXCLUDEDDRVS.
    static constexpr std::uint32_t installFlagEnumSingleInf = 0x00010000;
    static constexpr std::uint32_t installFlagExAllowExcludedDrivers = 0x00000800;
    // SPDIT_COMPATDRIVER, DIF_PROPERTYCHANGE, DICS_PROPCHANGE, DICS_FLAG_GLOBAL.
    static constexpr std::uint32_t compatibleDriverList = 2;
    static constexpr std::uint32_t difPropertyChange = 0x12;
    static constexpr std::uint32_t dicsPropChange = 3;
    static constexpr std::uint32_t dicsFlagGlobal = 1;
    // DEVPROP_TYPE_GUID.
    static constexpr std::uint32_t devPropTypeGuid = 13;

    using ContainerId = std::array<std::uint8_t, 16>;

    /** A device information set holding one element; owned by the platform
        until destroyDeviceInfoList. Null means an invalid set. */
    using DeviceInfoSet = void*;

    /** The fields of the install parameters that the repair changes. The
        platform keeps the rest of the structure as the system returned it. */
    struct InstallParams
    {
        std::uint32_t flags = 0, flagsEx = 0;
        juce::String driverPath;
    };

    struct LocalTime
    {
        unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };

    // ---- registry, folders, files ---------------------------------------
    /** RegGetValueW of "CurrentBuildNumber" (REG_SZ, 32-byte buffer); false when it fails. */
    virtual bool readCurrentBuildNumber (juce::String& text) = 0;
    /** GetWindowsDirectoryW with 260 characters: the returned length (0 on failure). */
    virtual std::uint32_t getWindowsDirectory (juce::String& path) = 0;
    /** GetFileAttributesW does not answer INVALID_FILE_ATTRIBUTES. */
    virtual bool fileExists (const juce::String& path) = 0;
    /** GetTempPathW with 261 characters: the returned length (0 on failure). */
    virtual std::uint32_t getTempPath (juce::String& path) = 0;
    /** Appends the bytes to the file, creating it when missing. Never follows a
        link and refuses anything but a regular file. False when nothing was written. */
    virtual bool appendToFile (const juce::String& path, const void* data, size_t size) = 0;

    // ---- Configuration Manager ------------------------------------------
    virtual std::uint32_t getDeviceIdListSize (std::uint32_t& length, const juce::String& enumerator,
                                               std::uint32_t flags) = 0;
    /** Fills the zeroed buffer with zero-terminated ids closed by an empty one. */
    virtual std::uint32_t getDeviceIdList (const juce::String& enumerator, std::vector<wchar_t>& buffer,
                                           std::uint32_t flags) = 0;
    virtual std::uint32_t locateDevNode (std::uint32_t& devInst, const juce::String& instanceId) = 0;
    virtual std::uint32_t getDevNodeStatus (std::uint32_t& status, std::uint32_t& problem,
                                            std::uint32_t devInst) = 0;
    /** CM_Get_DevNode_Registry_PropertyW with CM_DRP_SERVICE into 128 bytes. */
    virtual std::uint32_t getDevNodeService (juce::String& service, std::uint32_t devInst) = 0;
    /** CM_Get_Device_Interface_PropertyW of DEVPKEY_Device_InstanceId into 400 bytes. */
    virtual std::uint32_t getInterfaceInstanceId (juce::String& instanceId, const juce::String& interfacePath) = 0;
    /** CM_Get_DevNode_PropertyW of DEVPKEY_Device_ContainerId into 16 bytes. */
    virtual std::uint32_t getDevNodeContainerId (ContainerId& id, std::uint32_t& propertyType,
                                                 std::uint32_t devInst) = 0;

    // ---- SetupAPI and device installation --------------------------------
    virtual DeviceInfoSet createDeviceInfoList() = 0;
    virtual bool openDeviceInfo (DeviceInfoSet set, const juce::String& instanceId) = 0;
    virtual void destroyDeviceInfoList (DeviceInfoSet set) = 0;
    virtual bool getDeviceInstallParams (DeviceInfoSet set, InstallParams& params) = 0;
    virtual bool setDeviceInstallParams (DeviceInfoSet set, const InstallParams& params) = 0;
    virtual bool buildDriverInfoList (DeviceInfoSet set, std::uint32_t driverType) = 0;
    /** Keeps the driver found at that index in the set for setSelectedDriver and installDevice. */
    virtual bool enumDriverInfo (DeviceInfoSet set, std::uint32_t driverType, std::uint32_t index) = 0;
    virtual bool setSelectedDriver (DeviceInfoSet set) = 0;
    /** DiInstallDevice with no window and the given flags. */
    virtual bool installDevice (DeviceInfoSet set, std::uint32_t flags, bool& needReboot) = 0;
    /** SPDRP_FRIENDLYNAME, written as wide characters with the terminating zero. */
    virtual bool setFriendlyName (DeviceInfoSet set, const juce::String& name) = 0;
    /** SPDRP_FRIENDLYNAME into a zeroed 512-byte buffer of which 510 bytes are offered. */
    virtual bool getFriendlyName (DeviceInfoSet set, juce::String& name) = 0;
    /** SetupDiSetClassInstallParamsW with a property-change header. */
    virtual bool setPropertyChangeParams (DeviceInfoSet set, std::uint32_t stateChange, std::uint32_t scope,
                                          std::uint32_t hardwareProfile) = 0;
    virtual bool callClassInstaller (DeviceInfoSet set, std::uint32_t installFunction) = 0;
    /** The calling thread's last error number. */
    virtual std::uint32_t getLastError() = 0;

    // ---- multimedia MIDI device list -------------------------------------
    virtual std::uint32_t getMidiInputCount() = 0;
    virtual bool getMidiInputName (std::uint32_t index, juce::String& name) = 0;
    virtual std::uint32_t getMidiOutputCount() = 0;
    virtual bool getMidiOutputName (std::uint32_t index, juce::String& name) = 0;

    // ---- time ---------------------------------------------------------------
    virtual LocalTime getLocalTime() = 0;
    virtual void sleep (int milliseconds) = 0;

    /** Text of wide characters from a buffer, reading at most maxChars and
        stopping at a zero, so a buffer the system left unterminated is safe. */
    static juce::String stringFromWide (const wchar_t* buffer, size_t maxChars);

    /** The layer the program uses: one a test installed, else a simulated tree
        named by LUMEN_DRIVER_REPAIR_SIMULATION, else the system's. */
    static DriverRepairPlatform& get();
    /** Installs a layer (tests); null restores the default. The caller keeps ownership. */
    static void set (DriverRepairPlatform* platform);
};

} // namespace Lumenstation
