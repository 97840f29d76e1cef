#pragma once

#include "VersionedStandardImp.h"
#include "devices/versioned/sequencer/SequencerState.h"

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
    ~VersionedSequencerImp() override;

    /** "Device Settings", "Sequencer", any other index "NoName". */
    juce::String getPageName (int index) override;
    /** Index 1 is the sequencer page, made on its first request and kept. */
    juce::Component* getPage (int index) override;
    void processIncomingMidi (const juce::MidiMessage& message) override;

    void requestBootloaderMode() override {}
    void stopBootloaderRequest() override {}
    void startFirmwareUpdate (const juce::String&) override {}
    void stopFirmwareUpdate() override {}
    juce::String saveJson (juce::DynamicObject&, const juce::ValueTree&) override { return {}; }

    /** The eight sequences: what the sequencer page shows, the syncs read and write and projects
        keep. It exists as long as the implementation. */
    SequencerState& getSequencerState() noexcept { return sequencerState; }
    /** The user's sequence edits: each changes the state and sends its messages to the device
        (see SequenceEditor). */
    SequenceEditor& getSequenceEditor();

    /** The settings values with their knob and preset tables; null before the family has a table. */
    SequencerSettingsModel* getSequencerModel();

    /** The key under which the read sync notes a knob or preset reply. */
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

    void addSyncItems (VersionedSyncLists& lists, bool readDirection) override;

private:
    void moveStatus (int from, int to);

    SequencerState sequencerState;
    std::unique_ptr<SequenceEditor> sequenceEditor;
    std::unique_ptr<SeqPage> sequencerPage;   // shows the state through the editor: goes first
};

} // namespace Lumenstation
