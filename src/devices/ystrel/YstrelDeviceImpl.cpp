#include "YstrelDeviceImpl.h"
#include "YstrelBootloaderThread.h"
#include "YstrelDeviceSettings.h"
#include "YstrelProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/WindowedTaskRunner.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

YstrelDeviceImpl::YstrelDeviceImpl (AppEnvironment* s)
    : sender (s), runner (&WindowedTaskRunner::getInstance())
{
}

YstrelDeviceImpl::~YstrelDeviceImpl()
{
    // The tasks use the state and the device until they have stopped.
    if (bootloaderThread != nullptr)
        bootloaderThread->stop (TaskRunner::destructorStopMs);
    bootloaderThread.reset();
    paramSync.reset();
    settingsPage.reset();
}

YstrelParamSync& YstrelDeviceImpl::getParamSync()
{
    if (paramSync == nullptr)
        paramSync = std::make_unique<YstrelParamSync> (*sender, *device, state, *runner);
    return *paramSync;
}

//==============================================================================
void YstrelDeviceImpl::setFirmwareVersion (int version)
{
    if (version != firmwareVersion)
        settingsPage.reset();   // the next request builds a page for this version
    firmwareVersion = version;
}

juce::String YstrelDeviceImpl::getPageName (int index)
{
    return index == 0 ? "Device Settings" : "NoName";
}

juce::Component* YstrelDeviceImpl::getPage (int index)
{
    if (index != 0)
        return nullptr;

    // The page shows what the state holds: the values are there before any page is opened.
    if (settingsPage == nullptr && device != nullptr)
        settingsPage = std::make_unique<YstrelDeviceSettings> (*sender, *device, state);
    return settingsPage.get();
}

void YstrelDeviceImpl::setPageEnabled (bool enabled)
{
    if (settingsPage != nullptr)
        settingsPage->setEnabled (enabled);
}

void YstrelDeviceImpl::resetToDefaults()
{
    state.resetToDefaults();
}

void YstrelDeviceImpl::requestProductInfo()
{
    sender->sendToMidiOutputs (YstrelProtocol::ystrelProductInfoRequest(), "Product Info Request");
}

//==============================================================================
void YstrelDeviceImpl::startFirmwareUpdate (const juce::File& file)
{
    device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    ystrelFirmwarePath = file.getFullPathName();

    if (bootloaderThread != nullptr)
        bootloaderThread->stop (TaskRunner::destructorStopMs);
    bootloaderThread.reset();
    bootloaderThread = runner->start (YstrelBootloaderThread::title, true,
                                      std::make_unique<YstrelBootloaderThread> (*sender, *device));
}

void YstrelDeviceImpl::stopFirmwareUpdate()
{
    if (bootloaderThread == nullptr)
        return;

    bootloaderThread->stop (500);
    bootloaderThread.reset();
}

bool YstrelDeviceImpl::isBootloaderRequestRunning() const
{
    return bootloaderThread != nullptr && bootloaderThread->isRunning();
}

//==============================================================================
void YstrelDeviceImpl::processIncomingMidi (const juce::MidiMessage& message)
{
    if (! message.isSysEx())
        return;

    const auto* body = message.getSysExData();
    const int length = message.getSysExDataSize();
    if (! YstrelProtocol::isYstrelSysEx (body, length))
        return;

    const int command = body[YstrelProtocol::headerSize];
    const auto* payload = body + YstrelProtocol::headerSize + 1;
    const int payloadLength = length - YstrelProtocol::headerSize - 1;

    int productVersion = 0, version = 0;
    if (command == YstrelProtocol::productInfo && YstrelProtocol::readVersions (payload, payloadLength, productVersion, version))
    {
        sender->setDeviceFirmwareVersion (productVersion, version);
        return;
    }

    if (command == YstrelProtocol::favouriteRead || command == YstrelProtocol::reloadNotice)
    {
        // The keyboard changed its settings itself (a favourite was recalled): read them all.
        startSyncFromDevice();
        return;
    }

    Ystrel::decodeParameterMessage (command, payload, payloadLength, state);
    if (paramSync != nullptr)
        paramSync->handleReply (command, payload, payloadLength);
}

void YstrelDeviceImpl::startSyncFromDevice()
{
    getParamSync().start (YstrelParamSync::readMode, "Syncing...");
}

void YstrelDeviceImpl::stopSync()
{
    if (paramSync != nullptr)
        paramSync->cancel();
}

void YstrelDeviceImpl::startSendToDevice()
{
    device->setSentToDevice (false);
    getParamSync().start (YstrelParamSync::writeMode, "Loading");
}

//==============================================================================
const ParameterProject& YstrelDeviceImpl::project()
{
    static const ParameterProject p { "YstrelProject", "YSTREL", Ystrel::numProjectParameters, "YstrelDeviceImpl" };
    return p;
}

void YstrelDeviceImpl::saveState (juce::ValueTree& tree, bool defaults)
{
    project().save (tree, Ystrel::parameterTable(), state, defaults);
}

juce::String YstrelDeviceImpl::checkProjectTree (const juce::ValueTree& tree)
{
    return project().check (tree);
}

bool YstrelDeviceImpl::loadState (const juce::ValueTree& tree)
{
    return project().load (tree, Ystrel::parameterTable(), state);
}

} // namespace Lumenstation
