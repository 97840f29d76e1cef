#include "CastelDeviceImpl.h"
#include "CastelDeviceMap.h"
#include "CastelDeviceSettings.h"
#include "CastelFirmware.h"
#include "CastelProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/WindowedTaskRunner.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

CastelDeviceImpl::CastelDeviceImpl (AppEnvironment* s)
    : sender (s), runner (&WindowedTaskRunner::getInstance())
{
}

CastelDeviceImpl::~CastelDeviceImpl()
{
    // The tasks use the state and the device until they have stopped.
    if (bootloaderThread != nullptr)
        bootloaderThread->stop (TaskRunner::destructorStopMs);
    bootloaderThread.reset();
    paramSync.reset();
    deviceMap.reset();
    settingsPage.reset();
}

CastelParamSync& CastelDeviceImpl::getParamSync()
{
    if (paramSync == nullptr)
        paramSync = std::make_unique<CastelParamSync> (*sender, *device, state, *runner);
    return *paramSync;
}

//==============================================================================
void CastelDeviceImpl::setFirmwareVersion (int version)
{
    if (version == firmwareVersion)
        return;

    firmwareVersion = version;
    deviceMap.reset();       // the next request builds the pages anew
    settingsPage.reset();
}

void CastelDeviceImpl::setPageEnabled (bool enabled)
{
    for (auto* page : std::initializer_list<juce::Component*> { deviceMap.get(), settingsPage.get() })
        if (page != nullptr)
            page->setEnabled (enabled);
}

juce::Component* CastelDeviceImpl::getPage (int index)
{
    if (device == nullptr)
        return nullptr;

    // The pages show what the state holds: the values are there before any page is opened.
    if (index == 0)
    {
        if (deviceMap == nullptr)
            deviceMap = std::make_unique<CastelDeviceMap> (*sender, *device, state);
        return deviceMap.get();
    }
    if (index == 1)
    {
        if (settingsPage == nullptr)
            settingsPage = std::make_unique<CastelDeviceSettings> (*sender, *device, state, *this);
        return settingsPage.get();
    }
    return nullptr;
}

juce::String CastelDeviceImpl::getPageName (int index)
{
    switch (index)
    {
        case 0:  return "Device Map";
        case 1:  return "Device Settings";
        default: return "NoName";
    }
}

void CastelDeviceImpl::resetToDefaults()
{
    state.resetToDefaults();
}

void CastelDeviceImpl::requestProductInfo()
{
    sender->sendToMidiOutputs (Castel::castelProductInfoRequest(), "Product Info Request");
}

//==============================================================================
void CastelDeviceImpl::startSyncFromDevice()
{
    getParamSync().start (CastelParamSync::readMode, "Syncing...");
}

void CastelDeviceImpl::stopSync()
{
    if (paramSync != nullptr)
        paramSync->cancel();
}

void CastelDeviceImpl::startSendToDevice()
{
    if (paramSync != nullptr && paramSync->isRunning())
        return;
    device->setSentToDevice (false);
    getParamSync().start (CastelParamSync::writeMode, "Loading");
}

//==============================================================================
void CastelDeviceImpl::startFirmwareUpdate (const juce::String& path)
{
    device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    castelFirmwarePath = path;

    if (bootloaderThread != nullptr)
        bootloaderThread->stop (TaskRunner::destructorStopMs);
    bootloaderThread.reset();
    bootloaderThread = runner->start (CastelBootloaderThread::title, true,
                                      std::make_unique<CastelBootloaderThread> (*sender, *device));
}

void CastelDeviceImpl::stopFirmwareUpdate()
{
    if (bootloaderThread == nullptr)
        return;

    bootloaderThread->stop (500);
    bootloaderThread.reset();
}

bool CastelDeviceImpl::isBootloaderRequestRunning() const
{
    return bootloaderThread != nullptr && bootloaderThread->isRunning();
}

//==============================================================================
void CastelDeviceImpl::processIncomingMidi (const juce::MidiMessage& message)
{
    int length = 0;
    const auto* data = Castel::castelData (message, length);
    if (data == nullptr)
        return;

    const int version = Castel::castelReadVersion (data, length);
    if (version >= 0)
    {
        sender->setDeviceFirmwareVersion (version, version);
        return;
    }

    // Seven data bytes carry no command: nothing to decode.
    if (length <= Castel::headerSize)
        return;

    const int command = data[Castel::headerSize];
    const auto* payload = data + Castel::headerSize + 1;
    const int payloadLength = length - Castel::headerSize - 1;

    Castel::castelDecodeParameterBlock (command, payload, payloadLength, state);

    // The factory-reset result is the byte after the block index; shorter messages carry none.
    if (payloadLength >= 2 && settingsPage != nullptr)
        settingsPage->showFactoryResetResult (command, payload[1]);

    if (paramSync != nullptr)
        paramSync->handleReply (command, payload, payloadLength);
}

//==============================================================================
const ParameterProject& CastelDeviceImpl::project()
{
    static const ParameterProject p { "CastelProject", "Castel", Castel::numProjectParameters, "CastelDeviceImpl" };
    return p;
}

void CastelDeviceImpl::saveState (juce::ValueTree& tree, bool defaults)
{
    project().save (tree, Castel::parameterTable(), state, defaults);
}

juce::String CastelDeviceImpl::checkProjectTree (const juce::ValueTree& tree)
{
    return project().check (tree);
}

bool CastelDeviceImpl::loadState (const juce::ValueTree& tree)
{
    return project().load (tree, Castel::parameterTable(), state);
}

} // namespace Lumenstation
