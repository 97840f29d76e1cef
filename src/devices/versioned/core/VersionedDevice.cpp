/*
 * Stands between the shell and an owned implementation that may be null or swapped at run time.
 * Most calls go straight through; sync, send and firmware update first record their state in the
 * device status. Incoming messages pass inspectIncoming and then the implementation. A task
 * runner, once set, is kept here so that it can be handed to each later implementation as well.
 */
#include "VersionedDevice.h"
#include "VersionedPictures.h"
#include "VersionedStandardImp.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

VersionedDevice::VersionedDevice (std::unique_ptr<VersionedDeviceImp> implementation, FamilyIdentity id, bool pictures)
    : ExtraOperationsForwarding (std::move (implementation), std::move (id)), withPictures (pictures)
{
    if (imp != nullptr)
        imp->setDevice (this);
}

VersionedDevice::~VersionedDevice()
{
    // The implementation holds a pointer back to this device, so it is destroyed here, while the
    // device's own members still exist.
    cancelPendingUpdate();
    imp.reset();
}

// Without an implementation these answer with neutral values: no page, zero pages, an empty name,
// a failed load and version -1.
juce::Component* VersionedDevice::getPage (int index)          { return imp != nullptr ? imp->getPage (index) : nullptr; }
int VersionedDevice::getNumPages()                              { return imp != nullptr ? imp->getNumPages() : 0; }
juce::String VersionedDevice::getPageName (int index)           { return imp != nullptr ? imp->getPageName (index) : juce::String(); }
void VersionedDevice::saveState (juce::ValueTree& tree, bool d) { if (imp != nullptr) imp->saveState (tree, d); }
bool VersionedDevice::loadState (const juce::ValueTree& tree)   { return imp != nullptr && imp->loadState (tree); }
void VersionedDevice::resetToDefaults()                         { if (imp != nullptr) imp->resetToDefaults(); }
void VersionedDevice::startNewProject()                         { if (imp != nullptr) imp->startNewProject(); }
void VersionedDevice::setPageEnabled (bool enabled)             { if (imp != nullptr) imp->setPageEnabled (enabled); }
void VersionedDevice::stopSync()                                { if (imp != nullptr) imp->stopSync(); }
void VersionedDevice::requestProductInfo()                      { if (imp != nullptr) imp->requestProductInfo(); }
void VersionedDevice::stopFirmwareUpdate()                      { if (imp != nullptr) imp->stopFirmwareUpdate(); }
int VersionedDevice::getImplementationVersion()                 { return imp != nullptr ? imp->getImplementationVersion() : -1; }

const char* VersionedDevice::getPicture (int kind, int& size)
{
    // Cleared first, so a family without pictures returns null together with a size of 0.
    size = 0;
    return withPictures ? VersionedPictures::get (identity.modelName, kind, size) : nullptr;
}

void VersionedDevice::initialise (int scope)
{
    if (scope == -1)
        setStatus (DeviceStatus::DEVICE_INIT);
    if (imp != nullptr)
        imp->initialise (scope);
}

void VersionedDevice::startSyncFromDevice()
{
    if (getStatus() == DeviceStatus::DEVICE_BUSY)
        return;

    // Busy is set before the implementation starts, so a second sync or a send requested meanwhile
    // returns at the check above. The synced flag is cleared so that an earlier success does not
    // count for this run.
    setStatus (DeviceStatus::DEVICE_BUSY);
    setSyncedFromDevice (false);
    if (imp != nullptr)
        imp->startSyncFromDevice();
}

void VersionedDevice::startSendToDevice()
{
    if (getStatus() == DeviceStatus::DEVICE_BUSY)
        return;

    setStatus (DeviceStatus::DEVICE_BUSY);
    setSentToDevice (false);
    if (imp != nullptr)
        imp->startSendToDevice();
}

void VersionedDevice::startFirmwareUpdate (const juce::File& firmware)
{
    setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    if (imp != nullptr)
        imp->startFirmwareUpdate (firmware.getFullPathName());
}

void VersionedDevice::setFirmwareVersion (int version)
{
    if (imp != nullptr && version == imp->getImplementationVersion())
        return;

    // The sender belongs to the old implementation's setup and must be read before the reset. A
    // null replacement leaves the current implementation in place, which is how families that
    // never swap ignore a new version.
    auto* sender = imp != nullptr ? imp->getSender() : nullptr;
    auto replacement = createReplacement (sender);
    if (replacement == nullptr)
        return;

    // The old implementation stops its threads and deletes its pages before the new one exists.
    imp.reset();
    imp = std::move (replacement);
    imp->setDevice (this);
    // A fresh implementation knows nothing of a runner set earlier, so it is handed over again.
    handRunnerToImplementation();
}

void VersionedDevice::setTaskRunner (TaskRunner& runnerToUse)
{
    runner = &runnerToUse;
    handRunnerToImplementation();
}

void VersionedDevice::handRunnerToImplementation()
{
    // Does nothing until a runner is set, or when the implementation is not a
    // VersionedStandardImp.
    if (runner != nullptr)
        if (auto* standard = dynamic_cast<VersionedStandardImp*> (imp.get()))
            standard->setTaskRunner (*runner);
}

void VersionedDevice::initDefaultProject (juce::ValueTree& tree)
{
    // One slot, matching getCurrentSlot, which returns 0; the null undo manager keeps these
    // changes out of any undo history.
    tree.setProperty ("slot-0", "Working Project", nullptr);
    tree.setProperty ("slots", 1, nullptr);
}

void VersionedDevice::processIncomingMidi()
{
    // Held for the whole loop, so inspectIncoming and the implementation both run under the queue
    // lock and should return quickly.
    const juce::ScopedLock lock (queueLock);

    for (const auto& message : processingMessages)
    {
        inspectIncoming (message);
        if (imp != nullptr)
            imp->processIncomingMidi (message);
    }
}

} // namespace Lumenstation
