#pragma once

#include "VersionedDevice.h"

namespace Lumenstation
{

/** The Halvo device of the registry, in front of its implementation. */
class HalvoDevice : public VersionedDevice
{
public:
    /** Takes ownership of the implementation the registry made with the device manager as sender. */
    explicit HalvoDevice (std::unique_ptr<VersionedDeviceImp> implementation);

    /** The identity texts of the family. */
    static FamilyIdentity makeIdentity();

    bool isSupportedFirmwareVersion (int) override { return true; }

protected:
    /** Reports the versions of a 14-byte product-information answer before the implementation
        sees the message. */
    void inspectIncoming (const juce::MidiMessage& message) override;
};

} // namespace Lumenstation
