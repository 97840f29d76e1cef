#pragma once

#include "ParameterProject.h"
#include "ParameterState.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/TaskRunner.h"
#include "devices/core/tasks/WindowedTaskRunner.h"
#include <memory>

namespace Lumenstation
{

/** The implementation of a family whose settings are one parameter table: it holds the parameter
    state (so syncs and projects work before any page is opened), owns the parameter sync and the
    bootloader request, and reads and writes project trees. The family's implementation derives
    from it for its pages and the decoding of its messages.

    Family gives the data: `Sync` (its ParameterSync, made with sender, device, state and runner),
    `BootloaderRequest` (the stepper that asks for bootloader mode, with a static `title`),
    `parameterTable()`, `project()`, `productInfoRequest()` and `firmwarePath()` (the program-wide
    text the bootloader-mode device takes the chosen file from). Base is the family's
    implementation interface. */
template <typename Base, typename Family>
class ParameterFamilyImpl : public Base
{
public:
    using Sync = typename Family::Sync;

    explicit ParameterFamilyImpl (AppEnvironment* s) : Base (s), runner (&WindowedTaskRunner::getInstance()) {}

    ~ParameterFamilyImpl() override { stopTasks(); }

    int getImplementationVersion() override { return 0x10000; }
    int getFirmwareVersion() override       { return firmwareVersion; }

    void resetToDefaults() override { state.resetToDefaults(); }

    void requestProductInfo() override
    {
        this->sender->sendToMidiOutputs (Family::productInfoRequest(), "Product Info Request");
    }

    void startSyncFromDevice() override { getParamSync().start (Sync::readMode, "Syncing..."); }

    void stopSync() override
    {
        if (paramSync != nullptr)
            paramSync->cancel();
    }

    void startSendToDevice() override
    {
        if (paramSync != nullptr && paramSync->isRunning())
            return;
        this->device->setSentToDevice (false);
        getParamSync().start (Sync::writeMode, "Loading");
    }

    /** Keeps the chosen file for the bootloader-mode device and asks the device, until stopped,
        to restart in its bootloader. */
    void startFirmwareUpdate (const juce::File& firmware) override
    {
        this->device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        Family::firmwarePath() = firmware.getFullPathName();

        if (bootloaderThread != nullptr)
            bootloaderThread->stop();
        bootloaderThread.reset();
        using Request = typename Family::BootloaderRequest;
        bootloaderThread = runner->start (Request::getTitle(), true, std::make_unique<Request> (*this->sender, *this->device));
    }

    void stopFirmwareUpdate() override
    {
        if (bootloaderThread == nullptr)
            return;

        bootloaderThread->stop();
        bootloaderThread.reset();
    }

    void saveState (juce::ValueTree& tree, bool defaults) override
    {
        project().save (tree, Family::parameterTable(), state, defaults);
    }

    bool loadState (const juce::ValueTree& tree) override
    {
        return project().load (tree, Family::parameterTable(), state);
    }

    /** The runner the sync and the bootloader request start on; by default the program's windowed
        runner. It must outlive the implementation. */
    void setTaskRunner (TaskRunner& runnerToUse) noexcept { runner = &runnerToUse; }

    ParameterState& getState() noexcept { return state; }
    AppEnvironment& getSender() const noexcept { return *this->sender; }

    /** Made on first use. */
    Sync& getParamSync()
    {
        if (paramSync == nullptr)
            paramSync = std::make_unique<Sync> (*this->sender, *this->device, state, *runner);
        return *paramSync;
    }

    bool isBootloaderRequestRunning() const
    {
        return bootloaderThread != nullptr && bootloaderThread->isRunning();
    }

    /** The check of a project tree: empty when it may be loaded, otherwise the message. */
    static juce::String checkProjectTree (const juce::ValueTree& tree) { return project().check (tree); }
    /** How the settings are stored in a project tree. */
    static const ParameterProject& project() { return Family::project(); }

protected:
    /** Stops the tasks, which use the state and the device until they have stopped. A family calls
        it before deleting its pages. */
    void stopTasks()
    {
        if (bootloaderThread != nullptr)
            bootloaderThread->stop();
        bootloaderThread.reset();
        paramSync.reset();
    }

    TaskRunner* runner;
    ParameterState state { Family::parameterTable() };
    int firmwareVersion = -1;
    std::unique_ptr<TaskRunner::Task> bootloaderThread;
    std::unique_ptr<Sync> paramSync;
};

} // namespace Lumenstation
