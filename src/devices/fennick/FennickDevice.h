#pragma once

#include "FennickDeviceImp.h"
#include "devices/core/FamilyDevice.h"
#include <memory>

namespace Lumenstation
{

/** The groove-box keyboard in application mode (ports "FENNICK", USB id 1293). It answers the
    identity questions itself and hands everything else to its implementation, which it owns. */
class FennickDevice : public FamilyDevice<FennickDeviceImp>
{
public:
    explicit FennickDevice (std::unique_ptr<FennickDeviceImp> imp);

    const char* getPicture (int kind, int& size) override;
    void stopBootloaderRequest() override                 { imp->stopFirmwareUpdate(); }
    bool hasImplementation() override                     { return imp != nullptr; }
    juce::String getFirmwareFileFilter() override         { return "*.fw"; }
    FirmwareMessageReader getFirmwareMessageReader() override;
};

} // namespace Lumenstation
