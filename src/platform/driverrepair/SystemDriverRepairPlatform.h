#pragma once

#include "DriverRepairPlatform.h"

namespace Lumenstation
{

/** The system's driver-repair layer. On Windows it makes the real registry,
    Configuration Manager, SetupAPI, device-installation and multimedia calls.
    Elsewhere there is no driver binding to repair: the build number cannot be
    read (so the repair answers "not needed"), there is no driver package, no
    device list and no container, and every device call fails; the log still
    goes to the temporary folder. */
class SystemDriverRepairPlatform final : public DriverRepairPlatform
{
public:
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
    std::uint32_t getLastError() override;

    std::uint32_t getMidiInputCount() override;
    bool getMidiInputName (std::uint32_t index, juce::String& name) override;
    std::uint32_t getMidiOutputCount() override;
    bool getMidiOutputName (std::uint32_t index, juce::String& name) override;

    LocalTime getLocalTime() override;
    void sleep (int milliseconds) override;
};

} // namespace Lumenstation
