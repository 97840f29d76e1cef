#pragma once

#include "KelpinBuilders.h"
#include "KelpinDeviceImp.h"
#include "KelpinSequences.h"
#include "KelpinSettings.h"
#include "devices/core/tasks/AwaitedAnswer.h"
#include "devices/core/tasks/TaskRunner.h"
#include <memory>

namespace Lumenstation
{

class KelpinDeviceSettingsV010100;
class KelpinDeviceSeqV010100;
class KelpinSyncStepper;
class KelpinBootloaderStepper;

/** Firmware 1.1.0 of the Kelpin keyboard: its settings and sequences (held without a window, so
    sync, projects and the document work before a page is opened), its pages, the handling of
    the device's answers, and its sync, bootloader and firmware tasks on a task runner. */
class KelpinDeviceImpV010100 : public KelpinDeviceImp, public KelpinBuilders
{
public:
    explicit KelpinDeviceImpV010100 (AppEnvironment* sender);
    ~KelpinDeviceImpV010100() override;

    juce::String getPageName (int index) override;
    juce::Component* getPage (int index) override;
    int getNumPages() override { return 2; }
    void setPageEnabled (bool enabled) override;

    bool loadState (const juce::ValueTree& tree) override;
    void saveState (juce::ValueTree& tree, bool defaults) override;
    void resetToDefaults() override;
    void initialise (int scope) override;
    /** Section 0: a setting's device value; section 1 to 8: length (107), swing (108) or gate
        (109) of that sequence; anything else a void var. */
    juce::var getParameterValue (int section, int parameter) override;

    void requestProductInfo() override;
    void processIncomingMidi (const juce::MidiMessage& message) override;
    void handlePageData (int command, const juce::uint8* data, int size, bool fromDevice) override;
    void fillStepRecord (juce::uint8* record) override;

    void startSyncFromDevice() override;
    void startSendToDevice() override;
    void stopSync() override;
    /** Writes one sequence to the device (after a sequence was imported); the status is set to
        DEVICE_BUSY first. */
    void updateSequence (int sequence);

    void requestBootloaderMode() override;
    void stopBootloaderRequest() override;
    void startFirmwareUpdate (const juce::File& file) override;
    void stopFirmwareUpdate() override;
    void stopAllTasks() override;

    juce::String saveJson (juce::DynamicObject& document, const juce::ValueTree* tree) override;

    int getVersion() override { return 0x10100; }
    bool hasImplementation() override { return true; }
    juce::MidiMessage createCommand72Message() override { return buildCommand72 (0, false); }

    /** The runner the tasks start on (by default the program's windowed runner); it must outlive
        the implementation. */
    void setTaskRunner (TaskRunner& r) override { runner = &r; }

    KelpinSettings& getSettings() noexcept    { return settings; }
    KelpinSequences& getSequences() noexcept  { return sequences; }
    KelpinSyncStepper* getRunningSync() const;
    /** The answer that a running sync's request awaits; the incoming handler ends the request's
        wait only with that answer. */
    AwaitedAnswer& getAwaitedAnswer() noexcept { return awaitedAnswer; }

protected:
    /** For the firmware 1.0.0 implementation, which differs where firstGeneration is tested. */
    KelpinDeviceImpV010100 (AppEnvironment* sender, bool firstGeneration);

    /** A settings answer from the device (command 07 to 67, one value byte). */
    virtual void settingAnswered (int command, int value);
    /** A sync read-out: kind 0 the clock source (1 to 4), kind 4 the tempo. */
    virtual void readoutAnswered (int kind, const juce::var& value);

    /** The document with the given settings member and the sequences (from the tree's sequence
        children, or the held sequences without a tree). */
    juce::String writeJson (juce::DynamicObject& document, juce::DynamicObject& controller, const juce::ValueTree* tree);
    /** A reply that answers the request of this key (see KelpinSyncStepper's keys) came: it ends
        the wait of the request that awaits it, and no other. */
    void answerArrived (int key);
    static void stop (std::unique_ptr<TaskRunner::Task>& task);
    void startSync (int mode, int sequence);
    /** The settings hold loaded values from now on: the settings page may send edits. */
    void settingsWereLoaded();
    /** Shows a sequence (-1: all) on the sequence page again after the device or a file changed it. */
    void sequencesChanged (int seq);
    /** The sequence page that shows changes from the device or a file; null when none is open. */
    virtual KelpinDeviceSeqV010100* shownSequencePage();

    const bool firstGeneration;

private:
    KelpinBootloaderStepper* getRunningBootloaderRequest() const;
    void handleReadout (const juce::uint8* packed, int size);

protected:

    TaskRunner* runner;
    KelpinSettings settings;
    KelpinSequences sequences;
    bool settingsLoaded = false;
    std::unique_ptr<KelpinDeviceSettingsV010100> settingsPage;
    std::unique_ptr<KelpinDeviceSeqV010100> sequencePage;
    AwaitedAnswer awaitedAnswer;   // outlives the tasks below
    std::unique_ptr<TaskRunner::Task> syncTask, firmwareTask, bootloaderTask;
};

} // namespace Lumenstation
