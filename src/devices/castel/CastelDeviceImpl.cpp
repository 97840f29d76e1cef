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

namespace
{
    const juce::Identifier formatId ("format"), formatVersionId ("formatVersion"), deviceId ("device");
    const juce::String projectFormat ("CastelProject"), projectDevice ("Castel");
}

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
void CastelDeviceImpl::saveState (juce::ValueTree& tree, bool defaults)
{
    tree.setProperty (formatId, projectFormat, nullptr);
    tree.setProperty (formatVersionId, 1, nullptr);
    tree.setProperty (deviceId, projectDevice, nullptr);

    const auto& table = Castel::parameterTable();
    for (int i = 0; i < Castel::numProjectParameters; ++i)
        tree.setProperty (juce::Identifier (table[i].key), defaults ? table[i].defaultValue : state.getValue (i), nullptr);
}

juce::String CastelDeviceImpl::checkProjectTree (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return "That file could not be read.";

    if (tree.getProperty (formatId).toString() != projectFormat || tree.getProperty (deviceId).toString() != projectDevice)
        return "That is not a Castel settings file.";

    if ((int) tree.getProperty (formatVersionId, 0) >= 2)
        return "That settings file was written by a newer version of this application.";

    return {};
}

bool CastelDeviceImpl::loadState (const juce::ValueTree& tree)
{
    const auto problem = checkProjectTree (tree);
    if (problem.isNotEmpty())
    {
        juce::Logger::writeToLog ("CastelDeviceImpl::loadState : " + problem);
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Open", problem, "OK");
        return false;
    }

    const auto& table = Castel::parameterTable();
    for (int i = 0; i < Castel::numProjectParameters; ++i)
    {
        const auto& v = tree.getProperty (juce::Identifier (table[i].key));
        if (! (v.isInt() || v.isInt64()))
            continue;   // missing or not a whole number: the value stays

        // Clamped as a 64-bit number, so a huge or negative value lands on the right bound.
        const auto value = juce::jlimit ((juce::int64) table[i].minimum, (juce::int64) table[i].maximum, (juce::int64) v);
        state.setValue (i, (int) value);
    }
    return true;
}

} // namespace Lumenstation
