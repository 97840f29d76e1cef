#pragma once

#include "DriverRepairPlatform.h"
#include <map>
#include <memory>

namespace Lumenstation
{

/** A simulated Windows device-node tree for the driver repair. It holds USB
    nodes (instance id, status, problem, service, friendly name, container),
    device-interface paths, the build number, the Windows folder and the files
    in it, and the system's MIDI port names. A driver switch, naming and
    restart change the nodes as the system would; after a restart the node's
    ports appear after a number of input-list reads, on the input side only,
    or never. Any call can be scripted to fail with an error number, the
    device list can grow between its size query and its read, and sleeping
    only advances a virtual clock. Every call is recorded (its system name,
    followed by the instance id where it concerns one) so tests can check
    their order. The log is appended, like the system's, to
    "<tempPath>Quenta-Fix.log" through SafeFileAppender.

    The program (except on Windows, where the repair runs elevated) uses a
    simulated tree instead of the system when the environment variable
    LUMEN_DRIVER_REPAIR_SIMULATION names a JSON file of this form (every key
    optional):
        { "build": "26100",                 (a string; null = the registry value cannot be read)
          "windowsDirectory": "C:\\Windows",
          "files": [ "C:\\Windows\\INF\\usbmidi2.inf" ],
          "tempPath": "/tmp/somewhere/",      (folder of the log, with its trailing separator)
          "nodes": [ { "id": "USB\\VID_1397&PID_12CF&MI_00\\7&1&0", "status": 1024, "problem": 10,
                       "service": "usbaudio", "name": "Quenta", "container": "<32 hex digits>" } ],
          "interfaces": { "<interface path>": "<instance id>" },
          "failures": [ { "call": "SetupDiSetDeviceRegistryPropertyW", "id": "<instance id or empty>", "error": 5 } ],
          "needReboot": false, "listGrows": 0,
          "ports": "afterPolls" | "inputOnly" | "never", "pollsUntilPorts": 1,
          "midiInputs": [ ... ], "midiOutputs": [ ... ] } */
class SimulatedDeviceTree final : public DriverRepairPlatform
{
public:
    struct Node
    {
        juce::String instanceId;
        std::uint32_t status = 0;
        std::uint32_t problem = 0;
        juce::String service, friendlyName;
        bool hasContainer = true;
        ContainerId container {};
        /** The driver package installed by the repair (empty until then). */
        juce::String installedPackage;
        bool restarted = false;
    };

    /** Every call named `call` (for `instanceId`, or for any node when it is
        empty) fails: SetupAPI calls answer false and leave `error` as the last
        error; Configuration Manager calls answer `error` as their code. */
    struct Failure
    {
        juce::String call, instanceId;
        std::uint32_t error = 0;
    };

    enum class PortsAppear { afterPolls, inputOnly, never };

    // ---- the scenario ----------------------------------------------------------
    bool buildReadable = true;
    juce::String buildNumber = "26100";
    juce::String windowsDirectory = "C:\\Windows";
    juce::StringArray files;
    juce::String tempPath;
    std::vector<Node> nodes;
    std::map<juce::String, juce::String> interfaces;
    std::vector<Failure> failures;
    bool needReboot = false;
    int listGrows = 0;
    PortsAppear portsAppear = PortsAppear::afterPolls;
    int pollsUntilPorts = 1;
    juce::StringArray midiInputs, midiOutputs;
    LocalTime localTime { 2026, 12, 13, 7, 40, 39 };

    // ---- what happened ---------------------------------------------------------
    juce::StringArray calls;
    juce::int64 clockMs = 0;
    int openSetCount() const { return (int) sets.size(); }
    Node* findNode (const juce::String& instanceId);
    /** The calls whose name starts with one of the prefixes, in order. */
    juce::StringArray callsStartingWith (const juce::StringArray& prefixes) const;

    /** A tree read from the JSON form above; null when the file cannot be read or is not a JSON object. */
    static std::unique_ptr<SimulatedDeviceTree> loadFromFile (const juce::File& file);
    static std::unique_ptr<SimulatedDeviceTree> fromJson (const juce::var& json);

    // ---- DriverRepairPlatform --------------------------------------------------
    bool readCurrentBuildNumber (juce::String& text) override;
    std::uint32_t getWindowsDirectory (juce::String& path) override;
    bool fileExists (const juce::String& path) override;
    std::uint32_t getTempPath (juce::String& path) override;
    bool appendToFile (const juce::String& path, const void* data, size_t size) override;

    std::uint32_t getDeviceIdListSize (std::uint32_t& length, const juce::String& enumerator,
                                       std::uint32_t flags) override;
    std::uint32_t getDeviceIdList (const juce::String& enumerator, std::vector<wchar_t>& buffer,
                                   std::uint32_t flags) override;
    std::uint32_t locateDevNode (std::uint32_t& devInst, const juce::String& instanceId) override;
    std::uint32_t getDevNodeStatus (std::uint32_t& status, std::uint32_t& problem, std::uint32_t devInst) override;
    std::uint32_t getDevNodeService (juce::String& service, std::uint32_t devInst) override;
    std::uint32_t getInterfaceInstanceId (juce::String& instanceId, const juce::String& interfacePath) override;
    std::uint32_t getDevNodeContainerId (ContainerId& id, std::uint32_t& propertyType, std::uint32_t devInst) override;

    DeviceInfoSet createDeviceInfoList() override;
    bool openDeviceInfo (DeviceInfoSet set, const juce::String& instanceId) override;
    void destroyDeviceInfoList (DeviceInfoSet set) override;
    bool getDeviceInstallParams (DeviceInfoSet set, InstallParams& params) override;
    bool setDeviceInstallParams (DeviceInfoSet set, const InstallParams& params) override;
    bool buildDriverInfoList (DeviceInfoSet set, std::uint32_t driverType) override;
    bool enumDriverInfo (DeviceInfoSet set, std::uint32_t driverType, std::uint32_t index) override;
    bool setSelectedDriver (DeviceInfoSet set) override;
    bool installDevice (DeviceInfoSet set, std::uint32_t flags, bool& needReboot) override;
    bool setFriendlyName (DeviceInfoSet set, const juce::String& name) override;
    bool getFriendlyName (DeviceInfoSet set, juce::String& name) override;
    bool setPropertyChangeParams (DeviceInfoSet set, std::uint32_t stateChange, std::uint32_t scope,
                                  std::uint32_t hardwareProfile) override;
    bool callClassInstaller (DeviceInfoSet set, std::uint32_t installFunction) override;
    std::uint32_t getLastError() override { return lastError; }

    std::uint32_t getMidiInputCount() override;
    bool getMidiInputName (std::uint32_t index, juce::String& name) override;
    std::uint32_t getMidiOutputCount() override;
    bool getMidiOutputName (std::uint32_t index, juce::String& name) override;

    LocalTime getLocalTime() override;
    void sleep (int milliseconds) override;

private:
    struct SetState
    {
        juce::String instanceId;
        bool opened = false, driverListBuilt = false, driverFound = false, driverSelected = false;
        bool propertyChangeSet = false;
        InstallParams params;
    };

    void record (const juce::String& call, const juce::String& instanceId = {});
    bool scriptedFailure (const juce::String& call, const juce::String& instanceId, std::uint32_t& error) const;
    /** Records the SetupAPI call and applies a scripted failure; false when it fails. */
    bool setupCall (const juce::String& call, DeviceInfoSet set, SetState*& state);
    /** Records the Configuration Manager call; the code to answer (a scripted failure or success). */
    std::uint32_t cmCall (const juce::String& call, const juce::String& instanceId);
    Node* nodeForDevInst (std::uint32_t devInst);
    juce::StringArray visiblePorts (bool outputs) const;
    bool portName (bool outputs, std::uint32_t index, juce::String& name);

    std::map<DeviceInfoSet, std::unique_ptr<SetState>> sets;
    std::uint32_t lastError = 0;
    int listGrowsLeft = -1;
    int inputReadsSinceRestart = 0;
    bool anyRestarted = false;
};

} // namespace Lumenstation
