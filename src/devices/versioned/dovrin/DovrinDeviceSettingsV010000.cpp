/*
 * Shows output reports on the Dovrin page: the volts of A, B and C go to the bars of commands 0x41
 * to 0x43, then the panel's step marker moves.
 */
#include "devices/versioned/dovrin/DovrinDeviceSettingsV010000.h"

namespace Lumenstation
{

DovrinDeviceSettingsV010000::DovrinDeviceSettingsV010000 (AppEnvironment* senderToUse, Device* deviceToUse)
    : GeneratedSettingsPage (senderToUse, deviceToUse)
{
}

DovrinDeviceSettingsV010000::~DovrinDeviceSettingsV010000() = default;

void DovrinDeviceSettingsV010000::showOutputMonitor (float voltsA, float voltsB, float voltsC, int step)
{
    showMonitorValue (0x41, voltsA);
    showMonitorValue (0x42, voltsB);
    showMonitorValue (0x43, voltsC);
    panel.setCurrentStep (step);
}

} // namespace Lumenstation
