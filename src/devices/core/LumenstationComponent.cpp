#include "LumenstationComponent.h"
#include "BoundedFile.h"
#include "DeviceStatus.h"
#include "PageRequestClock.h"

namespace Lumenstation
{

LumenstationComponent::LumenstationComponent (Owner* owner, MidiPortLayer& ports, MidiDeviceRestarter& restarter,
                                              DialogLayer& dialogs, const RegistryFactory& makeRegistry)
    : mainComponent (owner), portScan (ports), midiRestarter (restarter), dialogLayer (dialogs)
{
    addChildComponent (bootloaderPage);
    addChildComponent (noDevicePage);

    buildRegistry (makeRegistry);

    header = std::make_unique<LumenstationHeader> (*this);
    header->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF6495ED));
    addAndMakeVisible (*header);

    sidePanel = std::make_unique<LumenstationPanel> (*this);
    sidePanel->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF808080));
    addChildComponent (*sidePanel);

    pluginHostHolder = std::make_unique<PluginHostComponent> (pluginGraphHolder.get());
    addChildComponent (*pluginHostHolder);

    // The button opens the plug-in host over the content area (see resized).
    pluginHostButton.setClickingTogglesState (true);
    pluginHostButton.onClick = [this]
    {
        const bool open = pluginHostButton.getToggleState();
        pluginHostButton.setButtonText (open ? "Close Plugin Host" : "Open Plugin Host");
        pluginHostHolder->setVisible (open);
        resized();
        repaint();
    };
    addAndMakeVisible (pluginHostButton);

    setSize (600, 400);
    startTimer (DeviceStatusMachine::tickInterval);
}

LumenstationComponent::~LumenstationComponent()
{
    // First stop everything that could call back into this object or into what it
    // is about to delete: the tick, the MIDI inputs (no MIDI-thread callback runs
    // after this), the MIDI road's queue and pending hand-over, and the
    // firmware-check threads, which hold pointers to the side panel and to records.
    stopTimer();
    stopAllMidiInputs();
    router.shutDown();
    stopFirmwareCheckers();

    audioDeviceManager.closeAudioDevice();

    if (currentPage != nullptr)
        removeChildComponent (currentPage);
    currentPage = nullptr;

    header.reset();
    sidePanel.reset();

    // Records go before the devices, so nothing sent while a device shuts its
    // threads down can reach a port or a record any more.
    currentDevice = nullptr;
    connectedDevices.clear();

    for (auto& device : registry)
        device.reset();
    registry.clear();

    firmwareCheckers.clear();
    pluginHostHolder.reset();
}

void LumenstationComponent::buildRegistry (const RegistryFactory& makeRegistry)
{
    registry = makeRegistry ? makeRegistry (*this) : DeviceRegistry::create (*this);

    for (size_t i = 0; i < registry.size() && i < senders.size(); ++i)
        senders[i]->attach (registry[i].get());

    for (auto& device : registry)
    {
        modelNames.add (device->getModelName());
        inputNames.add (device->getMidiInputName());
        outputNames.add (device->getMidiOutputName());
        portScan.addEntry ({ device->getMidiInputName(), device->getMidiOutputName(),
                             device->getMidiInputIdentifier(), device->getMidiOutputIdentifier() });
    }
}

AppEnvironment& LumenstationComponent::senderFor (int registryIndex)
{
    if (registryIndex < 0)
        return *this;
    while ((int) senders.size() <= registryIndex)
        senders.push_back (std::make_unique<DeviceSender> (*this));
    return *senders[(size_t) registryIndex];
}

Device* LumenstationComponent::getRegistryDevice (int index) const
{
    return juce::isPositiveAndBelow (index, (int) registry.size()) ? registry[(size_t) index].get() : nullptr;
}

void LumenstationComponent::stopAllMidiInputs()
{
    for (auto* record : connectedDevices)
        for (auto* entry : record->inputs)
            if (entry->inDevice != nullptr)
                entry->inDevice->stop();
}

void LumenstationComponent::stopFirmwareCheckers()
{
    for (auto& thread : firmwareCheckers)
        thread->signalThreadShouldExit();
    for (auto& thread : firmwareCheckers)
        thread->stopThread (1000);
}

//==============================================================================
juce::Rectangle<int> LumenstationComponent::getContentArea() const
{
    auto area = getLocalBounds();
    area.removeFromTop (juce::jmin (getHeight(), 100));
    area.removeFromLeft (juce::jmin (area.getWidth(), 260));
    return area.reduced (10);
}

void LumenstationComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF808080));

    auto area = getLocalBounds();
    area.removeFromTop (juce::jmin (getHeight(), 100));
    g.setColour (juce::Colour (0xFF1E1E1E));
    g.fillRoundedRectangle (area.removeFromLeft (juce::jmin (area.getWidth(), 260)).reduced (10).toFloat(), 10.0f);
}

void LumenstationComponent::resized()
{
    auto area = getLocalBounds();
    header->setBounds (area.removeFromTop (juce::jmin (getHeight(), 100)));
    sidePanel->setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 260)));
    const auto content = getContentArea();

    if (currentPage != nullptr)
    {
        bootloaderPage.setVisible (false);
        noDevicePage.setVisible (false);
        currentPage->setVisible (true);
        currentPage->setBounds (content);
    }
    else if (! bootloaderPageShown)
    {
        noDevicePage.setBounds (content);
        noDevicePage.setVisible (true);
        noDevicePage.setAlwaysOnTop (true);
    }

    if (bootloaderPageShown)
    {
        bootloaderPage.setAlwaysOnTop (true);
        bootloaderPage.setBounds (content);
        bootloaderPage.setVisible (true);
    }
    else
    {
        bootloaderPage.setAlwaysOnTop (false);
        bootloaderPage.setVisible (false);
    }

    // The plug-in host button sits at the foot of the side column; the open host covers the
    // content area, in front of whatever page is shown there.
    const auto column = getLocalBounds().withTrimmedTop (juce::jmin (getHeight(), 100))
                                        .withWidth (juce::jmin (getWidth(), 260)).reduced (20);
    pluginHostButton.setBounds (column.withTrimmedTop (juce::jmax (0, column.getHeight() - 30)));
    pluginHostHolder->setBounds (content);
    if (pluginHostHolder->isVisible())
    {
        pluginHostHolder->setAlwaysOnTop (true);
        pluginHostHolder->toFront (false);
    }
}

void LumenstationComponent::showPage (int pageIndex)
{
    if (currentDevice == nullptr || currentDevice->device == nullptr)
        return;

    auto* device = currentDevice->device;
    // Both requests below read one time from the page-request clock, however long the steps
    // between them take.
    const PageRequestClock::Switch pageSwitch;
    if (device->getPage (pageIndex) == currentPage)
        return;

    if (currentPage != nullptr)
        removeChildComponent (currentPage);

    // The page to show is asked for a second time, right after the first: a device may take that
    // quick second request as the user opening the page (ask a question first, or give another
    // page instead). Pages are created once and kept, so for every other device both calls give
    // the same page. While a question is open the device may be lost and another one selected,
    // whose page is then shown: the page asked for is not put over it.
    const auto openedFor = noteCurrentDevice();
    auto* page = device->getPage (pageIndex);
    if (! isStillCurrent (openedFor, "LumenstationComponent::showPage", "its page is not shown"))
        return;

    currentPage = page;
    if (currentPage != nullptr)
        addAndMakeVisible (currentPage);
    resized();
}

//==============================================================================
// Port scan and connection

void LumenstationComponent::checkDevices()
{
    portScan.scan ([this] (int index, const juce::MidiDeviceInfo& input, const juce::MidiDeviceInfo& output)
                   { establishConnection (index, input, output); },
                   [this] (int index) { deviceLost (index); });
}

void LumenstationComponent::establishConnection (int registryIndex, juce::MidiDeviceInfo input, juce::MidiDeviceInfo output)
{
    auto* device = getRegistryDevice (registryIndex);
    if (device == nullptr || findConnectedDevice (modelNames[registryIndex]) >= 0)
        return;

    connectedDevices.add (new ConnectedDevice (device, input, output));
    header->addDevice (device);
    header->layoutDeviceList();
}

void LumenstationComponent::deviceLost (int registryIndex)
{
    const auto name = modelNames[registryIndex];   // empty outside the list
    const int k = findConnectedDevice (name);

    // What the device said before it went is taken in first: a bootloader answers the end block
    // of an update and restarts at once, and this tick may find it gone before the message loop
    // handed that answer over.
    router.handOverQueued();

    if (k >= 0)
    {
        ConnectedDevice::Ptr record = connectedDevices[k];
        currentDevice = record;

        if (auto* device = record->device)
        {
            // What became of an update on it is told once, from the status it left with: one
            // whose end block was acknowledged is done (the acknowledgement set
            // FIRMWARE_UPDATE_DONE where it arrived), even when it restarts before the next tick or
            // the transfer's next poll sees it; one that failed before the loss is told the failure
            // that no tick will step now; one lost in the middle of a transfer has not been updated.
            statusMachine.deviceLost (*device);

            device->setStatus (DeviceStatus::DEVICE_INIT);
            device->setBootloaderState (0);
            device->stopBootloaderRequest();
            device->stopFirmwareUpdate();
            device->stopSync();

            // Whatever else of the device's work goes on by itself ends with it.
            for (auto& sender : senders)
                if (sender->getDevice() == device)
                    sender->deviceLost();
        }

        bootloaderPageShown = false;
        currentIndex = -1;
        sidePanel->setVisible (false);
        if (currentPage != nullptr)
            removeChildComponent (currentPage);
        currentPage = nullptr;
        currentDevice = nullptr;

        connectedDevices.removeObject (record.get());
    }

    header->removeDevice (name);
    header->layoutDeviceList();
}

int LumenstationComponent::findConnectedDevice (const juce::String& modelName) const
{
    for (int i = 0; i < connectedDevices.size(); ++i)
        if (auto* device = connectedDevices.getUnchecked (i)->device)
            if (device->getModelName() == modelName)
                return i;
    return -1;
}

void LumenstationComponent::selectDevice (const juce::String& modelName)
{
    const int k = modelNames.contains (modelName) ? findConnectedDevice (modelName) : -1;

    if (k >= 0)
    {
        currentDevice = connectedDevices[k];
        currentIndex = k;
        currentDevice->firmwareVersion = -1;

        sidePanel->clearPageButtons();
        if (currentPage != nullptr)
        {
            removeChildComponent (currentPage);
            currentPage = nullptr;
            resized();
        }
        sidePanel->setDevice (currentDevice);

        // Open whichever port of the record is still closed, whatever the device's
        // status: a record made again after a drop starts with closed ports even
        // when a thread of the device moved its status on meanwhile.
        const auto isOpen = [] (const juce::ReferenceCountedArray<MidiDeviceListEntry>& list, bool isInput)
        {
            auto* entry = list.getFirst().get();
            return entry != nullptr && (isInput ? entry->inDevice != nullptr : entry->outDevice != nullptr);
        };

        bool failed = false;
        if (! isOpen (currentDevice->inputs, true))
            failed = ! openDevice (true, 0);
        if (! isOpen (currentDevice->outputs, false))
            failed = ! openDevice (false, 0) || failed;

        if (failed)
            showBox (true, currentDevice->device->getModelName(),
                     "Midi device maybe has been occupied by other applications. \n Quit other applications and restart lumenStation.",
                     "Got it");

        currentDevice->device->setStatus (DeviceStatus::DEVICE_SETUP);
    }

    resized();
}

bool LumenstationComponent::openDevice (bool isInput, int index)
{
    if (currentDevice == nullptr)
        return false;

    auto& list = isInput ? currentDevice->inputs : currentDevice->outputs;
    auto* entry = list[index].get();
    if (entry == nullptr)
        return false;

    if (isInput)
    {
        if (entry->inDevice != nullptr)
            return false;

        auto port = portScan.getPortLayer().openInput (entry->deviceInfo.identifier, &router);
        if (port == nullptr)
            return false;

        port->start();
        entry->inDevice = std::move (port);
        return true;
    }

    if (entry->outDevice != nullptr)
        return false;

    entry->outDevice = portScan.getPortLayer().openOutput (entry->deviceInfo.identifier);
    return entry->outDevice != nullptr;
}

void LumenstationComponent::closeDevice (bool isInput, int index)
{
    if (currentDevice == nullptr)
        return;

    auto& list = isInput ? currentDevice->inputs : currentDevice->outputs;
    auto* entry = list[index].get();
    if (entry == nullptr)
        return;

    if (isInput && entry->inDevice != nullptr)
    {
        entry->inDevice->stop();
        entry->inDevice.reset();
        list.clear();
    }
    else if (! isInput && entry->outDevice != nullptr)
    {
        entry->outDevice.reset();
        list.clear();
    }
}

//==============================================================================
// MIDI routing

void LumenstationComponent::sendToMidiOutputs (const juce::MidiMessage& message, const juce::String& description)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || ! messageManager->currentThreadHasLockedMessageManager())
    {
        // A worker thread must hold the message-manager lock: the record, the lights
        // and the monitor belong to the message thread.
        juce::Logger::writeToLog ("LumenstationComponent::sendToMidiOutputs : called without the message-manager lock, message dropped");
        return;
    }

    router.send (currentDevice, message, description);
}

Device* LumenstationComponent::getReceivingDevice()
{
    return currentDevice != nullptr ? currentDevice->device : nullptr;
}

void LumenstationComponent::showActivity (bool incoming)
{
    if (sidePanel != nullptr)
        (incoming ? sidePanel->inLight : sidePanel->outLight).turnOn();
}

void LumenstationComponent::setDeviceFirmwareVersion (int productVersion, int firmwareVersion)
{
    juce::Logger::writeToLog ("LumenstationComponent::setDeviceFirmwareVersion");

    auto record = currentDevice;
    if (record == nullptr || record->device == nullptr
        || record->device->getStatus() != DeviceStatus::WAITING_FIRMWARE_VERSION)
        return;

    auto& device = *record->device;
    device.setFirmwareVersion (firmwareVersion);
    device.setProductVersion (productVersion);
    showPage (0);

    record->firmwareVersion = firmwareVersion;
    record->productVersion = productVersion;
    sidePanel->setDevice (record);

    const auto model = device.getModelName();
    if (! checkedModels.contains (model))
    {
        checkedModels.add (model);

        if (createFirmwareChecker)
        {
            if (auto checker = createFirmwareChecker (record, *sidePanel))
            {
                checker->startThread();
                firmwareCheckers.push_back (std::move (checker));
            }
        }
    }

    resized();
    device.setStatus (DeviceStatus::DEVICE_READY);
    device.resetToDefaults();
    juce::Logger::writeToLog ("[MainComponent] change device done");
    device.startSyncFromDevice();
}

juce::StringArray* LumenstationComponent::getStringList (int kind)
{
    switch (kind)
    {
        case 0:  return &modelNames;
        case 1:  return &inputNames;
        case 2:  return &outputNames;
        default: return nullptr;
    }
}

void LumenstationComponent::writeToFileLog (const juce::String& line)
{
    if (mainComponent != nullptr)
        mainComponent->writeToFileLog (line);
}

void LumenstationComponent::addMonitorRow (const juce::String& direction, const juce::String& data, const juce::String& description)
{
    if (mainComponent != nullptr)
        mainComponent->addMidiMonitorRow (direction, data, description);
}

//==============================================================================
// Device status state machine

void LumenstationComponent::timerCallback()
{
    checkDevices();

    if (currentIndex == -1 && connectedDevices.size() == 1)
    {
        currentIndex = 0;
        if (auto* device = connectedDevices.getFirst()->device)
            selectDevice (device->getModelName());
    }

    sidePanel->outLight.turnOff();
    sidePanel->inLight.turnOff();

    statusMachine.step (currentDevice);
}

void LumenstationComponent::showStatusBox (bool warning, const juce::String& title, const juce::String& text)
{
    showBox (warning, title, text, "OK");
}

void LumenstationComponent::dropDevice (Device& device)
{
    const int index = findRegistryIndex (device.getModelName());
    if (index >= 0)
        deviceLost (index);
}

void LumenstationComponent::closeAndDropDevice (Device& device)
{
    closeDevice (true, 0);
    closeDevice (false, 0);
    deviceLost (findRegistryIndex (device.getModelName()));
}

void LumenstationComponent::offerNewFirmware()
{
    if (sidePanel->newFirmwareAvailable.exchange (false))
    {
        sidePanel->setUpgradeVisible (true);
        sidePanel->resized();
    }
}

void LumenstationComponent::setBootloaderPageShown (bool shown, bool layOut)
{
    bootloaderPageShown = shown;
    if (layOut)
    {
        sidePanel->setPageButtonsEnabled (! shown);
        resized();
    }
}

bool LumenstationComponent::restartMidiDevices()
{
    midiRestarter.restartMidiDevices();
    return true;
}

void LumenstationComponent::showBox (bool warning, const juce::String& title, const juce::String& text,
                                     const juce::String& button)
{
    dialogLayer.showMessageBoxAsync (warning ? DialogLayer::Icon::warning : DialogLayer::Icon::info,
                                     title, text, button);
}

//==============================================================================
// Update-service hooks

void LumenstationComponent::updateFirmwareFromService (const juce::String& modelName, const juce::String& productName,
                                                       const juce::String& currentVersionText)
{
    if (onUpdateFirmwareFromService)
        onUpdateFirmwareFromService (modelName, productName, currentVersionText);
}

void LumenstationComponent::startFirmwareUpdateFromFile (const juce::File& file)
{
    if (currentDevice == nullptr || currentDevice->device == nullptr)
        return;

    auto& device = *currentDevice->device;

    // Checked before the device is asked into its bootloader or sent a block: a wrong pick (a
    // recording, a disk image, a named pipe, an empty file the family does not send, a file of
    // another kind where the family sends the SysEx messages its file holds) is refused at once,
    // and the user is told why.
    if (! acceptChosenFirmwareFile (file, device, dialogLayer,
                                    "LumenstationComponent::startFirmwareUpdateFromFile"))
        return;

    statusMachine.holdChosenFirmware (device, file);
    device.startFirmwareUpdate (file);
}

void LumenstationComponent::firmwareDownloadFinished (int ok, const juce::String& path)
{
    if (currentDevice == nullptr || currentDevice->device == nullptr)
        return;

    // A downloaded firmware takes the place of a file chosen earlier.
    statusMachine.forgetChosenFirmware();

    // A download reported as done must have left a file behind; anything else is a
    // failure, so no update starts with a missing file. The downloaded file is checked as a
    // chosen one is, before the device is asked anything.
    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());

    if (ok != 0 && ! file.existsAsFile())
    {
        juce::Logger::writeToLog ("LumenstationComponent::firmwareDownloadFinished : no downloaded file at \"" + path + "\"");
    }
    else if (ok != 0 && acceptChosenFirmwareFile (file, *currentDevice->device, dialogLayer,
                                                  "LumenstationComponent::firmwareDownloadFinished"))
    {
        statusMachine.expectHandOver (*currentDevice->device);
        currentDevice->device->startFirmwareUpdate (file);
        return;
    }

    sidePanel->setUpgradeEnabled (true);
}

} // namespace Lumenstation

