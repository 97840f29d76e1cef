#pragma once

#include "devices/core/params/ParameterProject.h"
#include "YstrelDeviceImp.h"
#include "YstrelParamSync.h"
#include "YstrelParameters.h"
#include "devices/core/tasks/TaskRunner.h"
#include <memory>

namespace Lumenstation
{
class AppEnvironment;

/** The keyboard's implementation: it holds the parameter state (so syncs and projects work
    before any page is opened), owns the settings page, the parameter sync and the bootloader
    request, dispatches the keyboard's messages and reads and writes project trees. */
class YstrelDeviceImpl : public YstrelDeviceImp
{
public:
    explicit YstrelDeviceImpl (AppEnvironment* sender);
    ~YstrelDeviceImpl() override;

    int getImplementationVersion() override { return 0x10000; }
    int getFirmwareVersion() override       { return firmwareVersion; }
    void setFirmwareVersion (int version) override;
    juce::String getPageName (int index) override;
    juce::Component* getPage (int index) override;
    int getNumPages() override              { return 1; }
    void setPageEnabled (bool enabled) override;
    bool loadState (const juce::ValueTree& tree) override;
    void saveState (juce::ValueTree& tree, bool defaults) override;
    void resetToDefaults() override;
    void requestProductInfo() override;
    void startFirmwareUpdate (const juce::File& file) override;
    void stopFirmwareUpdate() override;
    void processIncomingMidi (const juce::MidiMessage& message) override;
    void startSyncFromDevice() override;
    void stopSync() override;
    void startSendToDevice() override;

    /** The runner the sync and the bootloader request start on; by default the program's windowed
        runner. It must outlive the implementation. */
    void setTaskRunner (TaskRunner& runnerToUse) noexcept { runner = &runnerToUse; }

    ParameterState& getState() noexcept { return state; }
    AppEnvironment& getSender() const noexcept { return *sender; }
    /** Made on first use. */
    YstrelParamSync& getParamSync();
    bool isBootloaderRequestRunning() const;

    /** The check of a project tree: empty when it may be loaded, otherwise the message. */
    static juce::String checkProjectTree (const juce::ValueTree& tree);
    /** How the settings are stored in a project tree. */
    static const ParameterProject& project();

private:
    AppEnvironment* const sender;
    TaskRunner* runner;
    ParameterState state { Ystrel::parameterTable() };
    int firmwareVersion = -1;
    std::unique_ptr<juce::Component> settingsPage;
    std::unique_ptr<TaskRunner::Task> bootloaderThread;
    std::unique_ptr<YstrelParamSync> paramSync;

    JUCE_DECLARE_NON_COPYABLE (YstrelDeviceImpl)
};

} // namespace Lumenstation
