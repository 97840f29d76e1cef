#include "QuentaDevice.h"
#include "QuentaPictures.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

QuentaDevice::QuentaDevice (std::unique_ptr<QuentaDeviceImpl> implementation)
    : imp (std::move (implementation))
{
    setTag (0);
    setSyncedFromDevice (false);
    setSentToDevice (false);
    setStatus (DeviceStatus::DEVICE_INIT);
    if (imp != nullptr)
        imp->setDevice (this);
}

QuentaDevice::~QuentaDevice()
{
    cancelPendingUpdate();
    imp.reset();
}

juce::Component* QuentaDevice::getPage (int index)   { return imp != nullptr ? imp->getPage (index) : nullptr; }
int QuentaDevice::getNumPages()                       { return imp != nullptr ? imp->getNumPages() : 0; }
juce::String QuentaDevice::getPageName (int index)    { return imp != nullptr ? imp->getPageName (index) : juce::String ("NoName"); }

const char* QuentaDevice::getPicture (int kind, int& size)
{
    return QuentaPictures::get (kind, size);
}

void QuentaDevice::saveState (juce::ValueTree& tree, bool defaults) { if (imp != nullptr) imp->saveState (tree, defaults); }
bool QuentaDevice::loadState (const juce::ValueTree& tree)          { return imp != nullptr && imp->loadState (tree); }
void QuentaDevice::resetToDefaults()                                { if (imp != nullptr) imp->resetToDefaults(); }
void QuentaDevice::setPageEnabled (bool enabled)                    { if (imp != nullptr) imp->setPageEnabled (enabled); }
void QuentaDevice::stopSync()                                       { if (imp != nullptr) imp->stopSync(); }
void QuentaDevice::requestBootloaderMode()                          { if (imp != nullptr) imp->requestBootloaderMode(); }
void QuentaDevice::stopBootloaderRequest()                          { if (imp != nullptr) imp->stopBootloaderRequest(); }
bool QuentaDevice::hasImplementation()                              { return imp != nullptr; }
void QuentaDevice::requestProductInfo()                             { if (imp != nullptr) imp->requestProductInfo(); }
void QuentaDevice::stopFirmwareUpdate()                             {}
int QuentaDevice::getImplementationVersion()                        { return imp != nullptr ? QuentaDeviceImpl::implementationVersion : -1; }

juce::var QuentaDevice::getParameterValue (int section, int parameterId)
{
    return imp != nullptr ? imp->getParameterValue (section, parameterId, false) : juce::var();
}

void QuentaDevice::initialise (int scope)
{
    if (scope == -1)
        setStatus (DeviceStatus::DEVICE_INIT);
}

void QuentaDevice::startSyncFromDevice()
{
    if (getStatus() == DeviceStatus::DEVICE_BUSY || imp == nullptr)
        return;
    setStatus (DeviceStatus::DEVICE_BUSY);
    setSyncedFromDevice (false);
    imp->startSyncFromDevice();
}

void QuentaDevice::startSendToDevice()
{
    if (getStatus() == DeviceStatus::DEVICE_BUSY || imp == nullptr)
        return;
    setStatus (DeviceStatus::DEVICE_BUSY);
    setSentToDevice (false);
    imp->startSendToDevice();
}

void QuentaDevice::startFirmwareUpdate (const juce::File& firmware)
{
    setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    if (imp != nullptr)
        imp->startFirmwareUpdate (firmware);
}

void QuentaDevice::setFirmwareVersion (int version)
{
    if (imp == nullptr || version == QuentaDeviceImpl::implementationVersion)
        return;

    // Another firmware: a fresh implementation, every parameter at its default and no pages.
    auto& sender = imp->getSender();
    auto* windowed = &imp->getWindowedRunner();
    auto* silent = &imp->getSilentRunner();
    // The old implementation may be the one handing over this answer: it is deleted once its
    // message has been handled.
    retired = std::move (imp);
    if (! handingOver)
        retired.reset();
    imp = std::make_unique<QuentaDeviceImpl> (sender);
    imp->setTaskRunners (*windowed, *silent);
    imp->setDevice (this);
}

juce::String QuentaDevice::saveJson (const juce::ValueTree&)
{
    auto* root = new juce::DynamicObject();
    root->setProperty ("model", getModelName());
    return juce::JSON::toString (juce::var (root));
}

void QuentaDevice::initDefaultProject (juce::ValueTree& tree)
{
    tree.setProperty ("slot-0", "Working Project", nullptr);
    tree.setProperty ("slots", 1, nullptr);
}

juce::MidiMessage QuentaDevice::createCommand72Message()
{
    return imp != nullptr ? quentaCommand72Message() : Device::createCommand72Message();
}

void QuentaDevice::processIncomingMidi()
{
    // processingMessages belongs to the message thread; a message may replace the implementation
    // (product info), so it is looked up again for each one.
    handingOver = true;
    for (auto& m : processingMessages)
    {
        if (imp != nullptr)
            imp->processIncomingMidi (m);
        retired.reset();
    }
    handingOver = false;
}

} // namespace Lumenstation
