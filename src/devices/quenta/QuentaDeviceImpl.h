#pragma once

#include "QuentaParamSync.h"
#include "QuentaPresetTransfer.h"
#include "QuentaParameters.h"
#include "QuentaProtocol.h"
#include "devices/core/FamilyDeviceImp.h"
#include "devices/core/tasks/TaskRunner.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <optional>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** The Quenta's implementation behind QuentaDevice: it owns the parameter state, the pages
    (made on first request), the parameter sync and the bootloader request, and turns every
    incoming Quenta message into effects on them. Message thread only; its worker steps run on
    task runners under the message-manager lock. */
class QuentaDeviceImpl : public FamilyDeviceImp
{
public:
    /** The firmware this implementation speaks (1.0.0). */
    static constexpr int implementationVersion = 0x10000;
    static constexpr int numPages = 3;

    explicit QuentaDeviceImpl (AppEnvironment& sender);
    ~QuentaDeviceImpl() override;

    AppEnvironment& getSender() noexcept { return *sender; }
    Device* getDevice() const noexcept   { return device; }
    Quenta::ParameterState& getState() noexcept { return state; }
    QuentaParamSync* getSync() const noexcept   { return sync.get(); }

    /** The runners the passes and threads start on (by default the program's windowed runner
        and a plain thread runner); both must outlive the implementation. Call before setDevice. */
    void setTaskRunners (TaskRunner& windowed, TaskRunner& silent) noexcept { windowedRunner = &windowed; silentRunner = &silent; }
    TaskRunner& getWindowedRunner() const noexcept { return *windowedRunner; }
    TaskRunner& getSilentRunner() const noexcept   { return *silentRunner; }

    /** Stores the owning device and makes the parameter sync. */
    void setDevice (Device* owner) override;

    /** The settings-page guard's clock (wall-clock milliseconds) and its question, which
        returns true for OK, or nothing when the answer is not to be acted on; by default the
        system clock and a modal box of the settings page (PageDialogs). An empty question keeps
        the one there is. For tests. */
    void setGuard (std::function<juce::int64()> clock, std::function<std::optional<bool>()> confirm);

    juce::String getPageName (int index) override;
    juce::Component* getPage (int index) override;
    int getNumPages() override { return numPages; }
    void setPageEnabled (bool enabled) override;

    /** The project file's properties (format, version, device and the 45 global and track rows). */
    void saveState (juce::ValueTree& tree, bool defaults) override;
    /** Takes a project's values (clamped) when its header fits; otherwise tells the user and
        changes nothing. */
    bool loadState (const juce::ValueTree& tree) override;
    juce::var getParameterValue (int section, int parameterId, bool defaultValue) const;
    void resetToDefaults() override { state.resetToDefaults(); }
    int getImplementationVersion() override { return implementationVersion; }

    void startSyncFromDevice() override;
    void stopSync() override;
    void startSendToDevice() override;
    /** The Controller page's silent group read; false when it was not accepted. */
    bool readRange (Quenta::Parameter first, int count);

    void requestProductInfo() override;
    void requestBootloaderMode();
    void stopBootloaderRequest();
    void startFirmwareUpdate (const juce::File& firmware) override;
    bool isBootloaderRequestRunning() const;

    // What the device hands on besides: a parameter's device value, the JSON export (the model
    // name alone; the settings are not part of it), no JSON import and no page data, and the
    // command-72 message.
    juce::var getParameterValue (int section, int parameterId) const { return getParameterValue (section, parameterId, false); }
    bool hasImplementation() const noexcept                          { return true; }
    juce::String saveJson (juce::DynamicObject& root, const juce::ValueTree&) const { return juce::JSON::toString (juce::var (&root)); }
    void loadJson (const juce::String&, const juce::String&) const   {}
    void handlePageData (int, const juce::uint8*, int, bool) const   {}
    juce::MidiMessage createCommand72Message() const                 { return quentaCommand72Message(); }

    /** Sends the factory reset and keeps a busy window up until the device answers, the user
        cancels or the time-out passes; the answer starts a full read. */
    void startFactoryReset();
    bool isFactoryResetRunning() const;

    /** Sends the page's mode message (0x0B Trellon, 0x0C Controller) and starts an export to
        the file (modes 0 to 5) or an import from it (6 and 7). An import file that
        acceptPresetImportFile refuses is told in its box and sends nothing. False when nothing
        started. */
    bool startPresetTransfer (int mode, const juce::File& file, const juce::String& title);
    QuentaPresetTransfer* getPresetTransfer() const noexcept { return presetTransfer; }
    bool isPresetTransferRunning() const;

    void processIncomingMidi (const juce::MidiMessage& message) override;

private:
    class BootloaderRequest;

    Quenta::ParameterState state;
    std::array<std::unique_ptr<juce::Component>, (size_t) numPages> pages;   // Trellon, Controller, Device Settings
    TaskRunner* windowedRunner;
    TaskRunner* silentRunner;
    std::unique_ptr<QuentaParamSync> sync;
    juce::int64 lastSettingsPageRequest = 0;
    std::function<juce::int64()> guardClock;
    std::function<std::optional<bool>()> guardConfirm;
    std::unique_ptr<TaskRunner::Task> bootloaderTask;
    std::unique_ptr<TaskRunner::Task> factoryResetTask;
    QuentaFactoryReset* factoryReset = nullptr;        // owned by factoryResetTask
    std::unique_ptr<TaskRunner::Task> presetTask;
    QuentaPresetTransfer* presetTransfer = nullptr;    // owned by presetTask

    JUCE_DECLARE_NON_COPYABLE (QuentaDeviceImpl)
    JUCE_DECLARE_WEAK_REFERENCEABLE (QuentaDeviceImpl)
};

} // namespace Lumenstation
