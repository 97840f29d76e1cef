/*
 * Tests the panels of six timing and control operations: what they show when opened, what a moved
 * control writes to the operation, which rows are enabled and where they lie. Panels are built by
 * createDeviceEditor and write to the operation they were given, so it has to outlive them. Slider
 * and combo box changes are sent synchronously, while posted button clicks take effect only once
 * runPosted has run the message loop. The last test also sends signals through a chain, on a clock
 * moved by hand where time matters, and checks what comes out.
 */
#include "../LightTestSupport.h"
#include "UiTestSupport.h"
#include "devices/brisel/lightfx/ui/TimingEditors.h"

#include <functional>

using namespace LightTest;
using UiTest::mouseAt;

namespace
{
    const Color red { 63, 0, 0 };
    // An alpha of 0.5 has no exact 8-bit form: it comes back as 127 / 255 or 128 / 255, about
    // 0.002 off, which a tolerance of one step covers.
    constexpr float alphaStep = 1.0f / 255.0f;   // components keep their alpha in 8 bits

    void runPosted() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    /** The operation's panel as the strip builds it, at its preferred size. */
    template <typename Panel>
    std::unique_ptr<Panel> panelFor (Device& d)
    {
        auto editor = createDeviceEditor (&d);
        auto* panel = dynamic_cast<Panel*> (editor.get());
        // This is an EXPECT because GoogleTest's ASSERT macros return without a value and cannot
        // be used here. Callers have to check for null themselves before they use the panel.
        EXPECT_NE (panel, nullptr) << d.typeId;
        if (panel == nullptr)
            return {};
        // The editor owns the panel until the cast has succeeded, so a panel of the wrong type is
        // still deleted on the early return. From here the typed pointer takes over, and releasing
        // without it would leak.
        editor.release();
        panel->setSize (panel->preferredWidth(), panel->preferredHeight());
        return std::unique_ptr<Panel> (panel);
    }

    // The operations name their length and slider differently, so two accessors hide the names and
    // one body serves all three. The parameters are plain function pointers: lambdas without
    // captures convert to them, but only because the calls name Op and Panel instead of leaving
    // them to be deduced.
    template <typename Op, typename Panel>
    void expectFreeLengthKeptUntilTheSliderMoves (Duration& (*time) (Op&), juce::Slider& (*slider) (Panel&))
    {
        Op op;
        // Set before the panel exists, so the panel opens on a free length of 700 with step 3 in
        // reserve. The slider can show the 3, but if opening wrote that position back, mode would
        // turn true and the 700 would no longer count.
        time (op) = Duration (false, 3, 700);
        auto panel = panelFor<Panel> (op);
        ASSERT_NE (panel, nullptr);
        EXPECT_FALSE (time (op).mode) << op.typeId;
        EXPECT_EQ (time (op).free, 700);
        EXPECT_EQ (slider (*panel).getValue(), 3.0);

        // Step 6 differs from the stored 3, so the slider really moves. JUCE sends no notification
        // when a slider is set to the value it already has.
        slider (*panel).setValue (6.0, juce::sendNotificationSync);
        EXPECT_TRUE (time (op).mode) << op.typeId;
        EXPECT_EQ (time (op).step, 6);
    }
}

TEST (TimingEditors, AFreeLengthStaysFreeUntilTheUserMovesTheDivisionSlider)
{
    expectFreeLengthKeptUntilTheSliderMoves<Delay, DelayEditor> ([] (Delay& d) -> Duration& { return d.time; },
                                                                 [] (DelayEditor& e) -> juce::Slider& { return e.durationSlider; });
    expectFreeLengthKeptUntilTheSliderMoves<Loop, LoopEditor> ([] (Loop& l) -> Duration& { return l.rate; },
                                                               [] (LoopEditor& e) -> juce::Slider& { return e.rateSlider; });
    expectFreeLengthKeptUntilTheSliderMoves<Hold, HoldEditor> ([] (Hold& h) -> Duration& { return h.time; },
                                                               [] (HoldEditor& e) -> juce::Slider& { return e.durationSlider; });
}

TEST (TimingEditors, LoopRepeatsRowFollowsHold)
{
    // Both start states are run, so the panel has to read hold when it is built and cannot pass by
    // reacting to clicks alone.
    for (bool heldAtStart : { false, true })
    {
        Loop loop (Duration::timedDefault(), 1.0, 5, heldAtStart);
        auto panel = panelFor<LoopEditor> (loop);
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->holdToggle.getToggleState(), heldAtStart);
        EXPECT_EQ (panel->repeatsSlider.getValue(), 5.0);

        // The first round needs no click and checks the panel as built; the other two click away
        // and back. Starting from true, the order is true, false, true.
        for (bool held : { heldAtStart, ! heldAtStart, heldAtStart })
        {
            if (panel->holdToggle.getToggleState() != held)
            {
                panel->holdToggle.triggerClick();
                runPosted();
            }
            EXPECT_EQ (loop.hold, held);
            EXPECT_EQ (panel->repeatsSlider.isEnabled(), ! held);
            EXPECT_NEAR (panel->repeatsLabel.getAlpha(), held ? 0.5f : 1.0f, alphaStep);
            // The rate and gate rows do not depend on hold and must stay live in either state.
            EXPECT_TRUE (panel->rateSlider.isEnabled());
            EXPECT_NEAR (panel->gateLabel.getAlpha(), 1.0f, alphaStep);
        }
    }
}

TEST (TimingEditors, HoldModeEnablesAndDimsRows)
{
    Hold hold (Duration::timedDefault(), 1.0, Hold::infinite, true);
    auto panel = panelFor<HoldEditor> (hold);
    ASSERT_NE (panel, nullptr);

    // timedRows covers duration and gate together, and releaseRow covers the release toggle. The
    // label of the mode row is expected at full alpha whatever the mode, since the user needs that
    // row to get out of it.
    auto expectRows = [&] (const char* mode, bool timedRows, bool releaseRow)
    {
        SCOPED_TRACE (mode);
        EXPECT_EQ (panel->modeBox.getText(), mode);
        EXPECT_EQ (panel->durationSlider.isEnabled(), timedRows);
        EXPECT_EQ (panel->gateSlider.isEnabled(), timedRows);
        EXPECT_NEAR (panel->durationLabel.getAlpha(), timedRows ? 1.0f : 0.5f, alphaStep);
        EXPECT_NEAR (panel->gateLabel.getAlpha(), timedRows ? 1.0f : 0.5f, alphaStep);
        EXPECT_EQ (panel->releaseToggle.isEnabled(), releaseRow);
        EXPECT_NEAR (panel->releaseToggle.getAlpha(), releaseRow ? 1.0f : 0.5f, alphaStep);
        EXPECT_NEAR (panel->modeLabel.getAlpha(), 1.0f, alphaStep);
    };

    expectRows ("Infinite", false, true);   // as built
    EXPECT_TRUE (panel->releaseToggle.getToggleState());

    struct Step { int id; const char* mode; bool timedRows, releaseRow; };
    // Starting from Infinite, this order switches the timed rows on, off and on again, and the
    // release row off, on and off. A row that is dimmed but never restored would fail.
    for (auto s : { Step { 2, "Minimum", true, false }, Step { 1, "Trigger", true, true },
                    Step { 3, "Infinite", false, true }, Step { 2, "Minimum", true, false } })
    {
        panel->modeBox.setSelectedId (s.id, juce::sendNotificationSync);
        // The box ids are one above the stored values: id 3 is Infinite, stored as 2.
        EXPECT_EQ (hold.holdMode, s.id - 1);
        expectRows (s.mode, s.timedRows, s.releaseRow);
    }
}

TEST (TimingEditors, OutputSliderSpansMinusOneToFifteenInWholeNumbers)
{
    Output output (4);
    auto panel = panelFor<OutputEditor> (output);
    ASSERT_NE (panel, nullptr);
    auto& slider = panel->targetSlider;
    EXPECT_EQ (slider.getValue(), 4.0);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "4");

    // Presses on the slider, from far left to far right of its track, as a user would drag.
    std::vector<int> written;
    // The slider is 142 px wide at the panel's preferred size, so steps of 3 px give 48 presses
    // for 17 numbers, close enough together that none should be passed over.
    for (int x = 0; x <= slider.getWidth(); x += 3)
    {
        slider.mouseDown (mouseAt (slider, { x, slider.getHeight() / 2 }));
        slider.mouseUp (mouseAt (slider, { x, slider.getHeight() / 2 }));
        EXPECT_EQ ((double) output.target, slider.getValue()) << x;   // a whole number
        // Neighbouring presses often give the same number, so only changes are recorded and the
        // length of the list counts the numbers reached.
        if (written.empty() || written.back() != output.target)
            written.push_back (output.target);
    }
    ASSERT_FALSE (written.empty());
    EXPECT_EQ (written.front(), -1);
    EXPECT_EQ (written.back(), 15);
    EXPECT_GE (written.size(), 17u);   // every number on the way

    // Typed fractions go to the nearest whole number, because target holds whole numbers only.
    slider.setValue (slider.getValueFromText ("7.4"), juce::sendNotificationSync);
    EXPECT_EQ (output.target, 7);
}

TEST (TimingEditors, PanelsLayOutTheirRows)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        std::function<std::unique_ptr<Device>()> make;
        juce::Point<int> size;
        std::vector<std::pair<const char*, R>> bounds;   // child component by its text, expected bounds
    };

    // Finds a direct child by what it shows. Labels and buttons go by their text, the word box
    // stands for the first combo box, and a slider is named by its y position, such as slider28.
    // The text field inside a slider is the slider's child and not the panel's, so it cannot be
    // mistaken for a label.
    auto find = [] (juce::Component& panel, const juce::String& text) -> juce::Component*
    {
        for (auto* c : panel.getChildren())
        {
            if (auto* l = dynamic_cast<juce::Label*> (c); l != nullptr && l->getText() == text)
                return c;
            if (auto* b = dynamic_cast<juce::Button*> (c); b != nullptr && b->getButtonText() == text)
                return c;
            if (auto* box = dynamic_cast<juce::ComboBox*> (c); box != nullptr && text == "box")
                return c;
            if (auto* s = dynamic_cast<juce::Slider*> (c); s != nullptr && text == "slider" + juce::String (s->getY()))
                return c;
        }
        return nullptr;
    };

    // The numbers of a panel fit together. Delay has rows of 24 px every 28 px, so it ends at 28 +
    // 24 = 52, and its label and slider share 56 + 164 = 220. Refresh stacks four rows of 22 to
    // 88. In Clear the 24 px box sits 1 px down in a row of 26.
    const Case cases[] {
        { [] { return std::make_unique<Delay>(); }, { 220, 52 },
          { { "Duration", R (0, 0, 56, 24) }, { "slider0", R (56, 0, 164, 24) }, { "Gate", R (0, 28, 56, 24) }, { "slider28", R (56, 28, 164, 24) } } },
        { [] { return std::make_unique<Loop>(); }, { 220, 102 },
          { { "Rate", R (0, 0, 56, 24) }, { "Gate", R (0, 26, 56, 24) }, { "Repeats", R (0, 52, 56, 24) },
            { "slider52", R (56, 52, 164, 24) }, { "Hold (repeat while held)", R (0, 78, 220, 22) } } },
        { [] { return std::make_unique<Hold>(); }, { 220, 104 },
          { { "Duration", R (0, 0, 56, 24) }, { "Gate", R (0, 26, 56, 24) }, { "Mode", R (0, 52, 56, 24) },
            { "box", R (56, 52, 164, 24) }, { "Release (react on note-off)", R (0, 78, 220, 22) } } },
        { [] { return std::make_unique<Refresh>(); }, { 150, 88 },
          { { "Macro 1", R (0, 0, 150, 22) }, { "Macro 2", R (0, 22, 150, 22) }, { "Macro 3", R (0, 44, 150, 22) },
            { "Macro 4", R (0, 66, 150, 22) } } },
        { [] { return std::make_unique<Clear>(); }, { 180, 26 }, { { "Mode", R (0, 0, 44, 26) }, { "box", R (44, 1, 136, 24) } } },
        { [] { return std::make_unique<Output>(); }, { 190, 26 }, { { "Track", R (0, 0, 48, 26) }, { "slider0", R (48, 0, 142, 26) } } },
    };

    for (const auto& c : cases)
    {
        auto op = c.make();
        SCOPED_TRACE (op->typeId);
        auto panel = createDeviceEditor (op.get());
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (juce::Point<int> (panel->preferredWidth(), panel->preferredHeight()), c.size);
        // Has to come before the search, because sliders are looked up by the y position that the
        // layout gives them. A slider in the wrong row therefore shows up as not found.
        panel->setSize (c.size.x, c.size.y);
        for (const auto& [text, expected] : c.bounds)
        {
            auto* child = find (*panel, text);
            // An ASSERT, because the next line reads through the pointer.
            ASSERT_NE (child, nullptr) << text;
            EXPECT_EQ (child->getBounds(), expected) << text;
        }
    }
}

TEST (TimingEditors, RefreshAndClearShowAndWriteTheirParameters)
{
    Refresh refresh ({ true, false, false, true });
    auto r = panelFor<RefreshEditor> (refresh);
    ASSERT_NE (r, nullptr);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (r->macroToggles[i].getToggleState(), refresh.macros[i]) << i;
    // Clicks one toggle that is on and one that is off, so both directions are checked. Both
    // clicks are posted and a single run of the loop delivers them.
    r->macroToggles[0].triggerClick();
    r->macroToggles[2].triggerClick();
    runPosted();
    EXPECT_EQ (refresh.macros, (std::array<bool, 4> { false, false, true, true }));

    Clear clear (Clear::both);
    auto c = panelFor<ClearEditor> (clear);
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->modeBox.getText(), "Both");
    EXPECT_EQ (c->modeBox.getNumItems(), 3);
    // The ids follow the modes from 1: lights, multi, both.
    c->modeBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (clear.mode, Clear::multi);
}

// One row per panel: a control moved as a user would, the parameter it writes, and what the
// operation's chain then puts out.
TEST (EditorEffects, Timing)
{
    // Runs in the order build, move, check. As in the shape table, the casts are static, so the
    // editor named in move and the operation named in check have to match what build creates.
    struct Row
    {
        const char* name;
        std::function<Device& (OperationFixture&)> build;
        std::function<void (DeviceEditor&)> move;
        std::function<void (OperationFixture&, Device&)> check;
    };

    const Row rows[] {
        { "Delay duration 1/4 -> 1/1",
          [] (OperationFixture& f) -> Device& { return f.use<Delay>(); },
          [] (DeviceEditor& e) { auto& s = static_cast<DelayEditor&> (e).durationSlider; s.setValue (s.getValueFromText ("1/1"), juce::sendNotificationSync); },
          [] (OperationFixture& f, Device& d)
          {
              // 1/1 is index 7 and lasts four beats. At 120 bpm a beat is 500 ms, so the signal is
              // due at 2000. The clock stops at 1999 first to show that nothing has left early.
              EXPECT_EQ (static_cast<Delay&> (d).time.step, 7);
              f.at (0, listOf ({ sig (11, red) }));
              f.clock().advanceTo (1999);
              EXPECT_TRUE (f.out.empty());   // a beat at 120 bpm would have passed it at 500
              f.clock().advanceTo (2100);
              EXPECT_EQ (f.times(), (std::vector<double> { 2000 }));
          } },
        { "Loop repeats 2 -> 4",
          [] (OperationFixture& f) -> Device& { return f.use<Loop>(); },
          [] (DeviceEditor& e) { static_cast<LoopEditor&> (e).repeatsSlider.setValue (4.0, juce::sendNotificationSync); },
          [] (OperationFixture& f, Device& d)
          {
              EXPECT_EQ (static_cast<Loop&> (d).repeats, 4);
              f.at (0, listOf ({ sig (11, red) }));
              f.clock().advanceTo (5000);
              // The count includes the first pass, so 4 repeats end at 1500. Running on to 5000
              // shows that no fifth one follows.
              EXPECT_EQ (f.times(), (std::vector<double> { 0, 500, 1000, 1500 }));
          } },
        { "Hold mode Trigger -> Infinite",
          [] (OperationFixture& f) -> Device& { return f.use<Hold>(); },
          [] (DeviceEditor& e) { static_cast<HoldEditor&> (e).modeBox.setSelectedId (3, juce::sendNotificationSync); },
          [] (OperationFixture& f, Device& d)
          {
              EXPECT_EQ (static_cast<Hold&> (d).holdMode, Hold::infinite);
              f.at (0, listOf ({ sig (11, red) }));
              // The black signal at 10 must not end the light: nothing may come out after the red
              // one, even by 5000.
              f.at (10, listOf ({ sig (11, black) }));
              f.clock().advanceTo (5000);
              EXPECT_EQ (f.colours(), (std::vector<Color> { red }));   // never ends
          } },
        { "Refresh macro 2 on",
          [] (OperationFixture& f) -> Device& { f.project.params.macros = { 5, 6, 7, 8 }; return f.use<Refresh>(); },
          [] (DeviceEditor& e) { static_cast<RefreshEditor&> (e).macroToggles[1].triggerClick(); runPosted(); },
          [] (OperationFixture& f, Device& d)
          {
              EXPECT_EQ (static_cast<Refresh&> (d).macros, (std::array<bool, 4> { false, true, false, false }));
              f.at (0, listOf ({ sig (11) }));
              ASSERT_EQ (f.out.size(), 1u);
              // The project's macros are 5, 6, 7 and 8. Only the second toggle is on, so only the
              // second place takes the project's value, 6, and the others stay at 1.
              EXPECT_EQ (f.out[0].list.signals[0].macros, (std::array<int, 4> { 1, 6, 1, 1 }));
          } },
        { "Clear mode Multi -> Lights",
          [] (OperationFixture& f) -> Device& { return f.use<Clear> (Clear::multi); },
          [] (DeviceEditor& e) { static_cast<ClearEditor&> (e).modeBox.setSelectedId (1, juce::sendNotificationSync); },
          [] (OperationFixture& f, Device& d)
          {
              EXPECT_EQ (static_cast<Clear&> (d).mode, Clear::lights);
              int clears = 0;
              // Counts the calls through a hook in the project's parameters. Lights mode has to
              // call it once for the signal and still pass the signal on, hence the single output.
              f.project.params.clearAll = [&clears] { ++clears; };
              f.at (0, listOf ({ sig (11, black) }));
              EXPECT_EQ (clears, 1);
              EXPECT_EQ (f.out.size(), 1u);
          } },
        { "Output track -1 -> 3",
          [] (OperationFixture& f) -> Device& { return f.use<Output>(); },
          [] (DeviceEditor& e) { static_cast<OutputEditor&> (e).targetSlider.setValue (3.0, juce::sendNotificationSync); },
          [] (OperationFixture& f, Device& d)
          {
              EXPECT_EQ (static_cast<Output&> (d).target, 3);
              // Outputs by number, so that the number the panel wrote shows in the signals.
              LightOutput other (nullptr, nullptr), third (nullptr, nullptr);
              // Only number 3 leads to third, so a panel that wrote any other number would show up
              // as other in the signal.
              f.project.params.outputAt = [&] (int n) { return n == 3 ? &third : &other; };
              f.at (0, listOf ({ sig (11, red) }));
              ASSERT_EQ (f.out.size(), 1u);
              EXPECT_EQ (f.out[0].list.signals[0].output, &third);
              // The hook refers to two outputs that live only in this function, while the fixture
              // lives on, so it is taken out before they go.
              f.project.params.outputAt = nullptr;
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        OperationFixture f;
        auto& op = row.build (f);
        auto panel = createDeviceEditor (&op);
        ASSERT_NE (panel, nullptr);
        panel->setSize (panel->preferredWidth(), panel->preferredHeight());
        // The control is moved before the first signal goes in, so all output seen by check comes
        // from the changed operation.
        row.move (*panel);
        row.check (f, op);
    }
}
