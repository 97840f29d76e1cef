#pragma once

#include "CastelDeviceImp.h"
#include "devices/core/FamilyDevice.h"

namespace Lumenstation
{

/** The keyboard as the device manager sees it: identity texts and port patterns, and everything
    else forwarded to its implementation, which it owns.

    Unlike the Ystrel's device it keeps the base behaviour of initialise, the project slots and the
    status around sync, send and firmware update (no busy check, no flag cleared, no status set
    here): this keyboard's parameter sync and firmware request set the device status themselves. */
class CastelDevice : public FamilyDevice<CastelDeviceImp>
{
public:
    explicit CastelDevice (std::unique_ptr<CastelDeviceImp> implementation);

    juce::String getFirmwareFileFilter() override { return "*.syx"; }
    FirmwareMessageReader getFirmwareMessageReader() override;
    const char* getPicture (int kind, int& size) override;
};

} // namespace Lumenstation
