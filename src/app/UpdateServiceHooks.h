#pragma once

namespace Lumenstation
{

class LumenstationComponent;

/** Connects the device manager to the update service: the side panel's
    Upgrade button asks for the newest firmware of the shown device, whose
    download then goes to the current device when it is still the device the
    firmware was looked up for; each newly reported device gets one silent
    check for a newer firmware. */
void connectUpdateService (LumenstationComponent& deviceManager);

} // namespace Lumenstation
