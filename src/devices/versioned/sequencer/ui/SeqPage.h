#pragma once

#include "SeqTabbedComponent.h"
#include <functional>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** The sequencer page of the Halvo and the Merrow (page index 1): the device's eight sequences,
    one per tab, each a tab bar over a piano-roll grid.

    The sequences live in the implementation's SequencerState. Every edit the user makes goes
    through the implementation's SequenceEditor, which stores it and sends it at once; whatever
    else changes the state (a read from the device, a project, an import, a reset) is shown again
    here without anything being sent. */
class SeqPage : public juce::Component,
                private SequencerState::Listener
{
public:
    /** The page shows the editor's state; both outlive the page. */
    SeqPage (const SeqUiFamily& family, AppEnvironment* sender, Device* device, SequenceEditor& editor);
    ~SeqPage() override;

    const SeqUiFamily& getFamily() const noexcept     { return family; }
    SequenceEditor& getEditor() noexcept              { return editor; }
    SequencerState& getState() noexcept               { return editor.getState(); }
    SeqTabbedComponent& getTabbed() noexcept          { return *tabbed; }
    /** The grid of a tab; null for an index outside 0 to 7. */
    SeqGrid* getSeqGrid (int tabIndex) const          { return tabbed->getSeqGrid (tabIndex); }

    /** Held while the page's own controls edit the state: the state's reports of those edits are
        not shown again (the grid has already made them). */
    struct UserEdit
    {
        explicit UserEdit (SeqPage& p) : page (p) { ++page.userEdits; }
        ~UserEdit() { --page.userEdits; }
        SeqPage& page;
    };

    //==============================================================================
    // The tab bar's controls: stored and sent through the editor.
    void lengthEdited (int seq, int steps);
    void swingEdited (int seq, int swingItemId);
    void gateEdited (int seq, int gateItemId);

    /** Exports one sequence to a file the user picks ("*" + extension + "seq"). */
    void exportSequence (int seq);
    /** Imports a file the user picks into one sequence and writes that sequence to the device. */
    void importSequence (int seq);
    /** Merrow: reads one sequence from the device (see setSequenceTransfers). */
    void syncSequence (int seq);
    /** A tab was selected (Merrow: read it while the device is ready). */
    void tabSelected (int tabIndex);

    /** How the implementation reads one sequence from the device and writes one to it; each
        starts only while the device is ready, so a running sync is never disturbed. */
    void setSequenceTransfers (std::function<void (int)> readOne, std::function<void (int)> writeOne);

    /** A saved property (107 length, 108 swing, 109 gate; the swing and gate as their item texts)
        shown on a tab's control without sending anything; a text that names no item leaves a
        combo box as it was. */
    void setSeqControlValue (int seq, int propertyId, const juce::var& value);
    /** Scrolls a tab's grid by whole pages of its width. */
    void showSeqStep (int seq, int page);
    /** Shows a sequence again as the state holds it. */
    void showSequence (int seq);

    /** "*" followed by the project file extension and "seq". */
    juce::String getFilePattern() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

private:
    void noteAdded (int seq, int index) override;
    void noteRemoved (int seq, int index, const SequenceNote& removed) override;
    void noteChanged (int seq, int index, const SequenceNote& before) override;
    void propertiesChanged (int seq) override;
    void sequenceReplaced (int seq) override;

    const SeqUiFamily& family;
    AppEnvironment* sender;
    Device* device;
    SequenceEditor& editor;
    int userEdits = 0;
    std::function<void (int)> readSequence, writeSequence;
    std::unique_ptr<SeqTabbedComponent> tabbed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqPage)
};

} // namespace Lumenstation
