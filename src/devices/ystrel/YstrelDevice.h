#pragma once

#include "YstrelDeviceImp.h"
#include "devices/core/FamilyDevice.h"

namespace Lumenstation
{

/** The keyboard as the device manager sees it: identity texts and port patterns, the busy checks
    of sync and send, and everything else forwarded to its implementation, which it owns. */
class YstrelDevice : public StatusKeepingFamilyDevice<YstrelDeviceImp>
{
public:
    explicit YstrelDevice (std::unique_ptr<YstrelDeviceImp> implementation);

    const char* getPicture (int kind, int& size) override;
};

} // namespace Lumenstation
