#pragma once

#include "CastelDeviceImp.h"
#include "devices/core/FamilyDevice.h"

namespace Lumenstation
{

/** The keyboard as the device manager sees it: identity texts and port patterns, and everything
    else forwarded to its implementation, which it owns. The implementation's parameter sync sets
    the device status itself. */
class CastelDevice : public FamilyDevice<CastelDeviceImp>
{
public:
    explicit CastelDevice (std::unique_ptr<CastelDeviceImp> implementation);

    juce::String getFirmwareFileFilter() override { return "*.syx"; }
    const char* getPicture (int kind, int& size) override;
};

} // namespace Lumenstation
