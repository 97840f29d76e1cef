/*
 * Gives the Kelpin one lasting outer device whose implementation is exchanged when a different
 * firmware version is reported, with the task runner remembered across exchanges.
 */
#include "KelpinDevice.h"
#include "KelpinDeviceImpV010100.h"
#include "KelpinPictures.h"
#include "KelpinBuilders.h"

namespace Lumenstation
{

KelpinDevice::KelpinDevice (std::unique_ptr<KelpinDeviceImp> implementation)
    : ExtraOperationsForwarding (std::move (implementation),
                                 FamilyIdentity::of (KelpinBuilders::descriptor(), 4))
{
    jassert (imp != nullptr);
    setTag (0);
}

const char* KelpinDevice::getPicture (int kind, int& size)
{
    return KelpinPictures::get (kind, size);
}

void KelpinDevice::setTaskRunner (TaskRunner& runnerToUse)
{
    runner = &runnerToUse;
    imp->setTaskRunner (runnerToUse);
}

void KelpinDevice::setFirmwareVersion (int version)
{
    if (version == imp->getVersion())
        return;

    auto* sender = imp->getSender();
    // Stopped before the exchange, so the old tasks don't run beside the new implementation, which
    // takes over the sender and needs the remembered runner handed to it again.
    imp->stopAllTasks();

    auto fresh = std::make_unique<KelpinDeviceImpV010100> (sender);
    if (runner != nullptr)
        fresh->setTaskRunner (*runner);
    replaceImplementation (std::move (fresh));
}

} // namespace Lumenstation
