/*
 * Answers questions about USB device nodes straight from the platform. The two searches differ
 * only in the test they pass to one shared walk over the list of present instance ids. The
 * container match chains the other queries: port path to instance id, instance id to device node,
 * node to container, then the same for each candidate USB device until one agrees.
 */
#include "UsbDeviceQueries.h"

namespace Lumenstation
{

// Asks for the list's size, reads the list and keeps the ids the test accepts. An empty result can
// mean no match or a failed call; callers cannot tell the two apart.
template <typename Matches>
juce::StringArray UsbDeviceQueries::findPresent (Matches&& matches) const
{
    constexpr auto flags = DriverRepairPlatform::idListFilterPresentEnumerator;

    // The list can grow between the size query and the read; try three times.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        std::uint32_t length = 0;

        if (platform.getDeviceIdListSize (length, "USB", flags) != DriverRepairPlatform::crSuccess)
            return {};

        std::vector<wchar_t> buffer (length, 0);
        const auto cr = platform.getDeviceIdList ("USB", buffer, flags);

        // The list outgrew the buffer, so the next round asks for the size again; after the third
        // such round the result is empty.
        if (cr == DriverRepairPlatform::crBufferSmall)
            continue;
        if (cr != DriverRepairPlatform::crSuccess)
            return {};

        // Zero-terminated ids closed by an empty one. The walk never leaves the
        // buffer, and an id without its terminator at the end is not taken.
        juce::StringArray result;
        size_t start = 0;

        // For "AB", 0, "CD", 0, 0 the ids start at 0 and 3; the walk then reads the closing zero
        // at 6 and stops.
        while (start < buffer.size() && buffer[start] != 0)
        {
            size_t end = start;

            while (end < buffer.size() && buffer[end] != 0)
                ++end;

            if (end == buffer.size())
                break;

            const auto id = DriverRepairPlatform::stringFromWide (buffer.data() + start, end - start);
            if (matches (id))
                result.add (id);

            start = end + 1;
        }

        return result;
    }

    return {};
}

juce::StringArray UsbDeviceQueries::findPresentUsbDevices (const juce::String& prefix) const
{
    return findPresent ([&] (const juce::String& id) { return id.startsWithIgnoreCase (prefix); });
}

juce::StringArray UsbDeviceQueries::findPresentUsbDevicesContaining (const juce::String& text) const
{
    // Every id contains the empty text, so without this check the container match would consider
    // every present USB device.
    if (text.isEmpty())
        return {};

    return findPresent ([&] (const juce::String& id) { return id.containsIgnoreCase (text); });
}

int UsbDeviceQueries::getDeviceProblemCode (const juce::String& instanceId) const
{
    std::uint32_t devInst = 0, status = 0, problem = 0;

    if (platform.locateDevNode (devInst, instanceId) != DriverRepairPlatform::crSuccess
        || platform.getDevNodeStatus (status, problem, devInst) != DriverRepairPlatform::crSuccess)
        return -1;

    // The problem number has a meaning only while the status carries the problem flag; otherwise
    // the answer is 0.
    return (status & DriverRepairPlatform::statusHasProblem) != 0 ? (int) problem : 0;
}

bool UsbDeviceQueries::getDeviceContainerId (const juce::String& instanceId,
                                             DriverRepairPlatform::ContainerId& id) const
{
    std::uint32_t devInst = 0, type = 0;
    // Read into a local first, so the caller's id stays untouched when a call fails or the
    // property is not a GUID.
    DriverRepairPlatform::ContainerId read {};

    if (platform.locateDevNode (devInst, instanceId) != DriverRepairPlatform::crSuccess
        || platform.getDevNodeContainerId (read, type, devInst) != DriverRepairPlatform::crSuccess
        || type != DriverRepairPlatform::devPropTypeGuid)
        return false;

    id = read;
    return true;
}

bool UsbDeviceQueries::getPortContainerId (const juce::String& portIdentifier,
                                           DriverRepairPlatform::ContainerId& id) const
{
    if (portIdentifier.isEmpty())
        return false;

    juce::String instanceId;

    if (platform.getInterfaceInstanceId (instanceId, portIdentifier) != DriverRepairPlatform::crSuccess
        || instanceId.isEmpty())
        return false;

    return getDeviceContainerId (instanceId, id);
}

bool UsbDeviceQueries::portMatchesUsbIdByContainer (const juce::String& portIdentifier,
                                                    const juce::String& usbIdText) const
{
    DriverRepairPlatform::ContainerId portContainer {};

    if (! getPortContainerId (portIdentifier, portContainer))
        return false;

    // The port and the USB device can be separate nodes of one physical device, which Windows ties
    // together by a common container. A candidate whose container cannot be read is skipped, not
    // taken as a failure.
    for (const auto& instanceId : findPresentUsbDevicesContaining (usbIdText))
    {
        DriverRepairPlatform::ContainerId deviceContainer {};

        if (getDeviceContainerId (instanceId, deviceContainer) && deviceContainer == portContainer)
            return true;
    }

    return false;
}

} // namespace Lumenstation
