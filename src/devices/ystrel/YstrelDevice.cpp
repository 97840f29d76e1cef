#include "YstrelDevice.h"
#include "YstrelPictures.h"
#include "YstrelProtocol.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

YstrelDevice::YstrelDevice (std::unique_ptr<YstrelDeviceImp> implementation) : imp (std::move (implementation))
{
    imp->setDevice (this);
}

YstrelDevice::~YstrelDevice()
{
    imp.reset();
}

juce::String YstrelDevice::getModelName()            { return YstrelProtocol::descriptor().modelName; }
juce::String YstrelDevice::getProductName()          { return YstrelProtocol::descriptor().modelName; }
juce::String YstrelDevice::getMidiInputName()        { return YstrelProtocol::descriptor().portNamePattern; }
juce::String YstrelDevice::getMidiOutputName()       { return YstrelProtocol::descriptor().portNamePattern; }
juce::String YstrelDevice::getMidiInputIdentifier()  { return YstrelProtocol::descriptor().usbIdPattern; }
juce::String YstrelDevice::getMidiOutputIdentifier() { return YstrelProtocol::descriptor().usbIdPattern; }
juce::String YstrelDevice::getProjectFileExtension() { return YstrelProtocol::descriptor().fileExtension; }

const char* YstrelDevice::getPicture (int kind, int& size)
{
    return YstrelPictures::get (kind, size);
}

void YstrelDevice::initDefaultProject (juce::ValueTree& tree)
{
    tree.setProperty ("slot-0", "Working Project", nullptr);
    tree.setProperty ("slots", 1, nullptr);
}

void YstrelDevice::initialise (int scope)
{
    if (scope == -1)
        setStatus (DeviceStatus::DEVICE_INIT);
    imp->initialise (scope);
}

void YstrelDevice::startSyncFromDevice()
{
    if (getStatus() == DeviceStatus::DEVICE_BUSY)
        return;

    setStatus (DeviceStatus::DEVICE_BUSY);
    setSyncedFromDevice (false);
    imp->startSyncFromDevice();
}

void YstrelDevice::startSendToDevice()
{
    if (getStatus() == DeviceStatus::DEVICE_BUSY)
        return;

    setStatus (DeviceStatus::DEVICE_BUSY);
    setSentToDevice (false);
    imp->startSendToDevice();
}

void YstrelDevice::startFirmwareUpdate (const juce::File& firmware)
{
    setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    imp->startFirmwareUpdate (firmware);
}

void YstrelDevice::processIncomingMidi()
{
    const juce::ScopedLock sl (queueLock);
    for (const auto& message : processingMessages)
        imp->processIncomingMidi (message);
}

} // namespace Lumenstation
