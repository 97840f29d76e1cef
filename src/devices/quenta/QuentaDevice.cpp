#include "QuentaDevice.h"
#include "QuentaPictures.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/bootloader/BootloaderFamily.h"

namespace Lumenstation
{

QuentaDevice::QuentaDevice (std::unique_ptr<QuentaDeviceImpl> implementation)
    : ExtraOperationsForwarding (std::move (implementation), FamilyIdentity::of (QuentaProtocol::descriptor(), -1, "Quenta").withBootloader (BootloaderFamilies::quenta()))
{
    setTag (0);
    setSyncedFromDevice (false);
    setSentToDevice (false);
    setStatus (DeviceStatus::DEVICE_INIT);
}

const char* QuentaDevice::getPicture (int kind, int& size)
{
    return QuentaPictures::get (kind, size);
}

void QuentaDevice::setFirmwareVersion (int version)
{
    if (version == QuentaDeviceImpl::implementationVersion)
        return;

    // Another firmware: a fresh implementation, every parameter at its default and no pages. The
    // old one may be the one handing over this answer: it is deleted once its message has been
    // handled, at once when no message is being handled.
    auto fresh = std::make_unique<QuentaDeviceImpl> (imp->getSender());
    fresh->setTaskRunners (imp->getWindowedRunner(), imp->getSilentRunner());
    replaceImplementation (std::move (fresh), true);
}

} // namespace Lumenstation
