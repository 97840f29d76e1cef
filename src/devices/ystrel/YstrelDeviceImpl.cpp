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

namespace
{
    const juce::Identifier formatId ("format"), formatVersionId ("formatVersion"), deviceId ("device");
    const juce::String projectFormat ("YstrelProject"), projectDevice ("YSTREL");
}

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
void YstrelDeviceImpl::saveState (juce::ValueTree& tree, bool defaults)
{
    tree.setProperty (formatId, projectFormat, nullptr);
    tree.setProperty (formatVersionId, 1, nullptr);
    tree.setProperty (deviceId, projectDevice, nullptr);

    const auto& table = Ystrel::parameterTable();
    for (int i = 0; i < Ystrel::numProjectParameters; ++i)
        tree.setProperty (juce::Identifier (table[i].key), defaults ? table[i].defaultValue : state.getValue (i), nullptr);
}

juce::String YstrelDeviceImpl::checkProjectTree (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return "That file could not be read.";

    if (tree.getProperty (formatId).toString() != projectFormat || tree.getProperty (deviceId).toString() != projectDevice)
        return "That is not a YSTREL settings file.";

    if ((int) tree.getProperty (formatVersionId, 0) >= 2)
        return "That settings file was written by a newer version of this application.";

    return {};
}

bool YstrelDeviceImpl::loadState (const juce::ValueTree& tree)
{
    const auto problem = checkProjectTree (tree);
    if (problem.isNotEmpty())
    {
        juce::Logger::writeToLog ("YstrelDeviceImpl::loadState : " + problem);
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Open", problem, "OK");
        return false;
    }

    const auto& table = Ystrel::parameterTable();
    for (int i = 0; i < Ystrel::numProjectParameters; ++i)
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
