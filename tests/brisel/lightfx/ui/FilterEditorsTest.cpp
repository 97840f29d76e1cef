/*
 * Tests the panels that edit the key, layer and macro filters: layout, control limits, mouse
 * handling and painting. A panel comes from the factory, is tied to a live filter object and
 * writes straight into it, so the tests move a control and then read the filter's own fields. The
 * panel has to be sized first, because the cell positions used for mouse events and pixels follow
 * from its layout. The last test also sends signals through a chain before and after the change,
 * to show that the new parameter reaches the output.
 */
#include "UiTestSupport.h"
#include "../LightTestSupport.h"
#include "devices/brisel/lightfx/ui/FilterEditors.h"

using namespace Lumenstation::Brisel;
using LightTest::listOf;
using LightTest::sig;
using UiTest::mouseAt;
using UiTest::paintedImage;

namespace
{
    // triggerClick() only posts the click, so the message loop has to run briefly before the
    // button's handler has changed anything.
    void click (juce::Button& b)
    {
        b.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    /** The operation's panel from the factory, at its preferred size. */
    template <typename Editor>
    std::unique_ptr<Editor> panelFor (Device& op)
    {
        auto editor = createDeviceEditor (&op);
        auto* typed = dynamic_cast<Editor*> (editor.get());
        if (typed == nullptr)
            return {};
        // Ownership moves over only once the cast has succeeded. A panel of another type is still
        // held by editor, which deletes it on the early return.
        editor.release();
        typed->setSize (typed->preferredWidth(), typed->preferredHeight());
        return std::unique_ptr<Editor> (typed);
    }

    /** The centre of the value cell showing v (1..100) in panel coordinates. */
    juce::Point<int> valuePoint (const MacroFilterEditor& panel, int v)
    {
        // Values count from 1 and cells from 0, so value 37 is cell 36.
        return panel.valueCell (v - 1).getCentre().toInt();
    }

    int countOn (const std::array<bool, 100>& flags) { return (int) std::count (flags.begin(), flags.end(), true); }
}

TEST (KeyFilterEditor, LayoutAndAllNone)
{
    KeyFilter op;
    auto panel = panelFor<KeyFilterEditor> (op);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getWidth(), 216);
    EXPECT_EQ (panel->getHeight(), 132);
    EXPECT_EQ (panel->noneButton.getBounds(), juce::Rectangle<int> (170, 1, 46, 20));
    EXPECT_EQ (panel->allButton.getBounds(), juce::Rectangle<int> (126, 1, 40, 20));
    EXPECT_EQ (panel->allButton.getButtonText(), "All");
    EXPECT_EQ (panel->noneButton.getButtonText(), "None");

    // The picture is 200 x 103, centred, 26 px below the top.
    auto& grid = panel->keyGrid;
    // The area is relative to the grid, so the grid's position is added to compare in panel
    // coordinates. The left edge is (216 - 200) / 2 = 8.
    EXPECT_EQ (grid.area + grid.getPosition(), juce::Rectangle<int> (8, 26, 200, 103));

    grid.mouseDown (mouseAt (grid, grid.cells[0].getCentre()));   // top-left top button
    EXPECT_TRUE (op.filter[1]);

    click (panel->allButton);
    for (int pad : { 0, 9, 90, 100 })   // pads without a button too
        EXPECT_TRUE (op.filter[(size_t) pad]) << pad;
    // Counting over the whole array also covers flags that have no cell to click.
    EXPECT_EQ (std::count (op.filter.begin(), op.filter.end(), true), numPads);

    click (panel->noneButton);
    EXPECT_EQ (std::count (op.filter.begin(), op.filter.end(), true), 0);
}

TEST (LayerFilterEditor, SlidersStartAtTheParametersAndKeepTheirRanges)
{
    LayerFilter op (-7, 12);
    auto panel = panelFor<LayerFilterEditor> (op);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->targetLabel.getText(), "Target");
    EXPECT_EQ (panel->rangeLabel.getText(), "Range");
    EXPECT_EQ (panel->targetSlider.getValue(), -7.0);
    EXPECT_EQ (panel->rangeSlider.getValue(), 12.0);
    EXPECT_EQ (panel->targetSlider.getTextFromValue (-7.0), "-7");
    EXPECT_EQ (panel->targetLabel.getBounds(), juce::Rectangle<int> (0, 0, 48, 24));
    EXPECT_EQ (panel->targetSlider.getBounds(), juce::Rectangle<int> (48, 0, 172, 24));
    EXPECT_EQ (panel->rangeSlider.getBounds(), juce::Rectangle<int> (48, 28, 172, 24));

    // The parameter is held by pointer so that it is read after the slider has moved; a copy would
    // still hold the old value.
    struct Case { juce::Slider* slider; double moveTo; const int* param; int expected; };
    for (auto c : { Case { &panel->rangeSlider, -5.0, &op.range, 0 },
                    Case { &panel->rangeSlider, 250.0, &op.range, 200 },
                    Case { &panel->rangeSlider, 37.0, &op.range, 37 },
                    Case { &panel->targetSlider, -300.0, &op.target, -100 },
                    Case { &panel->targetSlider, 101.0, &op.target, 100 } })
    {
        // The synchronous notification runs the slider's callback inside setValue(), so the
        // parameter can be checked on the next line.
        c.slider->setValue (c.moveTo, juce::sendNotificationSync);
        EXPECT_EQ (*c.param, c.expected) << c.moveTo;
    }
}

TEST (MacroFilterEditor, LayoutAndMacroBox)
{
    MacroFilter op (7);
    auto panel = panelFor<MacroFilterEditor> (op);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getWidth(), 230);
    EXPECT_EQ (panel->getHeight(), 178);
    EXPECT_EQ (panel->macroLabel.getBounds(), juce::Rectangle<int> (0, 0, 42, 24));
    EXPECT_EQ (panel->macroBox.getBounds(), juce::Rectangle<int> (42, 0, 50, 24));
    EXPECT_EQ (panel->noneButton.getBounds(), juce::Rectangle<int> (184, 1, 46, 22));
    EXPECT_EQ (panel->allButton.getBounds(), juce::Rectangle<int> (140, 1, 40, 22));
    EXPECT_EQ (panel->valueArea, juce::Rectangle<int> (0, 28, 230, 150));
    // Ten columns of 230 / 10 = 23 px and ten rows of 150 / 10 = 15 px, each cell inset by 1 px.
    // Cell 36 therefore starts at x = 6 * 23 + 1 = 139 and y = 28 + 3 * 15 + 1 = 74.
    EXPECT_EQ (panel->valueCell (0), juce::Rectangle<float> (1.0f, 29.0f, 21.0f, 13.0f));
    EXPECT_EQ (panel->valueCell (36), juce::Rectangle<float> (139.0f, 74.0f, 21.0f, 13.0f));   // row 3, column 6

    EXPECT_EQ (panel->macroBox.getNumItems(), 4);
    EXPECT_EQ (panel->macroBox.getSelectedId(), 4);   // an out-of-range macro shows limited
    EXPECT_EQ (op.macro, 7);                          // and is left as it is until changed
    // Item ids are the macro numbers themselves, so id 2 stores macro 2.
    panel->macroBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (op.macro, 2);

    click (panel->allButton);
    EXPECT_EQ (countOn (op.filter), 100);
    click (panel->noneButton);
    EXPECT_EQ (countOn (op.filter), 0);
}

TEST (MacroFilterEditor, PressAndDragSwitchEachCellOnceOnEntry)
{
    MacroFilter op;
    auto panel = panelFor<MacroFilterEditor> (op);
    ASSERT_NE (panel, nullptr);
    auto& p = *panel;

    // The press switches the cell and remembers it in lastCell, which keeps the following drag
    // from switching it straight back.
    p.mouseDown (mouseAt (p, valuePoint (p, 37)));
    EXPECT_TRUE (op.filter[36]);
    EXPECT_EQ (p.lastCell, 36);

    // Repeated positions stand for small moves inside one cell. Value 38 comes twice and must end
    // up on; switching on every move would turn it off again.
    for (int v : { 37, 38, 38, 39, 39 })
        p.mouseDrag (mouseAt (p, valuePoint (p, v) + juce::Point<int> (v == 38 ? 3 : 0, 0)));
    EXPECT_TRUE (op.filter[36]);
    EXPECT_TRUE (op.filter[37]);
    EXPECT_TRUE (op.filter[38]);
    EXPECT_EQ (countOn (op.filter), 3);

    // Cell 38 was the last one entered, so coming back to 36 counts as a new entry and switches it
    // off.
    p.mouseDrag (mouseAt (p, valuePoint (p, 37)));   // back into 37
    EXPECT_FALSE (op.filter[36]);

    // Outside the grid nothing changes and the slot keeps its cell.
    p.mouseDrag (mouseAt (p, { 5, 5 }));
    // lastCell is still 36 after the trip outside, so this is no new entry and the flag stays off.
    p.mouseDrag (mouseAt (p, valuePoint (p, 37)));
    EXPECT_FALSE (op.filter[36]);
    EXPECT_EQ (countOn (op.filter), 2);

    // The edges of a cell: the last pixel row and column still belong to it.
    p.setMacroFromMouse ({ 229, 177 });
    // Column 229 / 23 = 9 and row (177 - 28) / 15 = 9 make index 99.
    EXPECT_TRUE (op.filter[99]);
    p.setMacroFromMouse ({ 23, 28 });
    // x = 23 is the first pixel of column 1 and y = 28 the first of row 0, which gives index 1.
    EXPECT_TRUE (op.filter[1]);
    p.setMacroFromMouse ({ 230, 177 });
    p.setMacroFromMouse ({ 0, 27 });
    // x = 230 is one pixel past the right edge and y = 27 one above the grid, so only the two hits
    // are added to the two flags left from the drag.
    EXPECT_EQ (countOn (op.filter), 4);

    // A new press starts afresh, even on the cell the last drag ended on.
    p.mouseDown (mouseAt (p, valuePoint (p, 37)));
    EXPECT_TRUE (op.filter[36]);
}

TEST (MacroFilterEditor, CellsShowStateAndTheCurrentMacroValueIsOutlined)
{
    // Declared before the chain, which keeps a pointer into its parameters, so that it is
    // destroyed after the chain.
    LightTest::ProjectFixture fixture;
    fixture.project.params.macros = { 1, 50, 1, 1 };
    Chain chain;
    chain.params = &fixture.project.params;
    chain.add (std::make_unique<MacroFilter> (2));
    auto& op = static_cast<MacroFilter&> (*chain.devices[0]);
    op.filter[0] = true;
    auto panel = panelFor<MacroFilterEditor> (op);
    ASSERT_NE (panel, nullptr);

    // Samples the first pixel column of a cell, where an outline would cover the fill, at half the
    // cell's height.
    const auto leftEdgeOf = [&] (int v) { auto r = panel->valueCell (v - 1); return juce::Point<int> ((int) r.getX(), (int) r.getCentreY()); };
    const auto pixel = [] (const juce::Image& image, juce::Point<int> at) { return image.getPixelAt (at.x, at.y).getARGB(); };

    auto image = paintedImage (*panel);
    EXPECT_EQ (pixel (image, leftEdgeOf (50)), 0xFFFFFFFFu);   // macro 2 is at 50
    EXPECT_EQ (pixel (image, leftEdgeOf (1)), 0xFF34C759u);    // on, not outlined
    EXPECT_EQ (pixel (image, leftEdgeOf (2)), 0xFF2C2C2Cu);
    // Cell 0 fills x = 1 to 21 and cell 1 starts at 24, so x = 22 lies between them and stays
    // transparent.
    EXPECT_EQ (pixel (image, leftEdgeOf (2) - juce::Point<int> (2, 0)), 0u);   // the gap between cells

    // The outline follows the macro chosen in the box, so it moves from value 50 to value 1
    // although no macro value has changed.
    panel->macroBox.setSelectedId (1, juce::sendNotificationSync);   // macro 1 is at 1
    image = paintedImage (*panel);
    EXPECT_EQ (pixel (image, leftEdgeOf (50)), 0xFF2C2C2Cu);
    // This cell is on as well, so the white shows that the outline is drawn over the green fill.
    EXPECT_EQ (pixel (image, leftEdgeOf (1)), 0xFFFFFFFFu);

    // Without shared parameters no cell is outlined.
    MacroFilter loose (2);
    auto loosePanel = panelFor<MacroFilterEditor> (loose);
    image = paintedImage (*loosePanel);
    for (int v : { 1, 50 })
        EXPECT_EQ (pixel (image, leftEdgeOf (v)), 0xFF2C2C2Cu) << v;
}

// For each panel: a control moved as the user moves it changes the parameter, and the chain's
// output follows.
TEST (EditorEffects, Filter)
{
    struct Row
    {
        const char* name;
        // A factory rather than a ready device, because the rows are const and a unique_ptr could
        // not be moved out of them.
        std::function<std::unique_ptr<Device>()> make;
        std::function<void (DeviceEditor&)> moveControl;
        // Must be false on a fresh device and true after the control has moved, so a row cannot
        // pass on a value that was set from the start.
        std::function<bool (Device&)> parameterChanged;
        SignalList input;
        std::vector<int> padsBefore, padsAfter;
    };

    // Macros count from 1 but the array from 0, so macro 2 is at index 1.
    auto withMacro2 = [] (int pad, int value) { auto s = sig (pad); s.macros[1] = value; return s; };

    // The expected pads follow from the filter rules. With target 0, a range of 2 lets layer -2
    // through but not 3. Macro value 100 is looked up at flag 99, so 99 and 0 are held back when
    // that flag alone is set.
    const Row rows[] = {
        { "key grid: press pad 12",
          [] { return std::make_unique<KeyFilter>(); },
          [] (DeviceEditor& e)
          {
              auto& grid = dynamic_cast<KeyFilterEditor&> (e).keyGrid;
              // rectForPad() turns the pad number into the index of its cell.
              grid.mouseDown (mouseAt (grid, grid.cells[(size_t) rectForPad (12)].getCentre()));
          },
          [] (Device& d) { return static_cast<KeyFilter&> (d).filter[12]; },
          listOf ({ sig (11), sig (12), sig (13) }), {}, { 12 } },
        { "layer range slider to 2",
          [] { return std::make_unique<LayerFilter> (0, 0); },
          [] (DeviceEditor& e) { dynamic_cast<LayerFilterEditor&> (e).rangeSlider.setValue (2.0, juce::sendNotificationSync); },
          [] (Device& d) { return static_cast<LayerFilter&> (d).range == 2; },
          listOf ({ sig (11, {}, 0), sig (12, {}, -2), sig (13, {}, 3) }), { 11 }, { 11, 12 } },
        { "macro box to 2",
          [] { auto f = std::make_unique<MacroFilter> (1); f->filter[99] = true; return f; },
          [] (DeviceEditor& e) { dynamic_cast<MacroFilterEditor&> (e).macroBox.setSelectedId (2, juce::sendNotificationSync); },
          [] (Device& d) { return static_cast<MacroFilter&> (d).macro == 2; },
          listOf ({ withMacro2 (11, 100), withMacro2 (12, 0) }), {}, { 11 } },
        { "macro value 100 pressed",
          [] { return std::make_unique<MacroFilter> (2); },
          [] (DeviceEditor& e)
          {
              auto& p = dynamic_cast<MacroFilterEditor&> (e);
              p.mouseDown (mouseAt (p, valuePoint (p, 100)));
          },
          [] (Device& d) { return static_cast<MacroFilter&> (d).filter[99]; },
          listOf ({ withMacro2 (11, 100), withMacro2 (12, 99), withMacro2 (13, 0) }), {}, { 11 } },
    };

    for (const auto& row : rows)
    {
        // Each row gets its own chain and output list, so nothing carries over from the row
        // before.
        LightTest::OperationFixture f;
        f.chain.add (row.make());
        auto& op = *f.chain.devices[0];
        auto panel = createDeviceEditor (&op);
        ASSERT_NE (panel, nullptr) << row.name;
        // Without a size the cells have no place to press.
        panel->setSize (panel->preferredWidth(), panel->preferredHeight());

        const auto padsOut = [&f, &row]
        {
            // Clearing first keeps the signals of the earlier run out of the second result.
            f.out.clear();
            f.chain.receive (row.input);
            std::vector<int> pads;
            for (auto& e : f.out)
                for (int p : LightTest::padsOf (e.list))
                    pads.push_back (p);
            return pads;
        };

        // The output is taken before the control moves, so the later difference can only come from
        // that move.
        EXPECT_EQ (padsOut(), row.padsBefore) << row.name;
        EXPECT_FALSE (row.parameterChanged (op)) << row.name;
        row.moveControl (*panel);
        EXPECT_TRUE (row.parameterChanged (op)) << row.name;
        EXPECT_EQ (padsOut(), row.padsAfter) << row.name;
    }
}
