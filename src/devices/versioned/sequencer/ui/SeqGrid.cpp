/*
 * Links one piano roll to the sequencer state in both directions. User edits arrive as piano grid
 * callbacks, are turned from rows and float starts into notes and steps, and go to the page's
 * SequenceEditor inside a SeqPage::UserEdit scope; the bool returned tells the piano grid whether
 * the edit stands. The other way, showNotes and showNote draw what the state holds without calling
 * the editor. Ties are the one edit that touches two notes, so they change the grid notes first
 * and send both states afterwards.
 */
#include "SeqGrid.h"
#include "SeqPage.h"

namespace Lumenstation
{

using finchwork::widgets::PianoGridNote;

namespace
{
    int stepOf (float start) noexcept { return (int) start; }
    // Row 67 is note 60; the same subtraction turns a note back into its row.
    int noteOf (int row) noexcept     { return 127 - row; }
    constexpr float newNoteLength = 0.9f;
}

SeqGrid::SeqGrid (SeqPage& p, int s) : page (p), seqIndex (s)
{
    auto& grid = pianoRoll.getGrid();
    // Needs the piano roll's grid, and as the later member it is destroyed before the piano roll.
    tabBar = std::make_unique<SeqTabBarComponent> (page, grid, seqIndex);
    addAndMakeVisible (*tabBar);
    addAndMakeVisible (pianoRoll);

    grid.setUpStepSequencer (maxNotesPerSequence, 80, 18, newNoteLength);
    grid.setListener (this);

    addKeyListener (this);
    setSize (600, 400);
}

SeqGrid::~SeqGrid()
{
    removeKeyListener (this);
    // Removals still being paced out reach the device before this listener goes.
    pianoRoll.getGrid().setListener (nullptr);
}

//==============================================================================
void SeqGrid::showNotes (const Sequence& sequence)
{
    auto& grid = pianoRoll.getGrid();
    // showNote only adds, so without this the previous notes would stay on the grid.
    grid.clear (false);
    for (const auto& n : sequence.notes)
        showNote (n, sequence);
    grid.repaint();
}

bool SeqGrid::showNote (const SequenceNote& n, const Sequence& sequence)
{
    // A note whose length was never set would be invisible and could not be clicked.
    const float length = n.length > 0.0f ? n.length : SequencerState::noteLengthForGate (sequence.gate);
    // With gate 80, a note of length 0 is drawn 0.8 steps long; the sequence itself keeps the 0.
    return pianoRoll.getGrid().addNote (n.row(), n.start, n.ratchet, length, n.level, n.state);
}

void SeqGrid::showPage (int pageIndex)
{
    pianoRoll.getGrid().scrollToPage (pageIndex);
}

void SeqGrid::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff605e5f));
}

void SeqGrid::resized()
{
    auto area = getLocalBounds();
    // At a height of 60 or less the tab bar takes everything and the piano roll gets no room.
    tabBar->setBounds (area.removeFromTop (juce::jmin (60, area.getHeight())));
    pianoRoll.setBounds (area.reduced (5));
}

//==============================================================================
int SeqGrid::indexOf (int row, float start) const
{
    // Looked up afresh for each edit, because removing a note moves down the indices after it.
    return page.getState().findNote (seqIndex, noteOf (row), stepOf (start));
}

bool SeqGrid::canAddNote (PianoGridNote* note)
{
    const auto& grid = pianoRoll.getGrid();
    // Counts what the grid already shows, so an eighth note on a step passes and a ninth is
    // refused.
    return note != nullptr
        && grid.countItemsStartingAt (note->getStart()) < maxNotesPerStep
        && grid.getNumItems() < maxNotesPerSequence;
}

bool SeqGrid::noteAdded (int row, float start, float length, float level, float stepValue, int state)
{
    SequenceNote n;
    n.note = noteOf (row);
    // Stored on the whole step: a start of 5.7 becomes 5.0.
    n.start = (float) stepOf (start);
    n.length = length;
    n.level = level;
    n.state = state;
    n.ratchet = (int) stepValue;

    const SeqPage::UserEdit edit (page);
    return page.getEditor().addNote (seqIndex, n);
}

bool SeqGrid::noteRemoved (int row, float start, float, int)
{
    const SeqPage::UserEdit edit (page);
    if (const int index = indexOf (row, start); index >= 0)
        page.getEditor().removeNote (seqIndex, index);
    // True even when the state holds no such note, so a note that exists only on the grid can
    // still go.
    return true;
}

bool SeqGrid::noteMoved (int oldRow, float oldStart, int newRow, float newStart, float, float, int, int)
{
    // The target must be a step of the sequence (the editor refuses one that is full).
    const auto& grid = pianoRoll.getGrid();
    // The state still has the note at its old place, so the old row and start must be used.
    const int index = indexOf (oldRow, oldStart);
    if (index < 0 || stepOf (newStart) >= grid.getNumSteps() * grid.getStepResolution())
        return false;

    const SeqPage::UserEdit edit (page);
    return page.getEditor().moveNote (seqIndex, index, noteOf (newRow), (float) stepOf (newStart));
}

//==============================================================================
bool SeqGrid::sendState (const PianoGridNote& note, int state)
{
    const int index = indexOf (note.getRow(), note.getStart());
    const SeqPage::UserEdit edit (page);
    // The index is tested first, so the editor is not called for a note the state lacks.
    return index >= 0 && page.getEditor().setNoteState (seqIndex, index, state);
}

PianoGridNote* SeqGrid::addTieEnd (PianoGridNote& note)
{
    auto& grid = pianoRoll.getGrid();
    auto added = std::make_unique<PianoGridNote> (&grid);
    added->setNote (note.getRow(), note.getStart() + 1.0f, note.getLength(), 1.0f);
    // The bounds are worked out from the note's position, so setNote has to come first.
    added->setBounds (grid.getNoteBounds (*added));
    added->setState (6);

    // The grid owns the note once it takes it; a refused note stays ours and goes.
    if (! grid.addNoteItem (added.get()))
        return nullptr;
    return added.release();
}

bool SeqGrid::tie (PianoGridNote& note, int action, int value)
{
    auto& grid = pianoRoll.getGrid();
    const float next = note.getStart() + 1.0f;
    // With 16 steps at a resolution of 1, a note at 15 has its next step at 16 and is refused.
    if (! (next < (float) (grid.getStepResolution() * grid.getNumSteps())))
        return false;   // no next step inside the sequence

    // A non-zero value just sends the note's present state and leaves its neighbour alone.
    if (action == 6 && value != 0)
        return sendState (note, note.getState());

    // A note already on that row at the next step is taken into the tie: a second note at one
    // row and step would be one the device refuses.
    auto* there = grid.findNote (next, note.getRow(), 3);
    for (int s : { 2, 4, 5, 6 })
        if (there == nullptr)
            there = grid.findNote (next, note.getRow(), s);

    const int previousState = note.getState();
    // Extending a chain by action 6 turns its old end into a middle: 4, 6 becomes 4, 5, 6.
    note.setState (action == 4 ? 4 : (previousState == 6 ? 5 : previousState));

    if (there != nullptr)
    {
        // A plain or legato note becomes the tie's end; a tie start becomes a middle, as it still
        // ties onward. States 5 and 6 already fit.
        if (there->getState() == 2 || there->getState() == 3)
            there->setState (6);
        else if (there->getState() == 4)
            there->setState (5);
    }
    else if ((there = addTieEnd (note)) == nullptr)
    {
        // The state was changed before the tie end was tried, so a refusal has to put it back.
        note.setState (previousState);
        return false;
    }

    note.repaint();
    there->repaint();
    repaint();
    // Sent once both notes have their final states; a refused tie end has returned before this.
    sendState (note, note.getState());
    sendState (*there, there->getState());
    return true;
}

bool SeqGrid::noteAction (int action, int value, PianoGridNote* note)
{
    if (note == nullptr)
        return false;
    auto& grid = pianoRoll.getGrid();

    switch (action)
    {
        case 2:
        case 3:
            // For these two actions the action number is also the new state. The editor decides
            // first, so a refusal leaves the grid note as it was.
            if (! sendState (*note, action))
                return false;
            note->setState (action);
            note->setSelected (false);
            note->repaint();
            repaint();
            return true;

        case 4:
        case 6:
            return tie (*note, action, value);

        case 7:
        {
            const SeqPage::UserEdit edit (page);
            if (! page.getEditor().setStepRatchet (seqIndex, stepOf (note->getStart()), note->getStepValue()))
                return false;
            // A ratchet belongs to the step, so the value goes to the grid by start and not to
            // this note alone.
            grid.setStepValueAt (note->getStart(), note->getStepValue());
            grid.repaint();
            return true;
        }

        case 8:
        {
            const int index = indexOf (note->getRow(), note->getStart());
            const SeqPage::UserEdit edit (page);
            // The note already carries its new level, which is read from it here; value is not
            // used.
            return index >= 0 && page.getEditor().setNoteLevel (seqIndex, index, note->getLevel());
        }

        default:
            return false;
    }
}

bool SeqGrid::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Only Delete belongs to the grid; every other key goes on to the program's commands.
    if (key.getKeyCode() != juce::KeyPress::deleteKey)
        return false;

    // Delete is consumed whatever the origin, but notes are deleted only when the key came through
    // this component.
    if (origin == this)
        pianoRoll.getGrid().deleteSelectedItems();
    return true;
}

} // namespace Lumenstation
