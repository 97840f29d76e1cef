#include "MidiPortMatchesUsbId.h"
#include "driverrepair/DriverRepairPlatform.h"
#include "driverrepair/UsbDeviceQueries.h"

namespace Lumenstation
{

bool midiPortMatchesUsbId (const juce::String& portIdentifier, const juce::String& pattern)
{
    // The substring test comes first, so ports whose identifier carries the USB id
    // never cost a device query; otherwise the port's device container decides.
    return portIdentifier.containsIgnoreCase (pattern)
        || UsbDeviceQueries (DriverRepairPlatform::get()).portMatchesUsbIdByContainer (portIdentifier, pattern);
}

} // namespace Lumenstation
