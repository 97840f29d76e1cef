#pragma once

#include "QuentaDeviceImpl.h"
#include "devices/core/FamilyDevice.h"

namespace Lumenstation
{

/** The Quenta controller in application mode: the registry's device, which forwards its pages,
    state, sync, firmware, bootloader-request, parameter-value and JSON operations to its
    implementation. A product-info answer that reports another firmware than the
    implementation's replaces the implementation with a fresh one. */
class QuentaDevice : public ExtraOperationsForwarding<StatusKeepingFamilyDevice<QuentaDeviceImpl>>
{
public:
    static constexpr const char* usbId = QuentaProtocol::usbIdPattern;

    explicit QuentaDevice (std::unique_ptr<QuentaDeviceImpl> implementation);

    const char* getPicture (int kind, int& size) override;
    /** The bootloader-mode device runs the transfer: nothing of it runs here. */
    void stopFirmwareUpdate() override                     {}
    bool isSupportedFirmwareVersion (int version) override { return version == QuentaDeviceImpl::implementationVersion; }
    void setFirmwareVersion (int version) override;
};

} // namespace Lumenstation
