/*
 * Connects the keyboard's messages to its parameter state and its one settings page. Incoming
 * SysEx is filtered, split into command and payload, and then reports a version, starts a full
 * sync or updates the state. The page is built on first request and works on that same state.
 */
#include "YstrelDeviceImpl.h"
#include "YstrelDeviceSettings.h"
#include "YstrelProtocol.h"
#include "devices/core/DeviceIdentity.h"

namespace Lumenstation
{

const ParameterProject& YstrelImplFamily::project()
{
    static const ParameterProject p { "YstrelProject", "YSTREL", Ystrel::numProjectParameters, "YstrelDeviceImpl" };
    return p;
}

juce::MidiMessage YstrelImplFamily::productInfoRequest() { return YstrelProtocol::ystrelProductInfoRequest(); }
juce::String& YstrelImplFamily::firmwarePath()           { return ystrelFirmwarePath; }

YstrelDeviceImpl::YstrelDeviceImpl (AppEnvironment* s) : ParameterFamilyImpl (s)
{
}

// Tasks are stopped before the page goes, and both happen while the base class, which holds the
// state the page refers to, is still whole.
YstrelDeviceImpl::~YstrelDeviceImpl()
{
    stopTasks();
    settingsPage.reset();
}

//==============================================================================
void YstrelDeviceImpl::setFirmwareVersion (int version)
{
    // Compares before storing, since the old version is needed here. A changed version destroys
    // the page, so a pointer from an earlier getPage call must not be used afterwards.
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

void YstrelDeviceImpl::processIncomingMidi (const juce::MidiMessage& message)
{
    if (! message.isSysEx())
        return;

    const auto* body = message.getSysExData();
    const int length = message.getSysExDataSize();
    if (! YstrelProtocol::isYstrelSysEx (body, length))
        return;

    // JUCE leaves out the F0 and F7 bytes, so the command sits right after the header: a body of
    // headerSize + 3 bytes has a payload of 2.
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

    // The state takes the values first, so they are in place when a running sync handles the same
    // reply.
    Ystrel::decodeParameterMessage (command, payload, payloadLength, state);
    if (paramSync != nullptr)
        paramSync->handleReply (command, payload, payloadLength);
}

} // namespace Lumenstation
