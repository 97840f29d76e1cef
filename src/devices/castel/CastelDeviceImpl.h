#pragma once

#include "devices/core/params/ParameterProject.h"
#include "CastelDeviceImp.h"
#include "CastelParamSync.h"
#include "CastelParameters.h"
#include "devices/core/tasks/TaskRunner.h"
#include <memory>

namespace Lumenstation
{
class AppEnvironment;
class CastelDeviceSettings;

/** The keyboard's implementation: it holds the parameter state (so syncs and projects work
    before any page is opened), owns the pages, the parameter sync and the bootloader request,
    dispatches the keyboard's messages and reads and writes project trees. */
class CastelDeviceImpl : public CastelDeviceImp
{
public:
    explicit CastelDeviceImpl (AppEnvironment* sender);
    ~CastelDeviceImpl() override;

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
    void startFirmwareUpdate (const juce::String& path) override;
    void stopFirmwareUpdate() override;
    void resetToDefaults() override;
    bool loadState (const juce::ValueTree& tree) override;
    void saveState (juce::ValueTree& tree, bool defaults) override;
    void processIncomingMidi (const juce::MidiMessage& message) override;

    /** The runner the sync and the bootloader request start on; by default the program's windowed
        runner. It must outlive the implementation. */
    void setTaskRunner (TaskRunner& runnerToUse) noexcept { runner = &runnerToUse; }

    ParameterState& getState() noexcept { return state; }
    AppEnvironment& getSender() const noexcept { return *sender; }
    /** Made on first use. */
    CastelParamSync& getParamSync();
    bool isBootloaderRequestRunning() const;

    /** The check of a project tree: empty when it may be loaded, otherwise the message. */
    static juce::String checkProjectTree (const juce::ValueTree& tree);
    /** How the settings are stored in a project tree. */
    static const ParameterProject& project();

private:
    AppEnvironment* const sender;
    TaskRunner* runner;
    ParameterState state { Castel::parameterTable() };
    int firmwareVersion = -1;
    std::unique_ptr<juce::Component> deviceMap;
    std::unique_ptr<CastelDeviceSettings> settingsPage;
    std::unique_ptr<TaskRunner::Task> bootloaderThread;
    std::unique_ptr<CastelParamSync> paramSync;

    JUCE_DECLARE_NON_COPYABLE (CastelDeviceImpl)
};

} // namespace Lumenstation
