#pragma once

#include "YstrelDeviceImp.h"
#include "devices/core/FamilyDevice.h"

namespace Lumenstation
{

/** The keyboard as the device manager sees it: identity texts and port patterns, the busy checks
    of sync and send, and everything else forwarded to its implementation, which it owns.

    Unlike the Castel's device it keeps the status itself: sync and send are refused while busy and
    clear the synced or sent flag, a firmware update and a whole-device initialise set their
    statuses before the implementation is told, and its projects have the one working slot. */
class YstrelDevice : public StatusKeepingFamilyDevice<YstrelDeviceImp>
{
public:
    explicit YstrelDevice (std::unique_ptr<YstrelDeviceImp> implementation);

    const char* getPicture (int kind, int& size) override;
};

} // namespace Lumenstation
