/*
 * Owns the pad controller's three pages and its firmware request, and sorts the messages the
 * device sends. Pages are built on first use and kept in pages, so code that only reacts to input
 * checks that a page exists instead of creating it. The light effect waits in lightEffect until
 * its page takes it over, and releaseLightEffect hands it on from whichever place holds it when
 * BriselDevice changes implementations. In processIncomingMidi, pad input goes to the light-effect
 * page, layout replies to the custom sync, and product info to the sender.
 */
#include "BriselDeviceImpl.h"
#include "BriselBootloaderRequest.h"
#include "BriselProgramPage.h"
#include "lightfx/ui/BriselLightEffects.h"
#include "BriselProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceMessagePage.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/WindowedTaskRunner.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

BriselDeviceImpl::BriselDeviceImpl (AppEnvironment* s)
    : BriselDeviceImp (s), runner (&WindowedTaskRunner::getInstance())
{
}

BriselDeviceImpl::~BriselDeviceImpl()
{
    // The request was given references to the sender and the device, so it is stopped before
    // anything else goes.
    if (bootloaderRequest != nullptr)
        bootloaderRequest->stop();
    bootloaderRequest.reset();
    for (auto& page : pages)
        page.reset();
}

//==============================================================================
juce::String BriselDeviceImpl::getPageName (int index)
{
    switch (index)
    {
        case 0:  return "Custom Mode";
        case 1:  return "Program Mode";
        case 2:  return "Light Effects";
        default: return "NoName";
    }
}

juce::Component* BriselDeviceImpl::getPage (int index)
{
    if (! juce::isPositiveAndBelow (index, 3))
        return nullptr;

    if (index == 0)
        return &getCustomModePage();

    auto& page = pages[index];
    if (page == nullptr && index == 1)
        page = std::make_unique<BriselProgramPage> (sender, device);
    // The effect moves into the page, which leaves lightEffect null; from then on
    // releaseLightEffect must ask the page.
    if (page == nullptr && index == 2)
        page = std::make_unique<BriselLightEffects> (sender, device, std::move (lightEffect));
    if (page == nullptr)
        page = std::make_unique<DeviceMessagePage> (getPageName (index), "This page is not available yet.");
    return page.get();
}

std::unique_ptr<Brisel::Project> BriselDeviceImpl::releaseLightEffect()
{
    if (auto* effects = dynamic_cast<BriselLightEffects*> (pages[2].get()))
        return effects->releaseProject();
    return std::move (lightEffect);
}

// Must run before getPage (2), since the effect is handed over only when that page is built.
void BriselDeviceImpl::adoptLightEffect (std::unique_ptr<Brisel::Project> effect)
{
    jassert (pages[2] == nullptr);   // a fresh implementation, before its page is asked for
    lightEffect = std::move (effect);
}

void BriselDeviceImpl::setPageEnabled (bool enabled)
{
    for (auto& page : pages)
        if (page != nullptr)
            page->setEnabled (enabled);
}

// The answer comes back through processIncomingMidi, which passes both versions to the sender.
void BriselDeviceImpl::requestProductInfo()
{
    if (sender != nullptr)
        sender->sendToMidiOutputs (briselProductInfoRequest(), "Product Info Request");
}

//==============================================================================
void BriselDeviceImpl::startFirmwareUpdate (const juce::File& file)
{
    if (device == nullptr || sender == nullptr)
        return;

    device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    briselFirmwarePath = file.getFullPathName();

    // An earlier request is stopped first, so no more than one is held.
    stopFirmwareUpdate();
    bootloaderRequest = runner->start (BriselBootloaderRequest::getTitle(), true,
                                       std::make_unique<BriselBootloaderRequest> (*sender, *device));
}

void BriselDeviceImpl::stopFirmwareUpdate()
{
    if (bootloaderRequest != nullptr)
        bootloaderRequest->stop();
    bootloaderRequest.reset();
}

//==============================================================================
BriselCustomMode& BriselDeviceImpl::getCustomModePage()
{
    if (pages[0] == nullptr)
        pages[0] = std::make_unique<BriselCustomMode> (sender, device);

    // The cast holds because pages[0] is filled just above with this type; getPage sends index 0
    // here.
    auto& page = static_cast<BriselCustomMode&> (*pages[0]);
    // Repeated on each access, so a device set after the page was built still reaches it.
    page.setDevice (device);
    return page;
}

bool BriselDeviceImpl::switchPreset (int number)
{
    // Checked first, so a number out of range neither builds the page nor moves the toolbar.
    if (! juce::isPositiveAndBelow (number, BriselDataAdapter::getPresetNames().size()))
        return false;

    getCustomModePage().switchPreset (number);
    getCustomModePage().getToolbar().setPresetIndex (number);
    return true;
}

void BriselDeviceImpl::startCustomSync (int slot, int channelIndex)
{
    auto& page = getCustomModePage();
    page.getCustomSync().start (page.getAdapter(), slot, channelIndex);
}

bool BriselDeviceImpl::saveProject (const juce::File& file)
{
    return exportPresetFile (file);
}

bool BriselDeviceImpl::loadProject (const juce::File& file)
{
    return importPresetFile (file);
}

//==============================================================================
void BriselDeviceImpl::processIncomingMidi (const juce::MidiMessage& message)
{
    // Pad and button input goes to the light-effect page (it takes it only while it is shown).
    if (! message.isSysEx())
    {
        if (auto* effects = dynamic_cast<BriselLightEffects*> (pages[2].get()))
            effects->handleDeviceMidi (message);
        return;
    }

    const auto* data = message.getSysExData();
    const int size = message.getSysExDataSize();
    const auto parsed = briselDescriptor().frame.parse (data, size);
    if (! parsed)
        return;

    const int command = parsed.command;

    int productVersion = 0, firmwareVersion = 0;
    if (readBriselProductInfo (data, size, productVersion, firmwareVersion))
    {
        // This can lead to BriselDevice::setFirmwareVersion, which retires this implementation, so
        // nothing of it is used after the call.
        if (sender != nullptr)
            sender->setDeviceFirmwareVersion (productVersion, firmwareVersion);
        return;
    }

    if (command >= BriselCommand::firstLayoutReply && command <= BriselCommand::lastLayoutReply)
    {
        // Without the page there is no transfer to confirm, and getCustomModePage would build the
        // page just for this reply.
        if (pages[0] != nullptr)
            getCustomModePage().getCustomSync().handleAck();
        return;
    }

    // data starts after the 0xF0 byte, so nine bytes are needed before data[8] may be read.
    if (command == BriselCommand::saveProgram && size >= 9 && pages[1] != nullptr)
    {
        const bool saved = data[8] == 1;
        // Only the bool is captured: the message data and this object may be gone when the box is
        // shown.
        juce::MessageManager::callAsync ([saved]
        {
            if (saved)
                DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::info, "Save to Device",
                                                        "The preset was saved to the device successfully.");
            else
                DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Save Failed",
                                                        "Failed to save the preset to the device.");
        });
    }
}

} // namespace Lumenstation
