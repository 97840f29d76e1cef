#include "BriselDeviceImpl.h"
#include "BriselBootloaderRequest.h"
#include "BriselPresetFile.h"
#include "BriselPresetModes.h"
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
    : BriselDeviceImp (s), adapter (std::make_unique<CustomMode>()), customSync (s),
      runner (&WindowedTaskRunner::getInstance())
{
}

BriselDeviceImpl::~BriselDeviceImpl()
{
    if (bootloaderRequest != nullptr)
        bootloaderRequest->stop (TaskRunner::destructorStopMs);
    bootloaderRequest.reset();
    customSync.stop();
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

    auto& page = pages[index];
    if (page == nullptr)
        page = std::make_unique<DeviceMessagePage> (getPageName (index), "This page is not available yet.");
    return page.get();
}

void BriselDeviceImpl::setPageEnabled (bool enabled)
{
    for (auto& page : pages)
        if (page != nullptr)
            page->setEnabled (enabled);
}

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

    stopFirmwareUpdate();
    bootloaderRequest = runner->start (BriselBootloaderRequest::title, true,
                                       std::make_unique<BriselBootloaderRequest> (*sender, *device));
}

void BriselDeviceImpl::stopFirmwareUpdate()
{
    if (bootloaderRequest != nullptr)
        bootloaderRequest->stop (500);
    bootloaderRequest.reset();
}

//==============================================================================
bool BriselDeviceImpl::switchPreset (int number)
{
    auto fresh = BriselDataAdapter::createPreset (number);
    if (fresh == nullptr)
        return false;

    adapter = std::move (fresh);
    presetNumber = number;
    unsavedChanges = false;
    return true;
}

void BriselDeviceImpl::startCustomSync (int slot, int channelIndex)
{
    customSync.start (adapter.get(), slot, channelIndex);
}

bool BriselDeviceImpl::exportPresetFile (const juce::File& file)
{
    if (adapter != nullptr && BriselPresetFile::write (*adapter, file))
    {
        unsavedChanges = false;
        return true;
    }

    DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Export Failed",
                                            "Could not write " + file.getFullPathName() + ".");
    return false;
}

bool BriselDeviceImpl::importPresetFile (const juce::File& file)
{
    if (adapter == nullptr)
        adapter = std::make_unique<CustomMode>();

    // The file is read into the current layout, so the preset number stays as it is.
    const auto result = BriselPresetFile::read (*adapter, file);
    if (result.failed())
    {
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Cannot Import Preset",
                                                file.getFileName() + " was not imported. " + result.getErrorMessage());
        return false;
    }

    unsavedChanges = false;
    return true;
}

bool BriselDeviceImpl::saveProject (const juce::File& file)
{
    exportPresetFile (file);
    return true;
}

bool BriselDeviceImpl::loadProject (const juce::File& file)
{
    importPresetFile (file);
    return true;
}

//==============================================================================
void BriselDeviceImpl::processIncomingMidi (const juce::MidiMessage& message)
{
    // Pad and button input goes to the light-effect page, which is not part of the program yet.
    if (! message.isSysEx())
        return;

    const auto* data = message.getSysExData();
    const int size = message.getSysExDataSize();
    const auto parsed = briselDescriptor().frame.parse (data, size);
    if (! parsed)
        return;

    const int command = parsed.command;

    int productVersion = 0, firmwareVersion = 0;
    if (readBriselProductInfo (data, size, productVersion, firmwareVersion))
    {
        if (sender != nullptr)
            sender->setDeviceFirmwareVersion (productVersion, firmwareVersion);
        return;
    }

    if (command >= BriselCommand::firstLayoutReply && command <= BriselCommand::lastLayoutReply)
    {
        customSync.handleAck();
        return;
    }

    if (command == BriselCommand::saveProgram && size >= 9 && pages[1] != nullptr)
    {
        const bool saved = data[8] == 1;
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
