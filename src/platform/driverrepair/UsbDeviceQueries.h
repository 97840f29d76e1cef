#pragma once

#include "DriverRepairPlatform.h"

namespace Lumenstation
{

/** Read-only questions about the present USB device nodes, answered afresh
    from the platform on every call (nothing is cached). Shared by the driver
    repair and by the port scan's container match. A failing system call only
    makes a query answer no (or -1 for the problem code); nothing is logged. */
class UsbDeviceQueries
{
public:
    explicit UsbDeviceQueries (DriverRepairPlatform& p) : platform (p) {}

    /** Present USB instance ids that start with the prefix, ignoring case, in system order. */
    juce::StringArray findPresentUsbDevices (const juce::String& prefix) const;
    /** Present USB instance ids that contain the text, ignoring case; an empty text matches nothing. */
    juce::StringArray findPresentUsbDevicesContaining (const juce::String& text) const;

    /** The node's problem number; 0 without a problem; -1 when the node cannot
        be located or its status cannot be read. */
    int getDeviceProblemCode (const juce::String& instanceId) const;

    bool getDeviceContainerId (const juce::String& instanceId, DriverRepairPlatform::ContainerId& id) const;
    /** The container of the device behind a device-interface path (a port identifier). */
    bool getPortContainerId (const juce::String& portIdentifier, DriverRepairPlatform::ContainerId& id) const;

    /** True when the port's device shares its container with a present USB
        device whose instance id contains the USB id text. */
    bool portMatchesUsbIdByContainer (const juce::String& portIdentifier, const juce::String& usbIdText) const;

private:
    template <typename Matches>
    juce::StringArray findPresent (Matches&& matches) const;

    DriverRepairPlatform& platform;
};

} // namespace Lumenstation
