/*
 * Connects the keyboard's incoming messages to the shared parameter state, the open pages and a
 * running sync. Pages are built on first request and kept until the firmware version changes or
 * the object goes; they work on the same state that incoming parameter blocks are decoded into. A
 * message is tried as a version answer first, and only otherwise decoded and passed on to the
 * settings page and the sync.
 */
#include "CastelDeviceImpl.h"
#include "CastelDeviceMap.h"
#include "CastelDeviceSettings.h"
#include "CastelProtocol.h"
#include "devices/core/DeviceIdentity.h"

namespace Lumenstation
{

const ParameterProject& CastelImplFamily::project()
{
    static const ParameterProject p { "CastelProject", "Castel", Castel::numProjectParameters, "CastelDeviceImpl" };
    return p;
}

juce::MidiMessage CastelImplFamily::productInfoRequest() { return Castel::castelProductInfoRequest(); }
juce::String& CastelImplFamily::firmwarePath()           { return castelFirmwarePath; }

CastelDeviceImpl::CastelDeviceImpl (AppEnvironment* s) : ParameterFamilyImpl (s)
{
}

CastelDeviceImpl::~CastelDeviceImpl()
{
    // Tasks stop first, while everything still exists; the pages go next because they refer to the
    // state, and the settings page to this object too.
    stopTasks();
    deviceMap.reset();
    settingsPage.reset();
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
    // Either pointer is null until its page is first requested.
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

//==============================================================================
void CastelDeviceImpl::processIncomingMidi (const juce::MidiMessage& message)
{
    int length = 0;
    const auto* data = Castel::castelData (message, length);
    if (data == nullptr)
        return;

    // A negative result means the message is no version answer, and decoding goes on.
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
    // With length headerSize + 3 the payload is 2 bytes, the block index and one more, just enough
    // for the reset check below.
    const int payloadLength = length - Castel::headerSize - 1;

    Castel::castelDecodeParameterBlock (command, payload, payloadLength, state);

    // The factory-reset result is the byte after the block index; shorter messages carry none.
    if (payloadLength >= 2 && settingsPage != nullptr)
        settingsPage->showFactoryResetResult (command, payload[1]);

    // The state already holds the decoded values when the sync hears of the reply.
    if (paramSync != nullptr)
        paramSync->handleReply (command, payload, payloadLength);
}

} // namespace Lumenstation
