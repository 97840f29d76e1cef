#pragma once

#include "FennickDeviceImp.h"
#include "FennickParamSync.h"
#include "FennickSeqSync.h"
#include "devices/core/params/ParameterState.h"
#include "devices/core/tasks/TaskRunner.h"
#include <memory>

namespace Lumenstation
{

class FennickDeviceSettings;
class FennickSequencer;

/** The Fennick implementation for firmware 1.0.0: the single entry of every incoming Fennick
    message, owner of the parameter state, the settings page, the parameter sync and the
    bootloader request. Message thread only; its tasks poll under the message-manager lock. */
class FennickDeviceImpl : public FennickDeviceImp
{
public:
    explicit FennickDeviceImpl (AppEnvironment* sender);
    ~FennickDeviceImpl() override;

    /** The runner the syncs and the bootloader request start on; by default the program's
        windowed runner. It must outlive the implementation. */
    void setTaskRunner (TaskRunner& runnerToUse) noexcept { runner = &runnerToUse; }

    int getImplementationVersion() override { return 0x10000; }
    int getFirmwareVersion() override       { return firmwareVersion; }
    void setFirmwareVersion (int version) override;
    void setPageEnabled (bool enabled) override;
    juce::Component* getPage (int index) override;
    juce::String getPageName (int index) override;
    int getNumPages() override              { return 2; }
    void startSyncFromDevice() override;
    void stopSync() override;
    void startSendToDevice() override;
    void requestProductInfo() override;
    void startFirmwareUpdate (const juce::File& file) override;
    void stopFirmwareUpdate() override;
    void resetToDefaults() override;
    bool loadState (const juce::ValueTree& tree) override;
    void saveState (juce::ValueTree& tree, bool defaults) override;
    void processIncomingMidi (const juce::MidiMessage& message) override;

    /** Why a settings tree cannot be loaded, or empty when it can. */
    static juce::String checkSettingsTree (const juce::ValueTree& tree);

    ParameterState& getState() noexcept                 { return state; }
    FennickDeviceSettings* getSettingsPage() const noexcept { return settingsPage.get(); }
    /** The running parameter sync, or null. */
    FennickParamSync* getRunningSync() const noexcept;
    bool isBootloaderRequestRunning() const noexcept    { return bootloaderTask != nullptr; }

    /** The sequencer project the sequencer page edits; it lives as long as the implementation
        and is only ever changed in place. */
    Fennick::ProjectData& getSequencerProject() noexcept { return *sequencerProject; }
    /** Starts a sequencer transfer on the task runner; ignored (false) while one runs or when
        there is no transfer or no device. */
    bool startSequencerTransfer (std::unique_ptr<FennickSeqSync> transfer, const juce::String& title);
    AppEnvironment* getSender() const noexcept { return sender; }
    FennickSequencer* getSequencerPage() const noexcept { return sequencerPage.get(); }
    /** The running sequencer transfer, or null. */
    FennickSeqSync* getRunningSeqSync() const noexcept;

private:
    void startParamSync (FennickParamSync::Mode mode, const juce::String& title);
    void stopSequencerTransfer();

    TaskRunner* runner;
    ParameterState state;
    int firmwareVersion = -1;
    std::unique_ptr<FennickDeviceSettings> settingsPage;
    std::unique_ptr<TaskRunner::Task> syncTask;
    FennickParamSync* sync = nullptr;   // the stepper of syncTask
    std::unique_ptr<TaskRunner::Task> bootloaderTask;
    std::unique_ptr<Fennick::ProjectData> sequencerProject;
    std::unique_ptr<TaskRunner::Task> seqTask;
    std::unique_ptr<FennickSequencer> sequencerPage;
    FennickSeqSync* seqSync = nullptr;   // the stepper of seqTask
};

} // namespace Lumenstation
