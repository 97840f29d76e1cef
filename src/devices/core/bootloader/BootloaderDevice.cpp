/*
 * Presents a bootloader as a device by forwarding to an implementation object and its family data:
 * texts, ids and time-outs are read from the family, while requests and incoming messages are
 * handed on. The implementation gets a pointer back to this device during construction. The page
 * is made at the first request and kept, and its button leads to startUpdate.
 */
#include "BootloaderDevice.h"
#include "devices/core/DeviceStatus.h"
#include <BinaryData.h>

namespace Lumenstation
{

BootloaderDevice::BootloaderDevice (std::unique_ptr<BootloaderDeviceImp> imp)
    : implementation (std::move (imp))
{
    // The other methods use the implementation without a null test, so it has to be present from
    // the start.
    jassert (implementation != nullptr);
    implementation->setDevice (this);
}

BootloaderDevice::~BootloaderDevice()
{
    // The implementation stops and deletes a remaining transfer before the page goes.
    implementation.reset();
    page.reset();
}

juce::String BootloaderDevice::getModelName()            { return getFamily().modelName; }
juce::String BootloaderDevice::getProductName()          { return getFamily().productName; }
int BootloaderDevice::getPictureMode()                   { return getFamily().pictureMode; }
juce::String BootloaderDevice::getProjectFileExtension() { return getFamily().projectExtension; }
juce::String BootloaderDevice::getFirmwareFileFilter()   { return getFamily().firmwareFilter; }
juce::String BootloaderDevice::getMidiInputName()        { return getFamily().portName; }
juce::String BootloaderDevice::getMidiOutputName()       { return getFamily().portName; }
juce::String BootloaderDevice::getMidiInputIdentifier()  { return getFamily().usbId; }
juce::String BootloaderDevice::getMidiOutputIdentifier() { return getFamily().usbId; }
int BootloaderDevice::getResponseTimeout()               { return getFamily().responseTimeoutMs; }
int BootloaderDevice::getFirstResponseTimeout()          { return getFamily().firstResponseTimeoutMs; }
void BootloaderDevice::requestProductInfo()              { implementation->requestProductInfo(); }
void BootloaderDevice::stopFirmwareUpdate()              { implementation->stopFirmwareUpdate(); }

std::shared_ptr<BootloaderDisplayComponent> BootloaderDevice::createDisplay (juce::String caption, std::function<void()> onUpdate)
{
    return std::make_shared<BootloaderDisplayComponent> (std::move (caption), std::move (onUpdate));
}

// The index is ignored: each request returns the same component, which the device keeps owning.
juce::Component* BootloaderDevice::getPage (int)
{
    if (getFamily().getPageLog != nullptr)
        juce::Logger::writeToLog (getFamily().getPageLog);

    // The device outlives its display, so the callback may hold a plain pointer to it.
    if (page == nullptr)
        page = createDisplay ("Update", [this] { startUpdate(); });

    return page.get();
}

juce::String BootloaderDevice::getPageName (int index)
{
    if (getFamily().getPageNameLog != nullptr)
        juce::Logger::writeToLog (getFamily().getPageNameLog + juce::String (index));

    return index == 0 ? getFamily().firstPageTitle : getFamily().otherPageTitle;
}

const char* BootloaderDevice::getPicture (int kind, int& size)
{
    // Cleared first, so a refused kind gives a null picture with a size of 0.
    size = 0;
    if (kind != 0 && kind != 2)
        return nullptr;

    // A pictureName of "abc" with kind 2 looks up "abc_2_png".
    const auto name = juce::String (getFamily().pictureName) + "_" + juce::String (kind) + "_png";
    return BinaryData::getNamedResource (name.toRawUTF8(), size);
}

void BootloaderDevice::startUpdate()
{
    // The ready status has to come first, because the call below may set a failed or cancelled
    // status that it would otherwise overwrite.
    setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    implementation->startFirmwareUpdate (this);
}

void BootloaderDevice::processIncomingMidi()
{
    // Held for the whole loop, so code that takes the same lock can't change the list during the
    // iteration.
    const juce::ScopedLock sl (queueLock);
    for (const auto& message : processingMessages)
        implementation->processIncomingMidi (message);
}

} // namespace Lumenstation
