#include "WidgetTestSupport.h"
#include "support/HangBound.h"

using namespace widgettest;

using DeleteSelected = SequencerRoll;

using LumenTest::pumpUntil;

TEST_F (DeleteSelected, DeletesAtOnceAndReportsEachNote100msApartWithoutBlocking)
{
    auto& a = note (1, 1.0f, 3);
    auto& b = note (2, 2.0f, 4);
    note (3, 3.0f);             // not selected: stays
    auto& c = note (4, 4.0f, 6);
    grid.selectItem (&b, true);
    grid.selectItem (&a, false);
    grid.selectItem (&c, false);
    listener.answer = false;    // the answer does not matter here

    EXPECT_EQ (3, grid.deleteSelectedItems());

    EXPECT_EQ (1, grid.getNumItems());
    EXPECT_EQ (0, grid.getSelectedItems().getNumSelected());
    // The first goes out at once and the others are still to come: the message thread was not
    // held up for their 100 ms gaps.
    EXPECT_EQ (juce::String ("noteRemoved 2 2 0.9 4"), listener.log());
    EXPECT_TRUE (grid.hasPendingRemovals());
    bool clicks = true, children = true;
    grid.getInterceptsMouseClicks (clicks, children);
    EXPECT_FALSE (clicks || children); // no new edits until all have gone out

    // A second Delete meanwhile finds nothing selected.
    EXPECT_EQ (0, grid.deleteSelectedItems());

    ASSERT_TRUE (pumpUntil ([this] { return ! grid.hasPendingRemovals(); }));

    EXPECT_EQ (juce::String ("noteRemoved 2 2 0.9 4 | noteRemoved 1 1 0.9 3 | noteRemoved 4 4 0.9 6"), listener.log());
    ASSERT_EQ (3, listener.removalTimes.size());
    for (int i = 1; i < listener.removalTimes.size(); ++i)
        EXPECT_GE (listener.removalTimes[i] - listener.removalTimes[i - 1], (juce::uint32) PianoGrid::removalSpacingMs);

    grid.getInterceptsMouseClicks (clicks, children);
    EXPECT_TRUE (clicks && children);
}

// The spacing counts on a clock that the test moves: a busy machine that holds the thread between
// the two deletions (here for 150 ms of real time) changes nothing.
TEST_F (DeleteSelected, ANewDeletionRightAfterTheLastKeepsTheSpacing)
{
    auto now = std::make_shared<juce::uint32> (1000);
    grid.setClock ([now] { return *now; });
    listener.clock = [now] { return *now; };

    auto& a = note (1, 1.0f);
    grid.selectItem (&a, true);
    grid.deleteSelectedItems();

    juce::Thread::sleep (150);
    *now += 60;
    auto& b = note (2, 2.0f);
    grid.selectItem (&b, true);
    EXPECT_EQ (1, grid.deleteSelectedItems());
    EXPECT_EQ (1, listener.removalTimes.size()); // the second waits for its turn

    *now += 40;
    ASSERT_TRUE (pumpUntil ([this] { return listener.removalTimes.size() == 2; }));
    ASSERT_EQ (2, listener.removalTimes.size());
    EXPECT_EQ (listener.removalTimes[1] - listener.removalTimes[0], (juce::uint32) PianoGrid::removalSpacingMs);
}

TEST_F (DeleteSelected, PendingRemovalsGoOutAtOnceWhenTheGridOrItsListenerGoes)
{
    // How the grid's listener ends: the grid is destroyed with the listener set, or the
    // listener leaves first (setListener (nullptr)) and the grid is destroyed afterwards.
    for (const bool listenerLeavesFirst : { false, true })
    {
        RecordingListener late;
        {
            PianoRollComponent other;
            auto& g = other.getGrid();
            g.setListener (&late);
            ASSERT_TRUE (g.addNote (1, 1.0f, 1.0f));
            ASSERT_TRUE (g.addNote (2, 2.0f, 1.0f));
            ASSERT_TRUE (g.addNote (3, 3.0f, 1.0f));
            for (int i = 0; i < 3; ++i)
                g.selectItem (g.getItem (i), i == 0);
            EXPECT_EQ (3, g.deleteSelectedItems());
            EXPECT_EQ (1, late.calls.size());

            if (listenerLeavesFirst)
            {
                g.setListener (nullptr);
                EXPECT_FALSE (g.hasPendingRemovals());
            }
        }

        // every removal reached the listener, in order, and nothing comes after the grid has gone
        EXPECT_EQ (juce::String ("noteRemoved 1 1 1 3 | noteRemoved 2 2 1 3 | noteRemoved 3 3 1 3"),
                   late.log()) << listenerLeavesFirst;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
        EXPECT_EQ (3, late.calls.size());
    }
}
