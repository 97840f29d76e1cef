#include "SeqUiTestSupport.h"

using namespace Lumenstation;
using namespace SeqUiTest;
using finchwork::widgets::PianoGridNote;

namespace
{
    template <typename Family>
    struct SequenceGridTest : ::testing::Test
    {
        OpenPage<Family> p;
    };

    using Families = ::testing::Types<Halvo, Merrow>;
    TYPED_TEST_SUITE (SequenceGridTest, Families);
}

TYPED_TEST (SequenceGridTest, InsertSendsAddAttributeVelocityRatchetThenOneChange)
{
    auto& p = this->p;
    p.setLength (2, 16);

    // Row 60 is note 127 - 60 = 67 (0x43).
    ASSERT_NE (p.insert (2, 60, 5), nullptr);
    EXPECT_EQ (p.sender.changes, 1);
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x68, 0x02, 0x05, 0x43 }, { 0x6e, 0x02, 0x05, 0x43, 0x03 },
                                      { 0x69, 0x02, 0x05, 0x43, 0x7f }, { 0x58, 0x02, 0x05, 0x01 } }));

    // A second note on that step takes the step's ratchet; a note moved to row 59, step 6 is
    // deleted at its old place first.
    auto* first = p.piano (2).findNote (5.0f, 60, 3);
    first->setStepValue (3);
    p.grid (2).noteAction (7, 3, first);
    p.forget();
    ASSERT_NE (p.insert (2, 70, 5), nullptr);
    EXPECT_EQ (p.takeSent().back(), (std::vector<int> { 0x58, 0x02, 0x05, 0x03 }));

    auto* note = p.piano (2).findNote (5.0f, 60, 3);
    p.piano (2).moveNote (note, 59, 6.0f);
    EXPECT_EQ (note->getRow(), 59);
    EXPECT_EQ (p.sender.changes, 1);
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x6a, 0x02, 0x05, 0x43 }, { 0x68, 0x02, 0x06, 0x44 }, { 0x6e, 0x02, 0x06, 0x44, 0x03 },
                                      { 0x69, 0x02, 0x06, 0x44, 0x7f }, { 0x58, 0x02, 0x06, 0x03 } }));

    // A right click's removal sends the delete alone.
    p.piano (2).removeItem (note, true);
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x6a, 0x02, 0x06, 0x44 } }));
}

TYPED_TEST (SequenceGridTest, LimitsOfAStepAndASequence)
{
    auto& p = this->p;
    p.setLength (0, 64);

    for (int row = 0; row < 8; ++row)
        ASSERT_NE (p.insert (0, row, 3), nullptr);
    p.forget();

    // The ninth note on one step is refused and sends nothing; so is a move onto the full step.
    EXPECT_EQ (p.insert (0, 20, 3), nullptr);
    auto* other = p.insert (0, 20, 4);
    ASSERT_NE (other, nullptr);
    p.forget();
    p.piano (0).moveNote (other, 20, 3.0f);
    EXPECT_EQ (other->getStart(), 4.0f);
    // Nor can a note be dragged past the sequence's last step.
    p.piano (0).moveNote (other, 20, 64.0f);
    EXPECT_EQ (other->getStart(), 4.0f);
    EXPECT_TRUE (p.takeSent().empty());
    EXPECT_EQ (p.sender.changes, 0);

    // 512 notes fill a sequence (eight on each of its 64 steps): the 513th is refused.
    for (int step = 0; step < 64; ++step)
        for (int row = 30; p.piano (0).countItemsStartingAt ((float) step) < 8 && p.piano (0).getNumItems() < 512; ++row)
            ASSERT_NE (p.insert (0, row, step), nullptr);
    ASSERT_EQ (p.piano (0).getNumItems(), 512);
    EXPECT_EQ (p.state().get (0)->notes.size(), 512u);
    p.forget();
    EXPECT_EQ (p.insert (0, 101, 20), nullptr);
    EXPECT_TRUE (p.takeSent().empty());
}

TEST (SequenceGrid, TiesLegatoRatchetAndVelocity)
{
    OpenPage<Halvo> p;
    p.setLength (1, 8);
    auto& grid = p.piano (1);

    // A tie whose next step is empty makes a tie end there: its four messages, then the
    // attributes of both notes.
    auto* first = p.insert (1, 60, 2);
    p.forget();
    EXPECT_TRUE (p.grid (1).noteAction (4, 0, first));
    EXPECT_EQ (first->getState(), 4);
    ASSERT_NE (grid.findNote (3.0f, 60, 6), nullptr);
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x68, 0x01, 0x03, 0x43 }, { 0x6e, 0x01, 0x03, 0x43, 0x06 }, { 0x69, 0x01, 0x03, 0x43, 0x7f },
                                      { 0x58, 0x01, 0x03, 0x01 }, { 0x6e, 0x01, 0x02, 0x43, 0x04 }, { 0x6e, 0x01, 0x03, 0x43, 0x06 } }));

    // A tie onto a normal note turns it into the tie's end without adding one.
    auto* a = p.insert (1, 40, 5);
    auto* b = p.insert (1, 40, 6);
    p.forget();
    EXPECT_TRUE (p.grid (1).noteAction (4, 0, a));
    EXPECT_EQ (b->getState(), 6);
    EXPECT_EQ (grid.getNumItems(), 4);
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x6e, 0x01, 0x05, 0x57, 0x04 }, { 0x6e, 0x01, 0x06, 0x57, 0x06 } }));

    // Extending a tie from its end: the end becomes a continuation and a new end follows.
    auto* end = grid.findNote (3.0f, 60, 6);
    EXPECT_TRUE (p.grid (1).noteAction (6, 0, end));
    EXPECT_EQ (end->getState(), 5);
    ASSERT_NE (grid.findNote (4.0f, 60, 6), nullptr);
    EXPECT_EQ (p.takeSent().size(), 6u);

    // No tie out of the last step (7 of 8); nothing is sent.
    auto* last = p.insert (1, 10, 7);
    p.forget();
    EXPECT_FALSE (p.grid (1).noteAction (4, 0, last));
    EXPECT_EQ (last->getState(), 3);
    EXPECT_TRUE (p.takeSent().empty());

    // Legato and back.
    EXPECT_TRUE (p.grid (1).noteAction (2, 0, last));
    EXPECT_TRUE (p.grid (1).noteAction (3, 0, last));
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x6e, 0x01, 0x07, 0x75, 0x02 }, { 0x6e, 0x01, 0x07, 0x75, 0x03 } }));

    // Ratchet 4 cycles to 1: sent once, and every note of that step shows it.
    auto* c = p.insert (1, 11, 7);
    grid.setStepValueAt (7.0f, 4);
    p.forget();
    c->cycleStepValue();
    EXPECT_TRUE (p.grid (1).noteAction (7, c->getStepValue(), c));
    EXPECT_EQ (last->getStepValue(), 1);
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x58, 0x01, 0x07, 0x01 } }));

    // A velocity edit sends the level x 127, truncated.
    c->setLevel (0.5f);
    EXPECT_TRUE (p.grid (1).noteAction (8, 0, c));
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x69, 0x01, 0x07, 0x74, 0x3f } }));

    // Notes keep their length: a resize is refused.
    EXPECT_FALSE (p.grid (1).noteLengthChanged (116, 7.0f, 0.9f, 3));
}

TEST (SequenceGrid, OnlyTheDeleteKeyIsTaken)
{
    OpenPage<Halvo> p;
    p.setLength (0, 8);
    auto& seqGrid = p.grid (0);
    p.insert (0, 60, 1);
    p.insert (0, 61, 2);
    p.piano (0).getSelectedItems().deselectAll();
    p.piano (0).selectItem (p.piano (0).getNote (0), false);
    p.piano (0).selectItem (p.piano (0).getNote (1), false);
    p.forget();

    // Any other key goes on to the program's commands.
    EXPECT_FALSE (seqGrid.keyPressed (juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 's'), &seqGrid));
    EXPECT_FALSE (seqGrid.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey), &seqGrid));
    EXPECT_EQ (p.piano (0).getNumItems(), 2);

    // Delete removes the selected notes at once; their removals are paced out to the device.
    EXPECT_TRUE (seqGrid.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &seqGrid));
    EXPECT_EQ (p.piano (0).getNumItems(), 0);
    p.piano (0).sendPendingRemovals();
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x6a, 0x00, 0x01, 0x43 }, { 0x6a, 0x00, 0x02, 0x42 } }));
}
