#include "BriselDevice.h"
#include "BriselDeviceImpl.h"
#include "BriselProtocol.h"
#include "lightfx/engine/LightProject.h"
#include "BinaryData.h"
#include "devices/core/bootloader/BootloaderFamily.h"

namespace Lumenstation
{

BriselDevice::BriselDevice (std::unique_ptr<BriselDeviceImp> implementation)
    : FamilyDevice (implementation != nullptr ? std::move (implementation) : std::make_unique<BriselDeviceImpl> (nullptr),
                    FamilyIdentity::of (briselDescriptor(), 2).withBootloader (BootloaderFamilies::brisel()))
{
}

const char* BriselDevice::getPicture (int kind, int& size)
{
    // The small picture of the device list and the large one of the side panel.
    switch (kind)
    {
        case 0:  size = BinaryData::brisel_0_pngSize; return BinaryData::brisel_0_png;
        case 2:  size = BinaryData::brisel_2_pngSize; return BinaryData::brisel_2_png;
        default: size = 0; return nullptr;
    }
}

void BriselDevice::setTaskRunner (TaskRunner& runnerToUse)
{
    runner = &runnerToUse;
    imp->setTaskRunner (runnerToUse);
}

void BriselDevice::setFirmwareVersion (int version)
{
    imp->stopFirmwareUpdate();

    // The same firmware again (a reconnect): the implementation, its pages and the light effect
    // stay as they are, and the device being ready again re-enables the pages.
    if (version == implementationFirmware && version >= 0)
    {
        imp->setPageEnabled (true);
        return;
    }
    implementationFirmware = version;

    auto fresh = std::make_unique<BriselDeviceImpl> (imp->getSender());
    fresh->setDevice (this);
    if (runner != nullptr)
        fresh->setTaskRunner (*runner);
    // The light effect lives on in the new implementation.
    if (auto* old = dynamic_cast<BriselDeviceImpl*> (imp.get()))
        fresh->adoptLightEffect (old->releaseLightEffect());

    // The old implementation may be the caller; its pages go with it once the dispatch is over.
    imp->setPageEnabled (false);
    replaceImplementation (std::move (fresh));

    // Outside a dispatch the caller may still hold the old pages: they go on the next hand-over.
    if (! isDispatching())
        triggerAsyncUpdate();
}

} // namespace Lumenstation
