/*
 * Keeps the sequencer page and the SequencerState in step in both directions. Edits from the tab
 * bars go through the SequenceEditor inside a UserEdit scope, so the state's reports of them are
 * ignored, while changes from elsewhere arrive as listener calls and are drawn on that sequence's
 * grid. Import and export work on one sequence through a file chooser. Transfers with the device
 * run through two functions that setSequenceTransfers must supply first; until then a read or
 * write request does nothing.
 */
#include "SeqPage.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/versioned/sequencer/SequenceFile.h"
#include "devices/core/PageDialogs.h"

namespace Lumenstation
{

namespace
{
    constexpr int lengthProperty = 107, swingProperty = 108, gateProperty = 109;
}

// The tabs come first because showSequence draws into their grids. The page registers with the
// state only after it has drawn the sequences once, so no report can reach a page that has no
// grids yet.
SeqPage::SeqPage (const SeqUiFamily& f, AppEnvironment* s, Device* d, SequenceEditor& e)
    : family (f), sender (s), device (d), editor (e)
{
    tabbed = std::make_unique<SeqTabbedComponent> (*this);
    addAndMakeVisible (*tabbed);
    for (int i = 0; i < SequencerState::numSequences; ++i)
        showSequence (i);
    getState().addListener (this);
    setSize (1200, 1000);
}

SeqPage::~SeqPage()
{
    // Unregistering must come before the tabs go: a report after the reset would look for its grid
    // through a null tabbed pointer.
    getState().removeListener (this);
    tabbed.reset();
}

//==============================================================================
void SeqPage::lengthEdited (int seq, int steps)
{
    // The tab bar has already given the grid its new step count, so the report of this edit needs
    // no redraw.
    const UserEdit edit (*this);
    editor.setLength (seq, steps);
}

void SeqPage::swingEdited (int seq, int swingItemId)
{
    const UserEdit edit (*this);
    editor.setSwing (seq, swingItemId);
}

void SeqPage::gateEdited (int seq, int gateItemId)
{
    const UserEdit edit (*this);
    editor.setGate (seq, gateItemId);
}

//==============================================================================
void SeqPage::showSequence (int seq)
{
    auto* grid = getSeqGrid (seq);
    const auto* sequence = getState().get (seq);
    if (grid == nullptr || sequence == nullptr)
        return;

    // The bar comes first because showing the length also sets the grid's number of steps, before
    // the notes are placed on it.
    grid->getTabBar().showProperties (*sequence);
    grid->showNotes (*sequence);
}

// Draws just the new note, whereas a removal or change redraws the whole sequence. An index
// outside the note list is ignored.
void SeqPage::noteAdded (int seq, int index)
{
    const auto* sequence = getState().get (seq);
    if (userEdits > 0 || sequence == nullptr || ! juce::isPositiveAndBelow (index, (int) sequence->notes.size()))
        return;

    if (auto* grid = getSeqGrid (seq))
        grid->showNote (sequence->notes[(size_t) index], *sequence);
}

void SeqPage::noteRemoved (int seq, int, const SequenceNote&)
{
    if (userEdits == 0)
        showSequence (seq);
}

void SeqPage::noteChanged (int seq, int, const SequenceNote&)
{
    if (userEdits == 0)
        showSequence (seq);
}

void SeqPage::propertiesChanged (int seq)
{
    auto* grid = getSeqGrid (seq);
    const auto* sequence = getState().get (seq);
    if (userEdits == 0 && grid != nullptr && sequence != nullptr)
        grid->getTabBar().showProperties (*sequence);
}

// Not held back by userEdits, unlike the other four reports.
void SeqPage::sequenceReplaced (int seq)
{
    showSequence (seq);
}

//==============================================================================
void SeqPage::setSequenceTransfers (std::function<void (int)> readOne, std::function<void (int)> writeOne)
{
    readSequence = std::move (readOne);
    writeSequence = std::move (writeOne);
}

juce::String SeqPage::getFilePattern() const
{
    // An extension of ".abc" gives "*.abcseq"; without a device the pattern is "*seq".
    return "*" + (device != nullptr ? device->getProjectFileExtension() : juce::String()) + "seq";
}

void SeqPage::exportSequence (int seq)
{
    if (getState().get (seq) == nullptr)
        return;

    // No file once this page, and with it its implementation, went while the chooser was open,
    // nor once its device is no longer the current one.
    const auto chosen = PageDialogs (*this, sender, family.className ("DeviceSeq") + "::exportSequence")
                            .chooseFileToSave (juce::translate ("Choose a Sequence to export ..."),
                                               ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory()), getFilePattern());
    // The page may be destroyed by now, so an empty result has to return before any member is
    // used.
    if (! chosen.has_value())
        return;

    // A failed write leaves the old file whole, and the user hears of it.
    if (const auto result = SequenceFile::exportSequence (getState(), seq, *chosen); result.failed())
    {
        juce::Logger::writeToLog (family.className ("DeviceSeq") + "::exportSequence : " + result.getErrorMessage());
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, juce::translate ("Export"), result.getErrorMessage());
    }
}

void SeqPage::importSequence (int seq)
{
    if (getState().get (seq) == nullptr)
        return;

    // No file once this page, and with it its implementation, went while the chooser was open,
    // nor once its device is no longer the current one.
    const auto chosen = PageDialogs (*this, sender, family.className ("DeviceSeq") + "::importSequence")
                            .chooseFileToOpen (juce::translate ("Choose a Sequence to import ..."),
                                               ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory()), getFilePattern());
    if (! chosen.has_value())
        return;

    // A file that is no sequence of this family changes nothing, sends nothing and is logged.
    if (const auto result = SequenceFile::importSequence (getState(), seq, *chosen); result.failed())
    {
        juce::Logger::writeToLog (family.className ("DeviceSeq") + "::importSequence : " + result.getErrorMessage());
        return;
    }

    // The state already holds the imported sequence here; without a write function it just stays
    // on this side.
    if (writeSequence)
        writeSequence (seq);
}

// Calling an empty std::function would throw, hence the first test. The second turns away an index
// for which the state has no sequence.
void SeqPage::syncSequence (int seq)
{
    if (readSequence && getState().get (seq) != nullptr)
        readSequence (seq);
}

void SeqPage::tabSelected (int tabIndex)
{
    if (family.merrow)
        syncSequence (tabIndex);
}

// juce also calls this when the page is taken out of its parent, which the parent test skips.
// Other changes further up the hierarchy do get through, so on the Merrow they read the current
// tab again.
void SeqPage::parentHierarchyChanged()
{
    if (family.merrow && getParentComponent() != nullptr)
        syncSequence (tabbed->getTabs().getCurrentTabIndex());
}

//==============================================================================
void SeqPage::setSeqControlValue (int seq, int propertyId, const juce::var& value)
{
    auto* grid = getSeqGrid (seq);
    if (grid == nullptr)
        return;

    auto& bar = grid->getTabBar();
    // A length needs no check here because the slider limits it: 100 is shown as 64. The swing
    // text is looked up for a gate value too, but the property id decides which box is set, and
    // item id 0 means the text names no item.
    if (propertyId == lengthProperty)
        bar.showLength ((int) value);
    else if (const int swing = SequencerState::swingItemForText (value.toString()); propertyId == swingProperty && swing != 0)
        bar.showSwing (swing);
    else if (const int gate = SequencerState::gateItemForText (value.toString()); propertyId == gateProperty && gate != 0)
        bar.showGate (gate);
}

void SeqPage::showSeqStep (int seq, int page)
{
    tabbed->showPage (seq, page);
}

//==============================================================================
void SeqPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void SeqPage::resized()
{
    tabbed->setBounds (getLocalBounds());
}

} // namespace Lumenstation
