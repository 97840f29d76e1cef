#pragma once

#include "VersionedDeviceImp.h"
#include "devices/versioned/VersionedSettingsPage.h"
#include "devices/versioned/threads/VersionedTask.h"
#include "devices/core/tasks/AwaitedAnswer.h"
#include <memory>
#include <vector>

namespace Lumenstation
{
class VersionedFrame;
struct PanelCatalogue;
struct VersionedSyncLists;

/** What distinguishes one family of the versioned generation. */
struct VersionedFamilyInfo
{
    juce::String modelName;                 // "Tarvik": window titles, thread texts, JSON export
    juce::String className;                 // "TarvikDeviceImpV010000": log lines
    const VersionedFrame& frame;
    const VersionedFrame* favouritesFrame;  // Zorvin only
    juce::uint8 tag;                        // the byte at position 4 of every reply
    std::vector<juce::uint8> settingsIds;   // the sync order
    std::vector<juce::uint8> favouriteIds;  // Zorvin only
    int blockSize;                          // firmware block size
    bool acknowledgesAboveParameters;       // a 7-byte reply above 0x67 acknowledges a block
    juce::NotificationType replyNotification;
    juce::String firstPageName;
    juce::String otherPageName;             // title of every other index
    int numPages;
    int lastSecondPageIndex;                // highest index giving the second page (0: none)
    const PanelCatalogue* settingsCatalogue = nullptr;   // the settings page's table
    const PanelCatalogue* favouritesCatalogue = nullptr; // the second page's table (Zorvin)
    int implementationVersion = 0x10000;
    bool logsIncoming = true;
    bool settingsRepliesAcknowledgeBlocks = false;
    int syncPollIntervalMs = 100;
};

/** The implementation of one firmware generation of a 5-byte-header family: it holds the
    parameter values (one model per page, made from the family's tables on first use, with no
    window), owns the settings page (and Zorvin's favourites page) that show them, parses the
    device's replies into the models, and starts the sync, bootloader-request and
    firmware-transfer work on its task runner. */
class VersionedStandardImp : public VersionedDeviceImp
{
public:
    VersionedStandardImp (AppEnvironment* sender, const VersionedFamilyInfo& family);
    ~VersionedStandardImp() override;

    juce::String getPageName (int index) override;
    juce::Component* getPage (int index) override;
    int getNumPages() override { return family.numPages; }
    bool loadState (const juce::ValueTree& tree) override;
    void saveState (juce::ValueTree& tree, bool defaults) override;
    void setPageEnabled (bool enabled) override;
    juce::var getParameterValue (int section, int id) override;
    void requestBootloaderMode() override;
    void stopBootloaderRequest() override;
    void requestProductInfo() override;
    void startFirmwareUpdate (const juce::String& path) override;
    void stopFirmwareUpdate() override;
    void processIncomingMidi (const juce::MidiMessage& message) override;
    juce::String saveJson (juce::DynamicObject& root, const juce::ValueTree& treeOrNone) override;
    void startSyncFromDevice() override;
    void stopSync() override;
    void startSendToDevice() override;
    /** Shows the defaults without sending them: what a (re)connect does before it reads the device. */
    void resetToDefaults() override;
    /** Shows the defaults and sends every setting's set message, so editor and device agree. */
    void startNewProject() override;
    int getImplementationVersion() override { return family.implementationVersion; }
    bool hasImplementation() override { return true; }
    void setDevice (Device* owner) override { device = owner; }
    juce::MidiMessage createCommand72Message() override;

    /** The runner the syncs, firmware transfers and bootloader requests start on; by default the
        program's windowed runner. The runner must outlive the implementation. */
    void setTaskRunner (TaskRunner& runnerToUse) noexcept { runner = &runnerToUse; }

    const VersionedFamilyInfo& getFamily() const noexcept { return family; }
    VersionedTask* getSyncThread() const noexcept       { return syncThread.get(); }
    VersionedTask* getFirmwareThread() const noexcept   { return firmwareThread.get(); }
    VersionedTask* getBootloaderThread() const noexcept { return bootloaderThread.get(); }
    /** The answer that a running sync's request awaits; the parser ends the request's wait only
        with that answer (see VersionedSyncLists::answers). */
    AwaitedAnswer& getAwaitedAnswer() noexcept { return awaitedAnswer; }

    /** The parameter values of the settings (section 0) or of the second page (section 1); made
        on first use; null for a section the family lacks. */
    VersionedParameterModel* getModel (int section);

protected:
    /** The values of the settings page; by default a model of the family's settings table. */
    virtual std::unique_ptr<VersionedParameterModel> createSettingsModel();
    /** The values of the second page (Zorvin's favourites). */
    virtual std::unique_ptr<VersionedParameterModel> createSecondModel();
    /** The family's settings page, created on the first request for index 0. */
    virtual std::unique_ptr<VersionedSettingsPage> createSettingsPage() { return nullptr; }
    /** The family's second page (Zorvin's favourites), created on the first request for it. */
    virtual std::unique_ptr<VersionedSettingsPage> createSecondPage() { return nullptr; }
    /** Replies longer than 7 bytes (monitor reports, packed values); data excludes F0 and F7. */
    virtual void handleLongReply (const juce::uint8* /*data*/, int /*size*/) {}
    /** Adds what a family syncs after its settings lists (knob slots, channel presets). */
    virtual void addSyncItems (VersionedSyncLists& /*lists*/, bool /*readDirection*/) {}
    /** The data bytes of a message in the family's frame (logged first when the family logs what
        comes in), with their count; null for any other message. */
    const juce::uint8* frameDataOf (const juce::MidiMessage& message, int& size) const;
    /** The stepper of a settings sync over these lists; a family that syncs more after the
        settings chains it here. */
    virtual std::unique_ptr<TaskStepper> makeSyncStepper (VersionedSyncLists lists, bool readDirection);
    /** Starts a task of this stepper on the implementation's runner. */
    std::unique_ptr<VersionedTask> start (const juce::String& title, bool cancellable,
                                          std::unique_ptr<TaskStepper> stepper);
    /** Replaces the running sync (stopping it) by a task of this stepper. */
    void startSyncTask (const juce::String& title, std::unique_ptr<TaskStepper> stepper);
    /** Hands a bootloader-status answer to the running sync and bootloader request. */
    void passModeAnswer (juce::uint8 answer);

    VersionedSettingsPage* getSettingsPage() const noexcept { return settingsPage.get(); }
    VersionedParameterModel* getSettingsModel() { return getModel (0); }
    VersionedSettingsPage* getSecondPage() const noexcept   { return secondPage.get(); }
    /** A reply that answers the request of this key (a setting's command, 0x100 + id for a
        favourite, a family's item key, VersionedStepper::modeAnswerKey) came and was read: it ends
        the wait of the request that awaits it, and no other. */
    void answerArrived (int key) { awaitedAnswer.arrived (key, device); }

    const VersionedFamilyInfo& family;
    Device* device = nullptr;

private:
    void startSync (bool readDirection);
    bool treeHasPageIds (const juce::ValueTree& tree);
    static void stopAndDelete (std::unique_ptr<VersionedTask>& thread);

    TaskRunner* runner;
    AwaitedAnswer awaitedAnswer;   // outlives every task

    // the models outlive the pages bound to them
    std::unique_ptr<VersionedParameterModel> settingsModel;
    std::unique_ptr<VersionedParameterModel> secondModel;
    bool modelsMade[2] { false, false };
    std::unique_ptr<VersionedSettingsPage> settingsPage;
    std::unique_ptr<VersionedSettingsPage> secondPage;
    std::unique_ptr<VersionedTask> syncThread;
    std::unique_ptr<VersionedTask> firmwareThread;
    std::unique_ptr<VersionedTask> bootloaderThread;
};

} // namespace Lumenstation
