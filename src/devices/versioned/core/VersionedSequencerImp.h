#pragma once

#include "VersionedStandardImp.h"
#include "devices/versioned/sequencer/SequencerState.h"
#include "devices/versioned/threads/SequenceSyncStepper.h"

namespace Lumenstation
{
class SequencerSettingsModel;
class SeqPage;

/** The implementation part the two sequencer families (Halvo, Merrow) share: their 8-byte prefix
    replies, with the programmable-knob and channel-preset tables, the packed tempo block, the
    resets and the status hand-overs; and their settings sync, which after the settings reads or
    writes every knob slot (and, on the Merrow, every channel preset).

    Their bootloader request and firmware transfer run through their bootloader-mode devices, so
    those operations do nothing here. */
class VersionedSequencerImp : public VersionedStandardImp
{
public:
    VersionedSequencerImp (AppEnvironment* sender, const VersionedFamilyInfo& family);

    /** "Device Settings", "Sequencer", any other index "NoName". */
    juce::String getPageName (int index) override;
    /** Index 1 is the sequencer page, made on its first request and kept. */
    juce::Component* getPage (int index) override;
    void processIncomingMidi (const juce::MidiMessage& message) override;

    ~VersionedSequencerImp() override;

    /** The firmware goes through the bootloader-mode device: the path waits in the family's holder
        (halvoFirmwarePath, merrowFirmwarePath) while the device is asked to restart as that device
        (see SequencerBootloaderStepper); the Halvo's status becomes FIRMWARE_BOOLOADER_REQUESTED
        first, which its one-time request waits for. */
    void startFirmwareUpdate (const juce::String& path) override;
    /** Asks the device into its bootloader without a new firmware. */
    void requestBootloaderMode() override;
    /** Both stop the request (the device manager calls them when the device is lost). */
    void stopBootloaderRequest() override;
    void stopFirmwareUpdate() override;
    VersionedTask* getBootloaderRequest() const noexcept { return bootloaderRequest.get(); }
    juce::String saveJson (juce::DynamicObject&, const juce::ValueTree&) override { return {}; }

    /** The eight sequences: what the sequencer page shows, the syncs read and write and projects
        keep. It exists as long as the implementation. */
    SequencerState& getSequencerState() noexcept { return sequencerState; }
    /** The user's sequence edits: each changes the state and sends its messages to the device
        (see SequenceEditor). */
    SequenceEditor& getSequenceEditor();

    /** Writes one sequence to the device (after an import): the clear, its information, then its
        steps, with no device check before them ("Updating sequence"). Starts the work and returns;
        the device is busy until it ends with DEVICE_READY and the sent flag. Only while the device
        is DEVICE_READY (a running sync is not cut off); returns whether the write started. */
    bool updateSequence (int seq);
    /** Reads one sequence from the device ("Syncing..."): its information, then its steps; its
        notes are replaced only once the device answered. Only while the device is DEVICE_READY:
        another sync that runs is never disturbed. Returns whether the read started. */
    bool syncSequence (int seq);

    /** The sequence file of the page's Import: the file's sequence replaces sequence seq, which
        is then written to the device (when it is ready). A refused file (unreadable, empty,
        damaged, foreign) changes nothing and sends nothing. */
    juce::Result importSequence (int seq, const juce::File& file);
    /** The page's Export: sequence seq into the file, replacing it whole. */
    juce::Result exportSequence (int seq, const juce::File& file) const;

    /** Settings first, then the eight sequences (children "Seq1" ... "Seq8"). */
    void saveState (juce::ValueTree& tree, bool defaults) override;
    /** The settings, then the sequences by their children's names; a missing child leaves its
        sequence empty. False for a tree with neither settings nor sequences of the family. */
    bool loadState (const juce::ValueTree& tree) override;
    /** The settings' defaults and every sequence empty at length 0; nothing is sent. */
    void resetToDefaults() override;
    /** Scope 1 empties the notes of all eight sequences. */
    void initialise (int scope) override;
    /** Section 0: the settings; section s + 1: the length (6B), swing (6C) and gate (6D) of
        sequence s as the device takes them. */
    juce::var getParameterValue (int section, int id) override;
    /** A step reply's bytes after the command (0x71, from the device) go into the state. */
    void handlePageData (int command, const juce::uint8* data, int size, bool fromDevice) override;

    /** The settings values with their knob and preset tables; null before the family has a table. */
    SequencerSettingsModel* getSequencerModel();

    /** The key under which a knob or preset request of the read sync awaits its answer. */
    static int knobReplyKey (int command, int bank, int slot) noexcept { return 0x10000 | (command << 8) | (bank << 4) | slot; }
    static int presetReplyKey (int row, int channel) noexcept       { return 0x20000 | (row << 8) | channel; }

    /** The tempo of a tempo block (its bytes after the command), or -1 when it holds none. */
    static int tempoOfBlock (const juce::uint8* bytes, int size);

protected:
    /** The family's sequence message builders. */
    virtual SequenceBuilders sequenceBuilders() const = 0;
    /** The family's sequencer page. */
    virtual std::unique_ptr<SeqPage> createSequencerPage() = 0;
    /** Whether a gate change gives the sequence's notes the gate's length (Merrow). */
    virtual bool gateResizesNotes() const { return false; }
    /** Whether the settings sync reads the sequences as well (Halvo); every family writes them. */
    virtual bool syncReadsSequences() const { return true; }
    /** Where the chosen firmware path waits for the bootloader-mode device. */
    virtual juce::String& firmwarePathHolder() const = 0;
    /** The bootloader-mode request: sent once (Halvo) or repeated until stopped (Merrow). */
    virtual bool repeatsBootloaderRequest() const { return false; }

    /** Polls a request waits before it is sent again in a settings sync. */
    virtual int resendAfterPolls() const { return 5; }

    std::unique_ptr<TaskStepper> makeSyncStepper (VersionedSyncLists lists, bool readDirection) override;

    void addSyncItems (VersionedSyncLists& lists, bool readDirection) override;

private:
    void moveStatus (int from, int to);
    bool handleSequenceReply (int command, const juce::uint8* d, int n);
    bool canStartSequenceTask (int seq) const;
    std::unique_ptr<SequenceSyncStepper> makeSequenceStepper (SequenceSyncStepper::Plan plan);

    SequencerState sequencerState;
    std::unique_ptr<SequenceEditor> sequenceEditor;
    SequenceReplies sequenceReplies;
    std::unique_ptr<VersionedTask> bootloaderRequest;
    std::unique_ptr<SeqPage> sequencerPage;   // shows the state through the editor: goes first
};

} // namespace Lumenstation
