/*
 * Turns edits on eight step sequences into stored data and device messages, and draws the stored
 * data back. A mouse gesture or control change enters through a listener callback, which updates
 * the shared KelpinSequences and passes a built message to the page's send. The other way,
 * showSequence clears one grid and refills it from the sequences, with the strip's controls set
 * without notification. The page's tabs own the grids and each grid owns its strip, so all of them
 * reach the data through the page. The grid widget keeps its own notes beside the stored ones, so
 * a callback that changes a note has to keep both alike.
 */
#include "KelpinDeviceSeqV010100.h"
#include "KelpinBuilders.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/PageDialogs.h"

namespace Lumenstation
{

using finchwork::widgets::PianoGridNote;

namespace
{
    // Property numbers that setProperty takes; they match the numbers getParameterValue uses for
    // sections 1 to 8.
    constexpr int lengthNumber = 107, swingNumber = 108, gateNumber = 109;
    // The texts are also the data: comboBoxChanged drops the last character and reads the rest as
    // the percentage, and show looks a gate up by its text. An item must stay a whole number
    // followed by one character.
    const juce::StringArray gateItems { "10%", "25%", "50%", "75%", "90%" };

    // The cast drops the fraction, so a note drawn at 3.9 belongs to step 3.
    int stepOf (float start) noexcept     { return (int) start; }
    // Rows count down from the highest note: row 0 is note 127 and row 67 is note 60.
    int noteOf (int row) noexcept         { return (127 - row) & 0xff; }
    // Scales a level of 0 to 1 to a velocity and cuts the fraction: 1.0 gives 127 and 0.5 gives
    // 63.
    int velocityOf (float level) noexcept { return ((int) (level * 127.0f)) & 0xff; }
}

//==============================================================================
KelpinSeqTabBarComponentV010100::KelpinSeqTabBarComponentV010100 (KelpinDeviceSeqV010100& p, finchwork::widgets::PianoGrid& g, int s)
    : page (p), grid (g), seq (s)
{
    juce::Logger::writeToLog ("[" + page.className ("KelpinSeqTabBarComponent") + "] create " + juce::String (seq));

    const bool first = page.isFirstGeneration();
    auto setUpLabel = [this, first] (juce::Label& label, const juce::String& text)
    {
        label.setName ("new label");
        label.setText (juce::translate (text), juce::dontSendNotification);
        label.setFont (juce::Font ("Myriad Pro", first ? 16.0f : 12.0f, juce::Font::plain).withTypefaceStyle ("Light"));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setEditable (false, false, false);
        label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        addAndMakeVisible (label);
    };
    auto setUpSlider = [this] (juce::Slider& slider, const juce::String& name, double minimum, double maximum)
    {
        slider.setName (name);
        // The interval of 1.0 keeps the values whole, so the cast to int in sliderValueChanged
        // loses nothing.
        slider.setRange (minimum, maximum, 1.0);
        slider.setSliderStyle (juce::Slider::Rotary);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 24);
        slider.addListener (this);
        addAndMakeVisible (slider);
    };

    setUpLabel (lengthLabel, first ? "SEQ Length\n" : "Length\n");
    setUpSlider (lengthSlider, "seqLengthSlider", 0.0, 64.0);
    setUpLabel (swingLabel, first ? "SEQ swing(%)" : "Swing(%)");
    setUpSlider (swingSlider, "seqSwingSlider", 50.0, 75.0);
    setUpLabel (gateLabel, first ? "SEQ Gate Length" : "Gate");

    gateComboBox.setName ("seqGateComboBox");
    gateComboBox.setEditableText (false);
    gateComboBox.setJustificationType (juce::Justification::centredLeft);
    gateComboBox.setTextWhenNothingSelected ({});
    gateComboBox.setTextWhenNoChoicesAvailable ("(no choices)");
    // Item ids start at 1 because a combo box uses id 0 for "nothing selected"; comboBoxChanged
    // subtracts the 1 again.
    gateComboBox.addItemList (gateItems, 1);
    gateComboBox.addSeparator();
    gateComboBox.addListener (this);
    addAndMakeVisible (gateComboBox);

    for (auto [button, name, text] : { std::make_tuple (&importButton, "seqImport", "Import"),
                                       std::make_tuple (&exportButton, "seqExport", "Export") })
    {
        button->setName (name);
        button->setButtonText (juce::translate (text));
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    // The listeners are already attached, so the starting values are set without notification;
    // otherwise building the page would store and send them.
    lengthSlider.setValue (first ? 0.0 : 1.0, juce::dontSendNotification);
    setSize (600, 400);
    // Index 4 is "90%", which agrees with the default note length of 0.9 that the grid gets.
    gateComboBox.setSelectedItemIndex (4, juce::dontSendNotification);
    juce::Logger::writeToLog ("[" + page.className ("KelpinSeqTabBarComponent") + "] done " + juce::String (seq));
}

KelpinSeqTabBarComponentV010100::~KelpinSeqTabBarComponentV010100() = default;

void KelpinSeqTabBarComponentV010100::show (const KelpinSequences::Sequence& sequence)
{
    lengthSlider.setValue (sequence.length, juce::dontSendNotification);
    // The silent setValue above does not reach sliderValueChanged, so the grid has to be given its
    // number of steps here.
    grid.setNumSteps (sequence.length);
    swingSlider.setValue (sequence.swing, juce::dontSendNotification);
    // A gate of 50 becomes "50%" and finds item 2. A gate that is not in the list, such as 60,
    // gives -1 and leaves the box as it was.
    const int item = gateItems.indexOf (juce::String (sequence.gate) + "%");
    if (item >= 0)
        gateComboBox.setSelectedItemIndex (item, juce::dontSendNotification);
}

void KelpinSeqTabBarComponentV010100::resized()
{
    if (page.isFirstGeneration())
    {
        lengthLabel.setBounds (40, 16, 100, 30);
        lengthSlider.setBounds (112, 4, 110, 64);
        swingLabel.setBounds (280, 16, 120, 30);
        swingSlider.setBounds (360, 4, 110, 64);
        gateLabel.setBounds (492, 10, 108, 40);
        gateComboBox.setBounds (608, 24, 110, 24);
        importButton.setBounds (730, 24, 80, 24);
        exportButton.setBounds (820, 24, 80, 24);
        return;
    }

    lengthLabel.setBounds (64, 0, 100, 30);
    swingLabel.setBounds (184, 0, 120, 30);
    gateLabel.setBounds (254, 0, 108, 30);
    lengthSlider.setBounds (0, 4, 110, 64);
    swingSlider.setBounds (120, 4, 110, 64);
    gateComboBox.setBounds (250, 24, 60, 24);
    importButton.setBounds (330, 24, 60, 24);
    exportButton.setBounds (400, 24, 60, 24);
}

void KelpinSeqTabBarComponentV010100::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff605e5f));
    if (page.isFirstGeneration())
        return;   // no help text on the 1.0.0 page
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Myriad Pro", 14.0f, juce::Font::plain).withTypefaceStyle ("Light"));

    static const struct { int x, y; const char* text; } help[] {
        { 500, 12, "SELECT/DRAG: Shift + Left Click" },
        { 500, 26, "INSERT: Ctrl/Command + Left Click" },
        { 500, 40, "DELETE: Right Click" },
        { 700, 26, "LEGATO: Shift + Right Click" },
        { 700, 40, "TIE: Ctrl/Command + Right Click" },
        { 900, 26, "VELOCITY: Alt/Option + Left Click" },
        { 900, 40, "RATCHET: Alt/Option + Right Click" },
    };
    for (const auto& line : help)
        g.drawText (line.text, line.x, line.y, 200, 14, juce::Justification::centredLeft, true);
}

void KelpinSeqTabBarComponentV010100::sliderValueChanged (juce::Slider* slider)
{
    juce::Logger::writeToLog (page.className ("KelpinSeqTabBarComponent") + " sliderValueChanged idx = " + slider->getName());
    auto& sequences = page.getSequences();
    const int value = (int) slider->getValue();

    if (slider == &lengthSlider)
    {
        // The length is also the grid's width in steps, so this branch updates three places: the
        // grid, the stored sequence and the device. Swing has no effect on the drawing and needs
        // only the last two.
        grid.setNumSteps (value);
        sequences.setProperty (seq, lengthNumber, value);
        page.send (KelpinBuilders::buildSequencerLength (value, seq, false));
    }
    else if (slider == &swingSlider)
    {
        sequences.setProperty (seq, swingNumber, value);
        page.send (KelpinBuilders::buildSequencerSwing (value, seq, false));
    }
}

void KelpinSeqTabBarComponentV010100::comboBoxChanged (juce::ComboBox* combo)
{
    juce::Logger::writeToLog (page.className ("KelpinSeqTabBarComponent") + " comboBoxThatHasChanged idx = " + combo->getName());
    if (combo != &gateComboBox)
        return;

    // With "75%" selected the id is 4, the index 3 and the value 75. With nothing selected the
    // index is -1, the text is empty and the value becomes 0.
    const auto text = gateComboBox.getItemText (gateComboBox.getSelectedId() - 1);
    const int value = text.dropLastCharacters (1).getIntValue();
    if (! page.getSequences().setProperty (seq, gateNumber, value))
        return;   // nothing a gate can be
    if (page.isFirstGeneration())
    {
        // New notes and every Standard and TieEnd note take the gate as their length.
        const float length = (float) value / 100.0f;
        // A gate of 75 gives a length of 0.75 of a step.
        grid.setDefaultNoteLength (length);
        // The mask has one bit for each note state to change, here states 3 and 6. The loop below
        // picks the same states in the stored notes, so the grid and the sequences keep equal
        // lengths.
        grid.setLengthOfNotes (length, (1u << 3) | (1u << 6));
        for (auto& n : page.getSequences()[seq].notes)
            if (n.state == 3 || n.state == 6)
                n.length = length;
    }
    page.send (KelpinBuilders::buildSequencerGate (value, seq, false));
}

void KelpinSeqTabBarComponentV010100::buttonClicked (juce::Button* button)
{
    // The strip listens to two buttons only, so whatever is not the export button is the import
    // button.
    const bool exporting = button == &exportButton;
    PageDialogs dialogs (*this, page.getSender(), page.className ("KelpinSeqTabBarComponent") + "::buttonClicked");
    const auto start = ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory());
    const auto pattern = page.getFilePattern();

    // The chooser runs the message loop: a device answer with another firmware version may
    // meanwhile replace the implementation, which deletes its pages and this strip with them,
    // and the device may be lost and another one become current. The implementation owns the
    // page and the page owns the strip, so a file comes only while the strip is still there and
    // its device is the current one.
    const auto chosen = exporting ? dialogs.chooseFileToSave (juce::translate ("Choose a Sequence to export ..."), start, pattern)
                                  : dialogs.chooseFileToOpen (juce::translate ("Choose a Sequence to import ..."), start, pattern);
    // When no file comes back, this strip and its page may already be deleted. This test must
    // therefore stay directly after the chooser and read only locals; page and seq may be used
    // only below it.
    if (! chosen)
        return;

    // Both calls return an empty text on success, so one check serves both directions.
    const auto error = exporting ? page.exportSequence (seq, *chosen) : page.importSequence (seq, *chosen);
    if (error.isNotEmpty())
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Sequence file", error);
}

//==============================================================================
KelpinSeqGridV010100::KelpinSeqGridV010100 (KelpinDeviceSeqV010100& p, int s) : page (p), seq (s)
{
    // The strip is made before setSize below, because resized uses tabBar. It keeps a reference to
    // the grid inside pianoRoll, which is declared before tabBar in the class and so is destroyed
    // after it.
    tabBar = std::make_unique<KelpinSeqTabBarComponentV010100> (page, pianoRoll.getGrid(), seq);
    addAndMakeVisible (*tabBar);
    addAndMakeVisible (pianoRoll);

    auto& grid = pianoRoll.getGrid();
    grid.setNoteLimit (page.getMaxNotesPerSequence());
    grid.setStepResolution (1);
    grid.setSnapDivisions (1);
    grid.setNumSteps (1);
    grid.setStepWidth (page.isFirstGeneration() ? 40 : 80);
    grid.setListener (this);
    // Goes with noteLengthChanged, which refuses every change: a note's length is not edited by
    // hand.
    grid.setLengthEditable (false);
    grid.setIndicatorVisible (false);
    grid.setHeaderVisible (false);
    // One row for each of the 128 MIDI notes, as noteOf expects.
    grid.setNumRows (128);
    grid.setFirstRow (0);
    grid.setRowHeight (page.isFirstGeneration() ? 12 : 18);
    grid.setDefaultNoteLength (0.9f);

    // The component listens to its own keys, so that they arrive in the keyPressed overload that
    // has an origin.
    addKeyListener (this);
    setSize (600, 400);
}

// The piano roll is a member and outlives this body, so its grid must let go of the listener here
// or it could call into an object that is partly destroyed.
KelpinSeqGridV010100::~KelpinSeqGridV010100()
{
    removeKeyListener (this);
    pianoRoll.getGrid().setListener (nullptr);
}

void KelpinSeqGridV010100::show()
{
    auto& grid = pianoRoll.getGrid();
    const auto& sequence = page.getSequences()[seq];
    grid.clear (false);
    // Sets the grid's number of steps as well as the controls, so it runs before the notes are put
    // in.
    tabBar->show (sequence);
    for (const auto& n : sequence.notes)
        grid.addNote (n.row, n.start, n.stepValue, n.length, n.level, n.state);
    grid.repaint();
}

void KelpinSeqGridV010100::scrollToStep (int step)
{
    auto& grid = pianoRoll.getGrid();
    auto& view = pianoRoll.getViewport();
    // Step 20 of a 16-step sequence becomes 15. The inner jmax keeps the upper limit at 0 when the
    // grid has no steps.
    const int shown = juce::jlimit (0, juce::jmax (0, grid.getNumSteps() - 1), step);
    // The probe is a local that is never added to the grid; it only lets getNoteBounds work out
    // the pixels, so step widths need not be known here.
    PianoGridNote probe (&grid);   // where a note on that step would be drawn
    probe.setNote (0, (float) shown, 1.0f, 1.0f);
    // The least move that shows the whole step: a step to the right ends at the view's right
    // edge, so the steps before it stay in view.
    const auto cell = grid.getNoteBounds (probe);
    // Example: with a view 400 wide at x = 0 and a cell from 560 to 640, the right edge lies
    // outside and the view moves to 640 - 400 = 240. A cell already fully in view moves nothing,
    // and the vertical position is kept in both cases.
    const auto visible = view.getViewArea();
    if (visible.isEmpty())
        return;   // not laid out yet: the grid opens at its start
    if (cell.getX() < visible.getX())
        view.setViewPosition (cell.getX(), visible.getY());
    else if (cell.getRight() > visible.getRight())
        view.setViewPosition (cell.getRight() - visible.getWidth(), visible.getY());
}

void KelpinSeqGridV010100::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff605e5f));
}

void KelpinSeqGridV010100::resized()
{
    auto area = getLocalBounds();
    tabBar->setBounds (area.removeFromTop (juce::jmin (60, area.getHeight())));
    pianoRoll.setBounds (area.reduced (5));
}

// Finds the stored twin of a grid note by row and whole step, so a fractional start still matches.
// The result points into the sequence's own list: use it at once and do not keep it. It is null
// when the sequence has no such note, which callers must test.
KelpinSequences::Note* KelpinSeqGridV010100::modelNote (int row, float start)
{
    for (auto& n : page.getSequences()[seq].notes)
        if (n.row == row && stepOf (n.start) == stepOf (start))
            return &n;
    return nullptr;
}

// The add message goes first, since the others describe the note that it creates. Take care with
// the builders' arguments: each takes sequence, step and note in its own order, and as all are
// integers the compiler does not notice a swap.
void KelpinSeqGridV010100::sendNote (int row, int step, int state, float level, int stepValue)
{
    page.send (KelpinBuilders::buildSeqNoteAdd (noteOf (row), step, seq, false));
    page.send (KelpinBuilders::buildSeqNoteAttribute (seq, step, noteOf (row), state & 0xff, false));
    page.send (KelpinBuilders::buildSeqNoteVelocity (noteOf (row), step, velocityOf (level), seq, false));
    if (! page.isFirstGeneration())
        page.send (KelpinBuilders::buildSeqStepRatchet (seq, step, stepValue & 0xff, false));
}

void KelpinSeqGridV010100::sendAttribute (const PianoGridNote& note)
{
    page.send (KelpinBuilders::buildSeqNoteAttribute (seq, stepOf (note.getStart()), noteOf (note.getRow()),
                                                      note.getState() & 0xff, false));
}

// Counts what the grid holds rather than the stored notes. Both limits must leave room for one
// more, so a step with eight notes or a full sequence refuses.
bool KelpinSeqGridV010100::canAddNote (PianoGridNote* note)
{
    const auto& grid = pianoRoll.getGrid();
    return note != nullptr
        && grid.countItemsStartingAt (note->getStart()) < KelpinSequences::maxNotesPerStep
        && grid.getNumItems() < page.getMaxNotesPerSequence();
}

bool KelpinSeqGridV010100::noteAdded (int row, float start, float length, float level, float stepValue, int state)
{
    KelpinSequences::Note n;
    n.row = row;
    // Notes are stored on whole steps: a start of 4.6 is kept as 4.0, the same step that sendNote
    // reports.
    n.start = (float) stepOf (start);
    n.length = length;
    n.level = level;
    n.state = state;
    n.stepValue = (int) stepValue;
    // The sequences may refuse the note. Returning before sendNote keeps the device from getting a
    // note that is not stored.
    if (! page.getSequences().addNote (seq, n))
        return false;

    sendNote (row, stepOf (start), state, level, (int) stepValue);
    return true;
}

// Row and step are enough to name a note, so length and state are not used. The delete is sent
// whether or not a stored note was found.
bool KelpinSeqGridV010100::noteRemoved (int row, float start, float, int)
{
    page.getSequences().removeNoteAt (seq, row, stepOf (start));
    page.send (KelpinBuilders::buildSeqNoteDelete (stepOf (start), seq, noteOf (row), false));
    return true;
}

// Works out the final step first, then may refuse, and only then changes the stored note and
// sends. A refusal therefore leaves the sequences and the device as they were.
bool KelpinSeqGridV010100::noteMoved (int oldRow, float oldStart, int newRow, float newStart, float length, float level,
                                    int state, int stepValue)
{
    auto& grid = pianoRoll.getGrid();
    // Where the grid will put the note: inside the sequence.
    const float end = (float) (grid.getStepResolution() * page.getSequences()[seq].length);
    // In a 16-step sequence a note of length 0.9 dropped at 15.5 is held at 16 - 0.9 = 15.1, which
    // is step 15; one dropped at -2 lands on 0. A note longer than the sequence gives a negative
    // result, which the jmax in the next line lifts to 0.
    const float placed = juce::jmin (end - length, juce::jmax (0.0f, newStart));
    const int oldStep = stepOf (oldStart), newStep = stepOf (juce::jmax (0.0f, placed));

    // A step holds at most eight notes, moved ones too; a step's notes share one ratchet, so a
    // note moved onto notes takes theirs.
    if (newStep != oldStep)
    {
        // Only a change of step needs this check: a move up or down within a step does not raise
        // its number of notes.
        std::vector<int> there;
        grid.getItemIndicesStartingAt ((float) newStep, there);
        if ((int) there.size() >= KelpinSequences::maxNotesPerStep)
            return false;
        if (! there.empty())
            stepValue = grid.getNote (there.front())->getStepValue();
    }

    // The lookup uses the old position, so it has to come before row and start are overwritten.
    if (auto* n = modelNote (oldRow, oldStart))
    {
        n->row = newRow;
        n->start = (float) newStep;
        n->stepValue = stepValue;
    }
    // The grid's own note is still looked up at its old place here. findNote takes the start
    // before the row, the reverse of modelNote.
    if (auto* moving = grid.findNote (oldStart, oldRow, state))
        moving->setStepValue (stepValue);

    // A move is sent as a delete and a new add. The delete must go first: a drag from 4.0 to 4.4
    // on one row stays on the same step and note, and a later delete would remove what was just
    // added.
    page.send (KelpinBuilders::buildSeqNoteDelete (oldStep, seq, noteOf (oldRow), false));
    sendNote (newRow, newStep, state, level, stepValue);
    return true;
}

// Links a note to the next step on its row. Without extend it joins the note already there or
// creates one; with extend it skips the lookup and adds a new end. Extending a pair with states 4
// and 6 gives 4, 5, 6: the old end becomes a middle and the new note the end.
bool KelpinSeqGridV010100::tie (PianoGridNote& note, bool extend)
{
    auto& grid = pianoRoll.getGrid();
    const float next = note.getStart() + 1.0f;
    // The partner needs a step of its own: in a 16-step sequence a note on step 15 would need step
    // 16 and is refused before anything changes.
    if (next >= (float) (grid.getStepResolution() * page.getSequences()[seq].length))
        return false;

    auto* there = extend ? nullptr : dynamic_cast<PianoGridNote*> (grid.getItemAt (note.getRow(), next));
    if (there != nullptr)
    {
        // A note in state 2 or 3 becomes the end of the tie. One in state 4 already leads to a
        // following note, so it becomes a middle; states 5 and 6 stay as they are.
        if (there->getState() == 2 || there->getState() == 3)
            there->setState (6);
        else if (there->getState() == 4)
            there->setState (5);
        note.setState (4);
    }
    else
    {
        // The grid takes ownership only if addNoteItem accepts the note. On refusal it is deleted
        // here and the first note gets its earlier state back, since that was changed before the
        // attempt.
        auto* added = new PianoGridNote (&grid);
        added->setNote (note.getRow(), next, note.getLength(), 1.0f);
        added->setBounds (grid.getNoteBounds (*added));
        added->setState (6);
        const int previousState = note.getState();
        note.setState (extend ? (previousState == 6 ? 5 : previousState) : 4);
        if (! grid.addNoteItem (added))
        {
            delete added;
            note.setState (previousState);
            return false;
        }
        there = added;
    }

    // Copies both states to the stored notes by position; a note without a stored twin is skipped.
    for (auto* n : { &note, there })
        if (auto* m = modelNote (n->getRow(), n->getStart()))
            m->state = n->getState();

    note.repaint();
    repaint();
    // Joining can change both notes, so each gets its own attribute message.
    sendAttribute (note);
    sendAttribute (*there);
    return true;
}

// The return value tells the grid whether the action was carried out; a missing note or an
// unlisted kind gives false.
bool KelpinSeqGridV010100::noteAction (int kind, int, PianoGridNote* note)
{
    if (note == nullptr)
        return false;
    auto& grid = pianoRoll.getGrid();

    switch (kind)
    {
        // For these two the kind is itself the new state, so it is written straight to the grid
        // note and the stored note.
        case 2:
        case 3:
            note->setState (kind);
            note->setSelected (false);
            if (auto* m = modelNote (note->getRow(), note->getStart()))
                m->state = kind;
            note->repaint();
            repaint();
            sendAttribute (*note);
            return true;

        case 4: return tie (*note, false);
        case 6: return tie (*note, true);

        // The note already carries its new step value. As a step's notes share one ratchet, a
        // single message is sent for the step and the value is copied to all its notes, in the
        // grid and in the sequence.
        case 7:
        {
            if (page.isFirstGeneration())
                return false;   // firmware 1.0.0 knows no ratchets
            const int step = stepOf (note->getStart());
            page.send (KelpinBuilders::buildSeqStepRatchet (seq, step, note->getStepValue() & 0xff, false));
            grid.setStepValueAt (note->getStart(), note->getStepValue());
            for (auto& m : page.getSequences()[seq].notes)
                if (stepOf (m.start) == step)
                    m.stepValue = note->getStepValue();
            return true;
        }

        // The note already has its new level; it is stored as a fraction and turned into 0 to 127
        // only for the message.
        case 8:
            if (auto* m = modelNote (note->getRow(), note->getStart()))
                m->level = note->getLevel();
            page.send (KelpinBuilders::buildSeqNoteVelocity (noteOf (note->getRow()), stepOf (note->getStart()),
                                                             velocityOf (note->getLevel()), seq, false));
            return true;

        default:
            return false;
    }
}

bool KelpinSeqGridV010100::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Only keys that this component itself received delete notes; a delete key that comes from
    // another origin does nothing here.
    if (key.getKeyCode() == juce::KeyPress::deleteKey && origin == this)
        pianoRoll.getGrid().deleteSelectedItems();
    return true;   // keys pressed inside a grid stay there
}

//==============================================================================
KelpinDeviceSeqV010100::KelpinDeviceSeqV010100 (AppEnvironment* s, Device* d, KelpinSequences& seqs,
                                        std::function<void (int)> update)
    : KelpinDeviceSeqV010100 (s, d, seqs, std::move (update), false)
{
}

KelpinDeviceSeqV010100::KelpinDeviceSeqV010100 (AppEnvironment* s, Device* d, KelpinSequences& seqs,
                                        std::function<void (int)> update, bool first)
    : firstGeneration (first), sender (s), device (d), sequences (seqs), updateSequence (std::move (update))
{
    juce::Logger::writeToLog ("[" + className ("KelpinSeqTabbedComponent") + "] creating component");
    tabs.setTabBarDepth (30);
    const auto colour = findColour (juce::ResizableWindow::backgroundColourId);
    // The final true hands each grid to the tabs, which delete it. The grids read firstGeneration
    // and the sequences through *this while being built, so both must be initialised before this
    // loop.
    for (int i = 0; i < KelpinSequences::numSequences; ++i)
        tabs.addTab (juce::String (i + 1), colour, new KelpinSeqGridV010100 (*this, i), true);
    addAndMakeVisible (tabs);
    juce::Logger::writeToLog ("[" + className ("KelpinSeqTabbedComponent") + "] done");
    // Needs all eight tabs to exist; it fills them with what the sequences held before the page
    // was opened.
    showAll();
    setSize (1200, 1000);
}

KelpinDeviceSeqV010100::~KelpinDeviceSeqV010100() = default;

// The index must be 0 to 7, because the tab's content is dereferenced without a test. showSequence
// and scrollToStep check the range before calling it.
KelpinSeqGridV010100& KelpinDeviceSeqV010100::getGrid (int seq)
{
    return *dynamic_cast<KelpinSeqGridV010100*> (tabs.getTabContentComponent (seq));
}

void KelpinDeviceSeqV010100::showSequence (int seq)
{
    // An index out of range is ignored, so -1 does not mean "all" here; showAll is the call for
    // that.
    if (juce::isPositiveAndBelow (seq, KelpinSequences::numSequences))
        getGrid (seq).show();
}

void KelpinDeviceSeqV010100::scrollToStep (int seq, int step)
{
    if (juce::isPositiveAndBelow (seq, KelpinSequences::numSequences))
        getGrid (seq).scrollToStep (step);
}

void KelpinDeviceSeqV010100::showAll()
{
    for (int i = 0; i < KelpinSequences::numSequences; ++i)
        showSequence (i);
}

void KelpinDeviceSeqV010100::send (const juce::MidiMessage& message)
{
    // Without a sender nothing is sent and the settings are not marked changed, though the edit is
    // already stored.
    if (sender == nullptr)
        return;
    sender->sendToMidiOutputs (message, {});
    sender->setSettingsChanged (true);
}

juce::String KelpinDeviceSeqV010100::getFilePattern() const
{
    // With the fallback extension the pattern is "*.Kelpinseq", and for the first generation
    // "*.Kelpin.seq".
    return "*" + (device != nullptr ? device->getProjectFileExtension() : juce::String (".Kelpin"))
               + (firstGeneration ? ".seq" : "seq");
}

juce::String KelpinDeviceSeqV010100::exportSequence (int seq, const juce::File& file)
{
    juce::ValueTree tree ("Sequence");
    tree.copyPropertiesFrom (sequences.toTree (seq, ! firstGeneration), nullptr);
    // Must follow copyPropertiesFrom, which removes properties that its source does not have.
    tree.setProperty ("name", "SeqExp", nullptr);

    // Written beside the target and moved over it: a failed write leaves the old file.
    juce::TemporaryFile temp (file);
    bool written = false;
    {
        // The inner block closes the stream before the temporary file is moved over the target.
        juce::FileOutputStream out (temp.getFile());
        if (out.openedOk())
        {
            tree.writeToStream (out);
            // Flushing first brings a failed write of buffered data into the status that the next
            // line reads.
            out.flush();
            written = out.getStatus().wasOk();
        }
    }
    // The target is touched only if the whole write succeeded. The TemporaryFile object removes
    // what is left of its file when it goes out of scope.
    if (! written || ! temp.overwriteTargetFileWithTemporary())
    {
        juce::Logger::writeToLog (className ("KelpinDeviceSeq") + "::exportSequence : cannot write " + file.getFullPathName());
        return "The sequence could not be written to " + file.getFullPathName();
    }
    return {};
}

juce::String KelpinDeviceSeqV010100::importSequence (int seq, const juce::File& file)
{
    juce::ValueTree tree;
    // The file is read into a separate tree, so a failure returns before the sequence is changed.
    if (auto read = KelpinSequences::readFile (file, tree); read.failed())
    {
        juce::Logger::writeToLog (className ("KelpinDeviceSeq") + "::importSequence : " + file.getFullPathName()
                                  + " not taken: " + read.getErrorMessage());
        return "The file " + file.getFullPathName() + " holds no sequence (" + read.getErrorMessage() + ").";
    }

    sequences.fromTree (seq, tree, ! firstGeneration);
    showSequence (seq);
    // The function may be empty, and calling an empty std::function throws. It runs last, when the
    // sequence already holds the imported notes.
    if (updateSequence)
        updateSequence (seq);
    return {};
}

void KelpinDeviceSeqV010100::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void KelpinDeviceSeqV010100::resized()
{
    tabs.setBounds (getLocalBounds());
}

} // namespace Lumenstation
