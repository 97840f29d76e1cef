#include "KelpinDevice.h"
#include "KelpinDeviceImpV010100.h"
#include "KelpinPictures.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

KelpinDevice::KelpinDevice (std::unique_ptr<KelpinDeviceImp> implementation)
    : imp (std::move (implementation))
{
    jassert (imp != nullptr);
    setTag (0);
    imp->setDevice (this);
}

KelpinDevice::~KelpinDevice()
{
    cancelPendingUpdate();
    imp.reset();
    retired.clear();
}

juce::String KelpinDevice::getModelName()            { return kelpinModelText; }
juce::String KelpinDevice::getProductName()          { return kelpinModelText; }
juce::String KelpinDevice::getProjectFileExtension() { return kelpinFileExtension; }
juce::String KelpinDevice::getMidiInputName()        { return kelpinInputPortText; }
juce::String KelpinDevice::getMidiOutputName()       { return kelpinOutputPortText; }

const char* KelpinDevice::getPicture (int kind, int& size)
{
    return KelpinPictures::get (kind, size);
}

void KelpinDevice::setTaskRunner (TaskRunner& runnerToUse)
{
    runner = &runnerToUse;
    imp->setTaskRunner (runnerToUse);
}

void KelpinDevice::initialise (int scope)
{
    if (scope == -1)
        setStatus (DeviceStatus::DEVICE_INIT);
    imp->initialise (scope);
}

void KelpinDevice::startSyncFromDevice()
{
    if (getStatus() == DeviceStatus::DEVICE_BUSY)
        return;
    setStatus (DeviceStatus::DEVICE_BUSY);
    setSyncedFromDevice (false);
    imp->startSyncFromDevice();
}

void KelpinDevice::startSendToDevice()
{
    if (getStatus() == DeviceStatus::DEVICE_BUSY)
        return;
    setStatus (DeviceStatus::DEVICE_BUSY);
    setSentToDevice (false);
    imp->startSendToDevice();
}

void KelpinDevice::startFirmwareUpdate (const juce::File& firmware)
{
    setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    imp->startFirmwareUpdate (firmware);
}

void KelpinDevice::setFirmwareVersion (int version)
{
    if (version == imp->getVersion())
        return;

    auto* sender = imp->getSender();
    imp->stopAllTasks();

    auto old = std::move (imp);
    imp = std::make_unique<KelpinDeviceImpV010100> (sender);
    imp->setDevice (this);
    if (runner != nullptr)
        imp->setTaskRunner (*runner);

    // The old implementation may be inside its own message handler (the versions it reported
    // caused this call), and the shell may still show its page until it fetches the new one:
    // it is deleted after the next hand-over of messages has returned.
    retired.push_back (std::move (old));
}

juce::String KelpinDevice::saveJson (const juce::ValueTree& settings)
{
    juce::DynamicObject::Ptr document (new juce::DynamicObject());
    document->setProperty ("model", getModelName());
    return imp->saveJson (*document, settings.isValid() ? &settings : nullptr);
}

void KelpinDevice::initDefaultProject (juce::ValueTree& tree)
{
    tree.setProperty ("slot-0", "Working Project", nullptr);
    tree.setProperty ("slots", 1, nullptr);
}

void KelpinDevice::processIncomingMidi()
{
    const juce::ScopedLock lock (queueLock);
    const bool outer = ! handlingMessages;
    handlingMessages = true;

    const int n = processingMessages.size();
    for (int i = 0; i < n; ++i)
        imp->processIncomingMidi (processingMessages.getReference (i));   // the pointer is read anew each time

    if (outer)
    {
        handlingMessages = false;
        retired.clear();
    }
}

} // namespace Lumenstation
