#pragma once

#include "AppEnvironment.h"
#include "BootLoaderPageComponent.h"
#include "ConnectedDevice.h"
#include "Device.h"
#include "DeviceRegistry.h"
#include "DeviceSender.h"
#include "DeviceStatusMachine.h"
#include "LumenstationHeader.h"
#include "LumenstationPanel.h"
#include "MidiPortScan.h"
#include "MidiRouter.h"
#include "NoDevicePageComponent.h"
#include "PluginGraph.h"
#include "PluginHostComponent.h"
#include "platform/DialogLayer.h"
#include "platform/MidiDeviceRestarter.h"
#include "platform/MidiPortLayer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace Lumenstation
{

/** The device manager. It owns the registry of supported devices and puts its
    parts together: the port scan (MidiPortScan, every 500 ms) keeps the list of
    connected devices, the state machine (DeviceStatusMachine) drives the current
    device through its status states on the same tick, the MIDI road (MidiRouter)
    carries MIDI between the ports, the current device and the MIDI monitor, and
    this component shows the header, the side panel and the current device's page.

    Everything runs on the message thread except the MIDI input callback (MIDI
    thread) and sendToMidiOutputs when a worker thread calls it while holding the
    message-manager lock. */
class LumenstationComponent : public juce::Component,
                              public juce::Timer,
                              public AppEnvironment,
                              private DeviceStatusMachine::Host,
                              private MidiRouter::Host
{
public:
    /** What the device manager needs of the component that creates it. */
    class Owner
    {
    public:
        virtual ~Owner() = default;
        /** Writes one line to the file log; does nothing while there is no file
            logger. Called from the MIDI thread as well, so it must be safe to call
            from any thread. */
        virtual void writeToFileLog (const juce::String& line) = 0;
        /** Adds a MIDI monitor row (message thread, or with the message-manager lock held). */
        virtual void addMidiMonitorRow (const juce::String& direction, const juce::String& data,
                                        const juce::String& description) = 0;
    };

    /** Builds the registry's devices in registry order, each given this component as its sender. */
    using RegistryFactory = std::function<std::vector<std::unique_ptr<Device>> (AppEnvironment&)>;

    /** Makes the firmware-version check thread of a record (not started); null when there is none. */
    using FirmwareCheckerFactory = std::function<std::unique_ptr<juce::Thread> (ConnectedDevice::Ptr, LumenstationPanel&)>;

    /** The port layer, the restarter and the dialog layer must outlive the component. */
    LumenstationComponent (Owner* owner, MidiPortLayer& ports, MidiDeviceRestarter& restarter,
                           DialogLayer& dialogs, const RegistryFactory& makeRegistry = {});
    ~LumenstationComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** One tick: a port scan, the selection of a single device, then one step of
        the device status state machine. */
    void timerCallback() override;

    /** The MIDI input callback of the opened ports (MIDI thread). */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
    {
        router.handleIncomingMidiMessage (source, message);
    }
    /** One hand-over of the queued incoming messages (message thread). */
    void handleAsyncUpdate() { router.handOver(); }

    //==============================================================================
    // AppEnvironment
    void setDeviceFirmwareVersion (int productVersion, int firmwareVersion) override;
    juce::StringArray* getStringList (int kind) override;
    void establishConnection (int registryIndex, juce::MidiDeviceInfo input, juce::MidiDeviceInfo output) override;
    void deviceLost (int registryIndex) override;
    void checkDevices() override;
    void reservedOperation7() override {}
    void sendToMidiOutputs (const juce::MidiMessage& message, const juce::String& description) override;
    void reservedOperation12 (const juce::ValueTree&) override {}
    void resetTimeoutCounter() override { statusMachine.resetTimeoutCounter(); }
    /** Each registry device's own sender (see DeviceSender). */
    AppEnvironment& senderFor (int registryIndex) override;

    //==============================================================================
    /** Shows the current device's page of that index in the content area: asks the device for the
        page, and when it is not the one shown, removes the shown page and asks for the page of that
        index once more, at once, for the page to show. */
    void showPage (int pageIndex);

    /** Makes the connected device with that model name the current one. */
    void selectDevice (const juce::String& modelName);
    /** Position in the connected list of the first record with that model name; -1 when none. */
    int findConnectedDevice (const juce::String& modelName) const;
    bool openDevice (bool isInput, int index);
    void closeDevice (bool isInput, int index);

    /** Restarts the system's MIDI devices; always true. */
    bool restartMidiDevices() override;

    /** Starts a firmware update of the current device with a file the user chose (the menu's
        Firmware Upgrade). Where the device first has to enter its bootloader, the update goes on
        with this file once the bootloader is confirmed. */
    void startFirmwareUpdateFromFile (const juce::File& file);

    /** Asks the update service for the newest firmware (through onUpdateFirmwareFromService). */
    void updateFirmwareFromService (const juce::String& modelName, const juce::String& productName,
                                    const juce::String& currentVersionText);
    /** Completion of updateFirmwareFromService: ok != 0 with the downloaded file's path. */
    void firmwareDownloadFinished (int ok, const juce::String& path);

    //==============================================================================
    // Hooks of the update service, set by the application; empty until then.
    std::function<void (const juce::String& modelName, const juce::String& productName,
                        const juce::String& currentVersionText)> onUpdateFirmwareFromService;
    FirmwareCheckerFactory createFirmwareChecker;

    //==============================================================================
    ConnectedDevice::Ptr getCurrentDevice() const override { return currentDevice; }
    int getCurrentIndex() const noexcept          { return currentIndex; }
    const juce::ReferenceCountedArray<ConnectedDevice>& getConnectedDevices() const noexcept { return connectedDevices; }
    int getNumRegistryDevices() const noexcept    { return (int) registry.size(); }
    Device* getRegistryDevice (int index) const;
    /** The first registry index whose model name is that text; -1 when none. */
    int findRegistryIndex (const juce::String& modelName) const { return modelNames.indexOf (modelName); }

    LumenstationHeader& getHeader() noexcept           { return *header; }
    LumenstationPanel& getSidePanel() noexcept         { return *sidePanel; }
    NoDevicePageComponent& getNoDevicePage() noexcept  { return noDevicePage; }
    BootLoaderPageComponent& getBootloaderPage() noexcept { return bootloaderPage; }
    juce::Component* getCurrentPage() const noexcept   { return currentPage; }
    juce::Rectangle<int> getContentArea() const;

    juce::AudioDeviceManager& getAudioDeviceManager() noexcept { return audioDeviceManager; }
    juce::Component* getPluginGraphHolder() const noexcept     { return pluginGraphHolder.get(); }
    juce::Array<juce::PluginDescription>& getPluginTypes() noexcept { return pluginTypes; }
    juce::KnownPluginList& getKnownPluginList() noexcept       { return knownPluginList; }
    juce::TextButton& getPluginHostButton() noexcept           { return pluginHostButton; }
    PluginHostComponent& getPluginHostHolder() noexcept        { return *pluginHostHolder; }

    int getTickCounter() const noexcept { return statusMachine.getTickCounter(); }
    bool isBootloaderPageShown() override { return bootloaderPageShown; }
    bool isUpdateResumedOnReconnect() const noexcept { return statusMachine.isUpdateResumedOnReconnect(); }
    /** Whether a firmware file the user chose is held for an update to go on with. */
    bool holdsChosenFirmware() const noexcept { return statusMachine.holdsChosenFirmware(); }

    MidiRouter& getMidiRouter() noexcept { return router; }

private:
    void buildRegistry (const RegistryFactory& makeRegistry);
    void showBox (bool warning, const juce::String& title, const juce::String& text, const juce::String& button);
    void stopAllMidiInputs();
    void stopFirmwareCheckers();

    // DeviceStatusMachine::Host and MidiRouter::Host
    void writeToFileLog (const juce::String& line) override;
    void addMonitorRow (const juce::String& direction, const juce::String& data, const juce::String& description) override;
    void showStatusBox (bool warning, const juce::String& title, const juce::String& text) override;
    void dropDevice (Device& device) override;
    void closeAndDropDevice (Device& device) override;
    void clearSelection() override                { currentIndex = -1; }
    void restartTicks() override                  { startTimer (DeviceStatusMachine::tickInterval); }
    void showRecord (const ConnectedDevice::Ptr& record) override { sidePanel->setDevice (record); }
    void offerNewFirmware() override;
    void clearNewFirmware() override              { sidePanel->newFirmwareAvailable = false; }
    void startFirmwareUpgrade() override          { sidePanel->startFirmwareUpgrade(); }
    void setBootloaderPageShown (bool shown, bool layOut) override;
    Device* getReceivingDevice() override;
    void showActivity (bool incoming) override;

    //==============================================================================
    juce::AudioDeviceManager audioDeviceManager;
    juce::AudioPluginFormatManager pluginFormatManager;
    juce::Array<juce::PluginDescription> pluginTypes;
    juce::KnownPluginList knownPluginList;
    juce::Array<juce::PluginDescription> pluginDescriptions;
    std::unique_ptr<juce::Component> pluginGraphHolder;
    std::unique_ptr<PluginGraph> pluginGraph;
    ConnectedDevice::Ptr currentDevice;
    Owner* mainComponent = nullptr;
    MidiPortScan portScan;
    MidiDeviceRestarter& midiRestarter;
    DialogLayer& dialogLayer;
    DeviceStatusMachine statusMachine { *this };
    MidiRouter router { *this };
    std::vector<std::unique_ptr<juce::Thread>> firmwareCheckers;
    BootLoaderPageComponent bootloaderPage;
    NoDevicePageComponent noDevicePage;
    int currentIndex = -1;
    juce::ReferenceCountedArray<ConnectedDevice> connectedDevices;
    juce::StringArray checkedModels;
    // One sender per registry device; declared before the registry, so the devices go first.
    std::vector<std::unique_ptr<DeviceSender>> senders;
    std::vector<std::unique_ptr<Device>> registry;
    juce::StringArray inputNames, outputNames, modelNames;
    std::unique_ptr<LumenstationHeader> header;
    std::unique_ptr<LumenstationPanel> sidePanel;
    // The shown page belongs to its device, which may delete it (a firmware-version swap
    // replaces the implementation and its pages), so it is held by a safe pointer.
    juce::Component::SafePointer<juce::Component> currentPage;
    bool bootloaderPageShown = false;
    std::unique_ptr<PluginHostComponent> pluginHostHolder;
    juce::TextButton pluginHostButton { "Open Plugin Host" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenstationComponent)
};

} // namespace Lumenstation
