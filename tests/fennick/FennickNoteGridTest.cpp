#include <gtest/gtest.h>
#include "devices/fennick/FennickPatternEditors.h"
#include <memory>

using namespace Lumenstation;
using namespace Lumenstation::Fennick;

namespace
{
constexpr int left = juce::ModifierKeys::leftButtonModifier, right = juce::ModifierKeys::rightButtonModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier;

struct GridFixture
{
    GridFixture()
    {
        resetPattern (*pattern);
        grid.setPattern (pattern.get());
        grid.setNumSteps (16);
        grid.onChange = [this] { ++changes; };
    }

    /** The centre of a cell, or a point inside it at a given x offset, in grid pixels. */
    static juce::Point<int> at (int step, int pitch, int xOffset = 10)   { return { step * 80 + xOffset, (127 - pitch) * 18 + 9 }; }

    juce::MouseEvent event (juce::Point<int> pos, int mods, juce::Point<int> down)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos.toFloat(), juce::ModifierKeys (mods),
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &grid, &grid, now, down.toFloat(), now, 1, pos != down);
    }

    void drag (juce::Point<int> from, std::initializer_list<juce::Point<int>> path, int mods = left)
    {
        grid.mouseDown (event (from, mods, from));
        auto last = from;
        for (auto p : path)
            grid.mouseDrag (event (last = p, mods, from));
        grid.mouseUp (event (last, mods, from));
    }

    void click (int step, int pitch, int mods = left) { drag (at (step, pitch), {}, mods); }

    int slotOf (int step, int pitch) { auto* n = grid.findNote (step, pitch); return n == nullptr ? -1 : (int) (n - pattern->notes); }
    int notesInUse() { int c = 0; for (auto& n : pattern->notes) c += n.inUse() ? 1 : 0; return c; }
    std::vector<int> ordersAt (int step, std::initializer_list<int> pitches)
    {
        std::vector<int> orders;
        for (int p : pitches)
            orders.push_back (grid.findNote (step, p) != nullptr ? grid.findNote (step, p)->order : -1);
        return orders;
    }

    std::unique_ptr<PatternData> pattern { std::make_unique<PatternData>() };
    SequencerGrid grid;
    int changes = 0;
};
} // namespace

TEST (FennickNoteGrid, ClickAddsASelectedNoteWithTheNewNoteValues)
{
    GridFixture f;
    f.click (3, 60);
    auto* n = f.grid.findNote (3, 60);
    ASSERT_NE (n, nullptr);
    const NoteData expected { 60, 127, 255, 11, 50, 0, 100, 1, 3, 0, { 0, 0 } };
    EXPECT_EQ (std::memcmp (n, &expected, sizeof (NoteData)), 0);
    EXPECT_EQ (f.grid.getSelection().focus, f.slotOf (3, 60));
    EXPECT_TRUE (f.grid.getSelection().isSelected (f.slotOf (3, 60)));
    EXPECT_GT (f.changes, 0);

    // Shift or Ctrl on an empty cell, a cell past the pattern's steps: nothing is added.
    f.click (4, 61, left | shift);
    f.click (4, 62, left | ctrl);
    f.click (16, 60);
    EXPECT_EQ (f.notesInUse(), 1);
    // A drag of less than 4 px is still a click.
    f.drag (GridFixture::at (5, 50), { GridFixture::at (5, 50) + juce::Point<int> (2, 2) });
    EXPECT_NE (f.grid.findNote (5, 50), nullptr);

    // A ninth note on a step is refused, but the click still clears the selection.
    for (int p = 0; p < 8; ++p)
        f.grid.addNote (7, 40 + p);
    f.grid.selectNote (f.grid.findNote (7, 40));
    f.click (7, 70);
    EXPECT_EQ (f.grid.countNotesAt (7), 8);
    EXPECT_FALSE (f.grid.getSelection().any());
    EXPECT_EQ (f.ordersAt (7, { 40, 41, 42, 43, 44, 45, 46, 47 }), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
}

TEST (FennickNoteGrid, DeletingKeepsOrdersDense)
{
    GridFixture f;
    for (int p : { 60, 62, 64 })
        f.grid.addNote (2, p);
    f.grid.addNote (9, 30);
    EXPECT_EQ (f.ordersAt (2, { 60, 62, 64 }), (std::vector<int> { 0, 1, 2 }));

    // Right click on an unselected note deletes only it; the others close the gap.
    f.click (2, 60, right);
    EXPECT_EQ (f.ordersAt (2, { 60, 62, 64 }), (std::vector<int> { -1, 0, 1 }));

    // Right click on a selected note deletes the whole selection.
    f.click (2, 62);
    f.click (9, 30, left | shift);
    f.click (9, 30, right);
    EXPECT_EQ (f.notesInUse(), 1);
    EXPECT_EQ (f.ordersAt (2, { 64 }), (std::vector<int> { 0 }));

    // Ctrl+A, Delete: every slot back to the empty slot.
    f.grid.addNote (0, 1);
    EXPECT_TRUE (f.grid.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (f.grid.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    PatternData empty;
    resetPattern (empty);
    EXPECT_EQ (std::memcmp (f.pattern->notes, empty.notes, sizeof (empty.notes)), 0);
    EXPECT_FALSE (f.grid.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_FALSE (f.grid.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST (FennickNoteGrid, MovesStayInsideThePatternAndOffOtherNotes)
{
    GridFixture f;
    f.grid.setNumSteps (4);
    f.grid.addNote (0, 60);
    f.grid.addNote (3, 62);
    f.grid.addNote (1, 61);   // not selected
    f.click (0, 60);
    f.click (3, 62, left | shift);

    // Left is stopped at step 0, right at the last step; back to the start restores the positions.
    f.drag (GridFixture::at (3, 62), { GridFixture::at (2, 62), GridFixture::at (1, 62), GridFixture::at (3, 62) });
    EXPECT_NE (f.grid.findNote (0, 60), nullptr);
    EXPECT_NE (f.grid.findNote (3, 62), nullptr);
    f.drag (GridFixture::at (0, 60), { GridFixture::at (0, 59) });
    EXPECT_NE (f.grid.findNote (0, 59), nullptr);
    EXPECT_NE (f.grid.findNote (3, 61), nullptr);

    // Onto the unselected note: refused whole.
    f.grid.moveSelectedBy (1, 2);   // (1, 61) would be hit by the first note
    EXPECT_NE (f.grid.findNote (0, 59), nullptr);
    EXPECT_NE (f.grid.findNote (3, 61), nullptr);

    // Arrow keys move the selection; nothing moves past pitch 127.
    EXPECT_TRUE (f.grid.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_NE (f.grid.findNote (0, 58), nullptr);
    f.grid.getSelection().clear();
    f.grid.addNote (2, 127);
    f.grid.selectNote (f.grid.findNote (2, 127));
    EXPECT_TRUE (f.grid.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_NE (f.grid.findNote (2, 127), nullptr);

    // Moving into a full step is refused.
    for (int p = 0; p < 8; ++p)
        f.grid.addNote (1, 10 + p);
    f.grid.selectNote (f.grid.findNote (0, 58));
    f.grid.moveSelectedBy (1, 0);
    EXPECT_NE (f.grid.findNote (0, 58), nullptr);
}

TEST (FennickNoteGrid, LengthDragLassoAndToggle)
{
    GridFixture f;
    f.grid.addNote (1, 60);
    f.grid.addNote (2, 64);
    f.grid.addNote (6, 70);

    // The last 6 px of a note change only its gate length, snapped to the table (0.06 at least).
    f.drag (GridFixture::at (1, 60, 76), { GridFixture::at (1, 60, 76) + juce::Point<int> (80 + 40, 0) });
    EXPECT_EQ (f.grid.findNote (1, 60)->gateLength, GateLengthTable::nearestIndex (2.5f));
    EXPECT_EQ (f.grid.findNote (1, 60)->step, 1);
    const auto end = GridFixture::at (1, 60, (int) f.grid.noteBounds (*f.grid.findNote (1, 60)).getWidth() - 3);
    f.drag (end, { GridFixture::at (0, 60, 0) });
    ASSERT_NE (f.grid.findNote (1, 60), nullptr);
    EXPECT_EQ (f.grid.findNote (1, 60)->gateLength, 0);

    // A lasso over the first two notes selects them; Ctrl toggles them within a second lasso.
    f.drag (GridFixture::at (0, 66, 0), { GridFixture::at (3, 58, 0) });
    auto& sel = f.grid.getSelection();
    EXPECT_TRUE (sel.isSelected (f.slotOf (1, 60)));
    EXPECT_TRUE (sel.isSelected (f.slotOf (2, 64)));
    EXPECT_FALSE (sel.isSelected (f.slotOf (6, 70)));
    EXPECT_EQ (sel.focus, sel.lowest());
    f.drag (GridFixture::at (2, 71, 0), { GridFixture::at (7, 63, 0) }, left | ctrl);
    EXPECT_TRUE (sel.isSelected (f.slotOf (1, 60)));
    EXPECT_FALSE (sel.isSelected (f.slotOf (2, 64)));
    EXPECT_TRUE (sel.isSelected (f.slotOf (6, 70)));

    // Ctrl-click toggles one note; Escape clears.
    f.click (6, 70, left | ctrl);
    EXPECT_FALSE (sel.isSelected (f.slotOf (6, 70)));
    EXPECT_TRUE (f.grid.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (sel.any());
}

TEST (FennickNoteGrid, ScaleRowsUseANonNegativeDegree)
{
    // MINOR on D: D E F G A A# C.
    std::vector<int> inScale;
    for (int pitch = 0; pitch < 12; ++pitch)
        if (isInScale (1, 2, pitch))
            inScale.push_back (pitch);
    EXPECT_EQ (inScale, (std::vector<int> { 0, 2, 4, 5, 7, 9, 10 }));
    EXPECT_TRUE (isInScale (8, 5, 5));
    EXPECT_FALSE (isInScale (8, 5, 6));
    EXPECT_TRUE (isInScale (7, 11, 0));
    EXPECT_TRUE (isInScale (200, 3, 1));
}

TEST (FennickTrackEditor, ToolbarStepsAndZoom)
{
    auto pattern = std::make_unique<PatternData>();
    resetPattern (*pattern);
    pattern->length = 0;
    FennickTrackEditor editor;
    editor.setSize (600, 400);
    editor.setPattern (pattern.get());
    ASSERT_NE (editor.getSequencer(), nullptr);
    EXPECT_EQ (editor.getSequencer()->getNumSteps(), 1);
    EXPECT_EQ (editor.getLengthSlider().getValue(), 1.0);
    EXPECT_EQ (editor.getSequencer()->getBounds(), editor.getContentArea());

    // Bytes beyond the step capacity show 64 steps and stay stored as they are.
    pattern->length = 200;
    editor.setPattern (pattern.get());
    EXPECT_EQ (editor.getSequencer()->getNumSteps(), 64);
    EXPECT_EQ (pattern->length, 200);

    editor.getBox ("TimeDiv_ComboBox")->setText ("1/16T", juce::sendNotificationSync);
    editor.getBox ("ScaleRoot_ComboBox")->setText ("#F", juce::sendNotificationSync);
    editor.getBox ("Scale_ComboBox")->setText ("CUST", juce::sendNotificationSync);
    editor.getBox ("PlayMode_ComboBox")->setText ("RAND", juce::sendNotificationSync);
    EXPECT_EQ (pattern->timeDivision, 20);
    EXPECT_EQ (pattern->scaleRoot, 6);
    EXPECT_EQ (pattern->scale, 8);
    EXPECT_EQ (pattern->playMode, 4);

    editor.getLengthSlider().setValue (12, juce::sendNotificationSync);
    EXPECT_EQ (pattern->length, 12);
    EXPECT_EQ (editor.getSequencer()->getNumSteps(), 12);

    // Zoom steps truncate before multiplying and stay within 20..200 and 8..40.
    auto& seq = *editor.getSequencer();
    seq.zoomHorizontally (1.1f);
    EXPECT_FLOAT_EQ (seq.getGrid().getStepWidth(), 88.0f);
    seq.zoomHorizontally (1.1f);
    EXPECT_FLOAT_EQ (seq.getGrid().getStepWidth(), 96.8f);
    seq.zoomHorizontally (1.1f);
    EXPECT_FLOAT_EQ (seq.getGrid().getStepWidth(), 96.0f * 1.1f);
    for (int i = 0; i < 30; ++i)
        seq.zoomHorizontally (1.1f);
    EXPECT_FLOAT_EQ (seq.getGrid().getStepWidth(), 200.0f);
    for (int i = 0; i < 30; ++i)
        seq.zoomVertically (1.0f / 1.1f);
    EXPECT_FLOAT_EQ (seq.getGrid().getRowHeight(), 8.0f);
    EXPECT_EQ (seq.getGrid().getWidth(), (int) (12 * 200.0f));
}
