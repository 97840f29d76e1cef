#pragma once

#include "devices/core/FamilyDevice.h"
#include "VersionedDeviceImp.h"
#include <memory>

namespace Lumenstation
{
class TaskRunner;

/** The device facade of a family of the versioned generation: answers the shell's identity
    questions, drains the incoming queue into the implementation, wraps sync, send and firmware
    update with their status handling and forwards everything else to the implementation it owns. */
class VersionedDevice : public ExtraOperationsForwarding<IdentifiedDevice<VersionedDeviceImp>>
{
public:
    /** hasPictures: whether the family has the pictures VersionedPictures holds under its model name. */
    VersionedDevice (std::unique_ptr<VersionedDeviceImp> implementation, FamilyIdentity identity, bool hasPictures);
    ~VersionedDevice() override;

    juce::Component* getPage (int index) override;
    int getNumPages() override;
    juce::String getPageName (int index) override;
    const char* getPicture (int kind, int& size) override;
    void saveState (juce::ValueTree& tree, bool defaults) override;
    bool loadState (const juce::ValueTree& tree) override;
    void resetToDefaults() override;
    void startNewProject() override;
    void setPageEnabled (bool enabled) override;
    void initialise (int scope) override;
    void startSyncFromDevice() override;
    void stopSync() override;
    void startSendToDevice() override;
    void startFirmwareUpdate (const juce::File& firmware) override;
    bool isSupportedFirmwareVersion (int version) override { return version == 0x10000; }
    void requestProductInfo() override;
    void stopFirmwareUpdate() override;
    int getImplementationVersion() override;
    void setFirmwareVersion (int version) override;
    void initDefaultProject (juce::ValueTree& tree) override;
    int getCurrentSlot() override { return 0; }
    void processIncomingMidi() override;

    /** The runner of this and every later implementation's tasks, where the implementation runs
        tasks (VersionedStandardImp); it must outlive the device. */
    void setTaskRunner (TaskRunner& runnerToUse);

protected:
    /** The implementation that replaces the current one when the device reports another firmware
        version; none for families that never swap. */
    virtual std::unique_ptr<VersionedDeviceImp> createReplacement (AppEnvironment* /*sender*/) { return nullptr; }

    /** Looks at each incoming message before the implementation gets it. */
    virtual void inspectIncoming (const juce::MidiMessage& /*message*/) {}

    const bool withPictures;   // whether VersionedPictures holds pictures under the model name

private:
    TaskRunner* runner = nullptr;   // null: each implementation keeps its own

    void handRunnerToImplementation();
};

} // namespace Lumenstation
