/*
 * Drives the editors of four shape operations through presses, selections, slider values and
 * clicks, then checks the operation object behind each panel. Grids and panels work on the
 * caller's object through a pointer, so that object has to outlive them. Button clicks are posted
 * as messages and need a run of the message loop before their effect can be read, while direct
 * handler calls and changes sent with sendNotificationSync act at once. The last test goes one
 * step further and compares the pads a chain puts out before and after the change.
 */
#include "UiTestSupport.h"
#include "../LightTestSupport.h"
#include "devices/brisel/lightfx/ui/ShapeEditors.h"

using namespace Lumenstation::Brisel;
using namespace UiTest;
using LightTest::OperationFixture;

namespace
{
    // JUCE's triggerClick only posts a message, and 20 ms of the dispatch loop lets it arrive. The
    // unnamed namespace keeps this helper apart from the one of the same name in
    // TimingEditorsTest.cpp.
    void runPosted() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    // Takes a float point because the grid's steps fall between whole pixels: on a 148 px grid one
    // step is 132 / 18 = 7.33 px.
    juce::MouseEvent pressAt (juce::Component& c, juce::Point<float> p)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p,
                 juce::Time::getCurrentTime(), 1, false };
    }

    /** The point of a grid where a relative offset (x, y) lies, worked out from the field's
        margin of 8 and its 18 steps a side. */
    juce::Point<float> shiftPoint (const OffsetGrid& g, int x, int y)
    {
        // The 16 is the margin on both sides. On a 148 px grid the field is 132 px wide, so x = -4
        // lands at 8 + 5 / 18 x 132 = 44.67 and y = 6 at 8 + 15 / 18 x 132 = 118.
        const float iw = (float) g.getWidth() - 16.0f, ih = (float) g.getHeight() - 16.0f;
        return { 8.0f + (float) (x + 9) / 18.0f * iw, 8.0f + (float) (y + 9) / 18.0f * ih };
    }

    void click (juce::Button& b)
    {
        b.triggerClick();
        runPosted();
    }

    // The panel keeps a pointer to copy, so a test has to declare copy before the panel. Setting
    // the preferred size lays out the children, which the checks on bounds and the presses on
    // grids depend on.
    std::unique_ptr<CopyEditor> copyPanel (Copy& copy)
    {
        auto panel = std::make_unique<CopyEditor> (&copy);
        panel->setSize (panel->preferredWidth(), panel->preferredHeight());
        return panel;
    }

    // The expected points come from float divisions, so an exact comparison could fail in the last
    // bits.
    void expectPoint (juce::Point<float> actual, float x, float y)
    {
        EXPECT_NEAR (actual.x, x, 1.0e-3f);
        EXPECT_NEAR (actual.y, y, 1.0e-3f);
    }

    juce::StringArray rowTitles (const CopyEditor& panel)
    {
        juce::StringArray titles;
        for (auto& row : panel.offsetRows)
            titles.add (row->name);
        return titles;
    }

    // Asks the rows themselves and not panel.rowCollapsed, so a rebuild passes only if the new
    // rows really took over the stored states.
    std::vector<bool> rowStates (const CopyEditor& panel)
    {
        std::vector<bool> states;
        for (auto& row : panel.offsetRows)
            states.push_back (row->isCollapsed());
        return states;
    }
}

TEST (OffsetGrid, PressesPickTheOffsetWithinItsRange)
{
    // a and b are compared with ax and ay when abs is set, and with x and y otherwise. Relative
    // offsets run from -9 to 9 and go to the nearest step; absolute ones run from 0 to 9 and take
    // the cell the point falls in.
    struct Case { const char* name; bool abs; juce::Point<float> press; int a, b; };
    // A 148 x 148 grid: the field is 132 px wide from 8 to 140.
    const Case cases[] {
        { "centre", false, { 74.0f, 74.0f }, 0, 0 },
        { "top-left corner", false, { 0.0f, 0.0f }, -9, -9 },
        { "bottom-right corner", false, { 148.0f, 148.0f }, 9, 9 },
        { "beyond the bounds", false, { -40.0f, 400.0f }, -9, 9 },
        { "one step right of centre, a bit up", false, { 74.0f + 132.0f / 18.0f, 72.0f }, 1, 0 },
        { "absolute, right edge", true, { 148.0f, 140.0f }, 9, 9 },
        { "absolute, field corner", true, { 8.0f, 8.0f }, 0, 0 },
        { "absolute, third cell", true, { 8.0f + 132.0f * 0.25f, 8.0f + 132.0f * 0.95f }, 2, 9 },
    };
    // One step right of centre is (81.33 - 8) / 132 x 18 = 10, less 9 gives 1; y 72 gives 8.73,
    // which rounds to 9 and so to 0. In the absolute case 0.25 of the field is 2.5 cells, hence
    // cell 2, and a press on the field's far edge would give 10 and is held at 9.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The start values 3, 4 and 5 are not expected from a press in any case, so an ignored
        // press cannot pass unnoticed.
        CopyOffset o (3, 4, c.abs, 5, 5);
        OffsetGrid grid (&o);
        grid.setSize (148, 148);
        int changes = 0;
        grid.onChange = [&] { ++changes; };

        grid.mouseDown (pressAt (grid, c.press));
        EXPECT_EQ (changes, 1);
        EXPECT_EQ (c.abs ? o.ax : o.x, c.a);
        EXPECT_EQ (c.abs ? o.ay : o.y, c.b);
        // The other coordinates stay.
        EXPECT_EQ (c.abs ? o.x : o.ax, c.abs ? 3 : 5);
    }

    // A drag keeps picking.
    CopyOffset o;
    OffsetGrid grid (&o);
    grid.setSize (148, 148);
    // No press comes before this, so the drag handler has to set the offset by itself.
    grid.mouseDrag (pressAt (grid, shiftPoint (grid, -4, 6)));
    EXPECT_EQ (o.x, -4);
    EXPECT_EQ (o.y, 6);
}

TEST (OffsetGrid, MarkerAndAGridWithoutOffset)
{
    CopyOffset o (-9, 9, false, 0, 9);
    OffsetGrid grid (&o);
    grid.setSize (148, 148);
    // An x of -9 is 0 of 18 steps and a y of 9 is all 18, so the marker sits at 8 and at 8 + 132 =
    // 140, on the field's corner.
    expectPoint (grid.markerPoint(), 8.0f, 140.0f);
    o.abs = true; // the centre of cell (0, 9), cells 13.2 px wide
    expectPoint (grid.markerPoint(), 8.0f + 6.6f, 8.0f + 9.5f * 13.2f);

    // The marker is painted in the accent colour where it belongs.
    const auto image = paintedImage (grid);
    // toInt drops the fractions, so (14.6, 133.4) is sampled at (14, 133), which the marker still
    // covers.
    const auto m = grid.markerPoint().toInt();
    EXPECT_EQ (image.getPixelAt (m.x, m.y).getARGB(), 0xFFFFB608u);

    // A grid built without an offset has nothing to write to: presses and drags must not call
    // onChange, and painting still has to work.
    OffsetGrid empty;
    empty.setSize (100, 100);
    int changes = 0;
    empty.onChange = [&] { ++changes; };
    empty.mouseDown (pressAt (empty, { 50.0f, 50.0f }));
    empty.mouseDrag (pressAt (empty, { 10.0f, 10.0f }));
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (paintedImage (empty).getPixelAt (50, 50).getARGB(), 0xFF222222u);
}

TEST (ShapeEditors, MoveAbsoluteKeepsTheShiftAndShowsTheTarget)
{
    Move move (CopyOffset (0, 0, false, 5, 5));
    MoveEditor panel (&move);
    panel.setSize (panel.preferredWidth(), panel.preferredHeight());
    EXPECT_EQ (panel.grid.getBounds(), juce::Rectangle<int> (16, 0, 168, 168));

    panel.grid.mouseDown (pressAt (panel.grid, shiftPoint (panel.grid, 2, -3)));
    EXPECT_EQ (panel.offsetLabel.getText(), "Offset (2, -3)");

    // Switching to absolute changes only which pair is in use. The shift (2, -3) stays in x and y
    // for a switch back, while the label and the marker turn to ax and ay, still 5 and 5 from the
    // constructor.
    click (panel.absoluteToggle);
    EXPECT_TRUE (move.offset.abs);
    EXPECT_EQ (move.offset.x, 2);
    EXPECT_EQ (move.offset.y, -3);
    EXPECT_EQ (panel.offsetLabel.getText(), "Target (5, 5)");
    // Ten cells share the 152 px field, so a cell is 15.2 px and the centre of cell 5 lies at 8 +
    // 5.5 x 15.2 = 91.6.
    const float cell = (168.0f - 16.0f) / 10.0f;
    expectPoint (panel.grid.markerPoint(), 8.0f + 5.5f * cell, 8.0f + 5.5f * cell);

    // Item ids start at 1, because JUCE keeps 0 for no selection, so id 2 is the second entry.
    panel.gridBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (move.grid, gridSquare);
    click (panel.wrapToggle);
    EXPECT_TRUE (move.wrap);
}

TEST (ShapeEditors, CopyPanelGrowsAndShrinksWithItsOffsets)
{
    Copy copy;
    auto panel = copyPanel (copy);
    int sizeChanges = 0;
    panel->onSizeChanged = [&] { ++sizeChanges; };

    EXPECT_EQ (panel->preferredWidth(), 254);
    EXPECT_EQ (panel->preferredHeight(), 200);
    EXPECT_TRUE (panel->addFirstButton.isVisible());
    EXPECT_FALSE (panel->addLastButton.isVisible());
    EXPECT_EQ (panel->addFirstButton.getBounds(), juce::Rectangle<int> (214, 85, 24, 24));

    // With no offsets the last plus is hidden, so this clicks the first one.
    click (panel->addLastButton.isVisible() ? panel->addLastButton : panel->addFirstButton);
    ASSERT_EQ (copy.offsets.size(), 1u);
    EXPECT_EQ (copy.offsets[0].x, 0);
    EXPECT_FALSE (copy.offsets[0].abs);
    EXPECT_EQ (copy.offsets[0].ax, 5);
    // Every insertion has to add an angle too, so that offsets and angles stay the same length.
    EXPECT_EQ (copy.angles, std::vector<int> { 0 });
    EXPECT_EQ (rowTitles (*panel), juce::StringArray { "Offset 1" });
    EXPECT_TRUE (panel->addLastButton.isVisible());
    EXPECT_EQ (panel->offsetGridAt (0)->grid.getBounds().getWidth(), 148);
    EXPECT_EQ (panel->offsetGridAt (0)->grid.getBounds().getHeight(), 148);
    EXPECT_EQ (sizeChanges, 1);

    // One row of 166 x 228: it starts at x 230, the last plus after it and its 8 px gap.
    EXPECT_EQ (panel->offsetRows[0]->getBounds(), juce::Rectangle<int> (230, 4, 166, 228));
    // The plus buttons are centred on the row: 4 + 228 / 2 - 24 / 2 = 106. Across, 198 + 24 + 8 =
    // 230 is where the row starts, 230 + 166 + 8 = 404 is the last plus, and 404 + 24 + 8 = 436 is
    // the panel's width.
    EXPECT_EQ (panel->addFirstButton.getBounds(), juce::Rectangle<int> (198, 106, 24, 24));
    EXPECT_EQ (panel->addLastButton.getBounds(), juce::Rectangle<int> (404, 106, 24, 24));
    EXPECT_EQ (panel->preferredWidth(), 436);
    EXPECT_EQ (panel->preferredHeight(), 238);

    // The front plus puts the new offset first; the last plus appends.
    copy.offsets[0].x = 7;
    click (panel->addFirstButton);
    click (panel->addLastButton);
    ASSERT_EQ (copy.offsets.size(), 3u);
    // The 7 marks the offset that was there before. With one inserted in front and one appended it
    // has moved to index 1.
    EXPECT_EQ (copy.offsets[1].x, 7);
    EXPECT_EQ (rowTitles (*panel), (juce::StringArray { "Offset 1", "Offset 2", "Offset 3" }));
    // Each open row adds its 166 px and a gap of 8, and the final 32 is the last plus with its
    // gap: 230 + 522 + 32 = 784.
    EXPECT_EQ (panel->preferredWidth(), 230 + 3 * (166 + 8) + 32);

    // Collapsing a row narrows it; the panel keeps its height for the highest row.
    panel->offsetRows[1]->setCollapsed (true);
    // A collapsed row takes 30 px instead of 166, so the width falls from 784 to 648.
    EXPECT_EQ (panel->preferredWidth(), 230 + 2 * (166 + 8) + 30 + 8 + 32);
    // The collapsed row is 220 px high and is centred against the open rows of 228, which puts it
    // at 4 + 4 = 8.
    EXPECT_EQ (panel->offsetRows[1]->getY(), (228 - 220) / 2 + 4);

    // Removing everything brings back the first size.
    for (int i = 0; i < 3; ++i)
        panel->removeOffset (0);
    // The remaining offsets move down after each removal, so index 0 was valid all three times.
    EXPECT_EQ (panel->preferredWidth(), 254);
    EXPECT_EQ (panel->preferredHeight(), 200);
    EXPECT_FALSE (panel->addLastButton.isVisible());
}

TEST (ShapeEditors, CopyRowsKeepTheirCollapsedStatesAcrossRebuilds)
{
    Copy copy;
    // Assigning offsets directly leaves angles empty. Building the panel has to bring both lists
    // to the same length.
    copy.offsets = { CopyOffset (1, 0, false, 5, 5), CopyOffset (2, 0, false, 5, 5), CopyOffset (3, 0, false, 5, 5) };
    auto panel = copyPanel (copy);
    EXPECT_EQ (copy.angles, (std::vector<int> { 0, 0, 0 })); // one angle per offset

    panel->offsetRows[2]->setCollapsed (true);
    EXPECT_EQ (panel->rowCollapsed, (std::vector<bool> { false, false, true }));

    // The close button of row 1 removes the first offset; the rest renumber and keep their state.
    panel->offsetRows[0]->closeButton.triggerClick();
    // The first run delivers the click; the second leaves time for work that the click may post in
    // turn.
    runPosted();
    runPosted();
    EXPECT_EQ (rowTitles (*panel), (juce::StringArray { "Offset 1", "Offset 2" }));
    EXPECT_EQ (rowStates (*panel), (std::vector<bool> { false, true }));
    ASSERT_EQ (copy.offsets.size(), 2u);
    EXPECT_EQ (copy.offsets[0].x, 2);
    EXPECT_EQ (copy.angles.size(), 2u);

    // An insertion in front moves the states along; a mode change rebuilds and keeps them.
    panel->insertOffset (0);
    EXPECT_EQ (rowStates (*panel), (std::vector<bool> { false, false, true }));
    panel->modeBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (copy.copyMode, Copy::animate);
    EXPECT_EQ (rowStates (*panel), (std::vector<bool> { false, false, true }));

    // Indices outside the lists change nothing; an insertion index is kept to the list.
    panel->removeOffset (3);
    panel->removeOffset (-1);
    // With three rows, 3 is the first index past the end, so both calls above have to leave the
    // lists alone.
    EXPECT_EQ (copy.offsets.size(), 3u);
    EXPECT_EQ (panel->offsetRows.size(), 3u);
    panel->insertOffset (99);
    panel->insertOffset (-5);
    EXPECT_EQ (copy.offsets.size(), 5u);
    EXPECT_EQ (copy.angles.size(), 5u);
    // The 99 is held to 3 and appends, giving false, false, true, false. The -5 is held to 0 and
    // puts one more open row in front, so the collapsed row ends at index 3.
    EXPECT_EQ (rowStates (*panel), (std::vector<bool> { false, false, false, true, false }));
}

TEST (ShapeEditors, CopyAnglesAreLiveOnlyInInterpolate)
{
    Copy copy;
    copy.offsets = { CopyOffset (4, 0, false, 5, 5), CopyOffset (0, 4, false, 5, 5) };
    // One angle is left out on purpose: the panel has to fill up with 0 and keep the 30 that is
    // there.
    copy.angles = { 30 };
    auto panel = copyPanel (copy);
    ASSERT_EQ (copy.angles, (std::vector<int> { 30, 0 }));
    EXPECT_EQ (panel->offsetGridAt (0)->angleSlider.getValue(), 30.0);
    EXPECT_EQ (panel->offsetGridAt (0)->coordLabel.getText(), "(4, 0)");

    // Looks up the rows by index on each call, because a mode change rebuilds them and a row kept
    // from before would be gone.
    const auto expectAngles = [&] (bool live)
    {
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (panel->offsetGridAt (i)->angleSlider.isEnabled(), live);
            EXPECT_NEAR (panel->offsetGridAt (i)->angleLabel.getAlpha(), live ? 1.0f : 0.5f, 0.01f); // kept in 8 bits
        }
    };
    expectAngles (false);
    panel->modeBox.setSelectedId (Copy::interpolate + 1, juce::sendNotificationSync);
    EXPECT_EQ (copy.copyMode, Copy::interpolate);
    expectAngles (true);

    // Taken after the switch to interpolate and not used after the next mode change, since the
    // reference is valid only until the rows are rebuilt.
    auto& row = *panel->offsetGridAt (1);
    row.angleSlider.setValue (-75.0, juce::sendNotificationSync);
    EXPECT_EQ (copy.angles[1], -75);
    row.grid.mouseDown (pressAt (row.grid, shiftPoint (row.grid, -2, 5)));
    EXPECT_EQ (row.coordLabel.getText(), "(-2, 5)");
    EXPECT_EQ (copy.offsets[1].x, -2);

    panel->modeBox.setSelectedId (Copy::randomLoop + 1, juce::sendNotificationSync);
    expectAngles (false);
}

TEST (ShapeEditors, CopyTimingControls)
{
    // Duration takes a mode flag, a step index and a free length. With the flag false the free
    // length of 500 counts, and step 5 is only remembered.
    Copy copy (Duration (false, 5, 500));
    auto panel = copyPanel (copy);
    // Showing the panel leaves a free step length free.
    EXPECT_FALSE (copy.time.mode);

    panel->gateSlider.setValue (panel->gateSlider.getValueFromText ("50%"), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (copy.gate, 0.5);
    // 900% would be a gate of 9, but the gate stops at 4.
    panel->gateSlider.setValue (panel->gateSlider.getValueFromText ("900%"), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (copy.gate, 4.0);

    // 1/8 is index 4 among the divisions. Choosing a division also has to set mode, or the free
    // length would stay in force.
    panel->rateSlider.setValue (panel->rateSlider.getValueFromText ("1/8"), juce::sendNotificationSync);
    EXPECT_EQ (copy.time.step, 4);
    EXPECT_TRUE (copy.time.mode);
    // Text that names no division must leave the last valid step in place.
    panel->rateSlider.setValue (panel->rateSlider.getValueFromText ("fast"), juce::sendNotificationSync);
    EXPECT_EQ (copy.time.step, 4);

    panel->pinchSlider.setValue (-1.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (copy.pinch, -1.5);

    // Ties a live button to the field it should set, both by reference. The flags have to start as
    // false, because a single click is expected to turn each one true.
    struct Toggle { juce::ToggleButton& button; bool& flag; };
    for (auto t : { Toggle { panel->wrapToggle, copy.wrap }, Toggle { panel->bilateralToggle, copy.bilateral },
                    Toggle { panel->reverseToggle, copy.reverse }, Toggle { panel->infiniteToggle, copy.infinite } })
    {
        SCOPED_TRACE (t.button.getButtonText());
        click (t.button);
        EXPECT_TRUE (t.flag);
    }
}

// For each panel: a user's change reaches the operation and changes what the chain sends.
TEST (EditorEffects, Shape)
{
    const Color red { 63, 0, 0 };
    // One row of the table: make puts the device into the fixture's chain, change works the panel,
    // and before and after are the pads that a press of pad gives on either side of it. The casts
    // from DeviceEditor and Device are static and unchecked, so a new row must name the editor and
    // the operation that belong together. The return type Device& has to be written out, since a
    // lambda without it would return a copy by value.
    struct Case
    {
        const char* name;
        std::function<Device& (OperationFixture&)> make;
        int pad;
        std::function<void (DeviceEditor&)> change;
        std::function<void (Device&)> checkParameter;
        std::vector<int> before, after;
    };
    // A pad number is ten times the row plus the column. A move by (2, 3) takes 11 to 11 + 2 + 30
    // = 43. A vertical flip takes 12, row 1 and column 2, to row 8, so 82. Turning 11 by 180
    // degrees gives 88, and bypass keeps 11 beside it. A copy at (3, 1) adds 24 to the 11.
    const Case cases[] {
        { "Move grid press",
          [] (OperationFixture& f) -> Device& { return f.use<Move> (CopyOffset (1, 0, false, 5, 5)); }, 11,
          [] (DeviceEditor& e)
          {
              auto& grid = static_cast<MoveEditor&> (e).grid;
              grid.mouseDown (pressAt (grid, shiftPoint (grid, 2, 3)));
          },
          [] (Device& d) { EXPECT_EQ (static_cast<Move&> (d).offset.y, 3); },
          { 12 }, { 43 } },
        { "Flip mode Vertical",
          [] (OperationFixture& f) -> Device& { return f.use<Flip>(); }, 12,
          [] (DeviceEditor& e) { static_cast<FlipEditor&> (e).modeBox.setSelectedId (2, juce::sendNotificationSync); },
          [] (Device& d) { EXPECT_EQ (static_cast<Flip&> (d).mode, 1); },
          { 17 }, { 82 } },
        { "Rotate mode 180 with bypass",
          [] (OperationFixture& f) -> Device& { return f.use<Rotate>(); }, 11,
          [] (DeviceEditor& e)
          {
              auto& panel = static_cast<RotateEditor&> (e);
              panel.modeBox.setSelectedId (2, juce::sendNotificationSync);
              click (panel.bypassToggle);
          },
          [] (Device& d) { EXPECT_EQ (static_cast<Rotate&> (d).mode, 1); EXPECT_TRUE (static_cast<Rotate&> (d).bypass); },
          { 81 }, { 11, 88 } },
        { "Copy offset row grid press",
          [] (OperationFixture& f) -> Device& { return f.use<Copy> (Duration (false, 5, 100), 1.0, 0.0, false, false, false,
                                                                  Copy::staticCopy, gridFull, false,
                                                                  std::vector<CopyOffset> { CopyOffset (1, 0, false, 5, 5) }); }, 11,
          [] (DeviceEditor& e)
          {
              auto& grid = static_cast<CopyEditor&> (e).offsetGridAt (0)->grid;
              grid.mouseDown (pressAt (grid, shiftPoint (grid, 3, 1)));
          },
          [] (Device& d) { EXPECT_EQ (static_cast<Copy&> (d).offsets[0].x, 3); },
          { 11, 12 }, { 11, 24 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets a new fixture, so no signal or device carries over. It is declared before
        // the panel, so the panel, which points at the device, is destroyed first.
        OperationFixture f;
        auto& device = c.make (f);
        auto panel = createDeviceEditor (&device);
        ASSERT_NE (panel, nullptr);
        panel->setSize (panel->preferredWidth(), panel->preferredHeight());

        // Returns the pads of the first output that a red press causes. Clearing first drops what
        // the previous call left behind, and the pads are copied before the second signal goes in,
        // so its output is not counted. The check for an empty output matters because front on an
        // empty vector is undefined.
        const auto padsAfterPress = [&]
        {
            f.out.clear();
            f.at (f.project.scheduler.now(), LightTest::listOf ({ LightTest::sig (c.pad, red) }));
            const auto pads = f.out.empty() ? std::vector<int>() : LightTest::padsOf (f.out.front().list);
            f.at (f.project.scheduler.now(), LightTest::listOf ({ LightTest::sig (c.pad) }));
            return pads;
        };

        // Running the chain before the change shows that the device started with another result,
        // so the later difference comes from the panel.
        EXPECT_EQ (padsAfterPress(), c.before);
        c.change (*panel);
        c.checkParameter (device);
        EXPECT_EQ (padsAfterPress(), c.after);
    }
}
