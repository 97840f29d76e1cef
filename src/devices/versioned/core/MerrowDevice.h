#pragma once

#include "VersionedDevice.h"

namespace Lumenstation
{

/** The Merrow device of the registry, in front of its implementation. */
class MerrowDevice : public VersionedDevice
{
public:
    /** Takes ownership of the implementation the registry made with the device manager as sender. */
    explicit MerrowDevice (std::unique_ptr<VersionedDeviceImp> implementation);

    /** The identity texts of the family. */
    static FamilyIdentity makeIdentity();

    // Merrow keeps the device defaults for these: its firmware update starts from
    // startFirmwareUpdate and goes on through its bootloader-mode device.
    void requestBootloaderMode() override                          { Device::requestBootloaderMode(); }
    void stopBootloaderRequest() override                          { Device::stopBootloaderRequest(); }
    void startFirmwareUpdate (const juce::File& firmware) override;
    bool hasImplementation() override                              { return Device::hasImplementation(); }
    bool isSupportedFirmwareVersion (int v) override               { return Device::isSupportedFirmwareVersion (v); }
    void loadJson (const juce::String& json) override              { Device::loadJson (json); }
    juce::String saveJson (const juce::ValueTree& s = juce::ValueTree()) override { return Device::saveJson (s); }
    void initDefaultProject (juce::ValueTree& tree) override       { Device::initDefaultProject (tree); }
    juce::MidiMessage createCommand72Message() override            { return Device::createCommand72Message(); }
};

} // namespace Lumenstation
