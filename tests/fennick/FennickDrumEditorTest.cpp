/*
 * Tests the drum pattern editor through its controls and through mouse events handed straight to
 * its views. EditorFixture points the editor at the first of two patterns held side by side, and
 * most tests act on a view and then read the pattern's bytes, so they show which byte an action
 * writes and which it leaves alone. Lengths, flags and step numbers outside their range are fed in
 * on purpose, since patterns can hold any byte. The last test edits a pattern on a connected
 * emulated device, transfers it and compares the device's stored image.
 */
#include "FennickTestSupport.h"
#include "devices/fennick/FennickSequencer.h"
#include <array>

using namespace Lumenstation;
using namespace Lumenstation::Fennick;
using namespace FennickTest;

namespace
{
constexpr int left = juce::ModifierKeys::leftButtonModifier, right = juce::ModifierKeys::rightButtonModifier;

// The press position and time in the event equal the current ones and the dragged flag is false,
// even for a drag. A view tested this way has to remember its own press and cannot rely on the
// event's drag distance.
juce::MouseEvent mouse (juce::Component& c, juce::Point<float> pos, int mods = left, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys (mods),
                             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, pos, now, clicks, false);
}

/** The drum editor on the first of two adjacent patterns (the second shows stray writes), laid
    out at a given size. Cells are 52 x 52. */
struct EditorFixture
{
    // The patterns are reset before the editor gets one, so a test starts from 16 steps with no
    // cell on.
    explicit EditorFixture (int width = 1000, int height = 760)
    {
        for (auto& p : patterns)
            resetDrumPattern (p);
        editor.setSize (width, height);
        editor.setPattern (&patterns[0]);
    }

    // There is no drum view while the editor has no pattern, so this and the accessors built on it
    // may be used only after a non-null setPattern().
    DrumSequencer& view()    { return *editor.getDrumView(); }
    DrumGrid& grid()         { return view().getGrid(); }
    DrumMenu& menu()         { return view().getMenu(); }
    DrumPatternData& p()     { return patterns[0]; }

    // The centre of a cell in grid coordinates: step 2 of voice 1 is at (130, 78).
    static juce::Point<float> cell (int step, int voice)  { return { step * 52.0f + 26.0f, voice * 52.0f + 26.0f }; }

    // Events go directly to the grid without hit testing, so positions outside it are delivered
    // too. The release comes at the last point of the path, or at the press when the path is
    // empty.
    void stroke (juce::Point<float> from, std::initializer_list<juce::Point<float>> path, int mods = left)
    {
        grid().mouseDown (mouse (grid(), from, mods));
        for (auto pos : path)
            grid().mouseDrag (mouse (grid(), pos, mods));
        grid().mouseUp (mouse (grid(), path.size() > 0 ? *(path.end() - 1) : from, mods));
    }
    void click (int step, int voice, int mods = left)     { stroke (cell (step, voice), {}, mods); }

    // The name must belong to an entry whose control is a combo box; the slider accessor below has
    // the same condition for sliders.
    juce::ComboBox& box (const juce::String& name)        { return *dynamic_cast<juce::ComboBox*> (menu().findControl (name)); }
    juce::Slider& slider (const juce::String& name)       { return *dynamic_cast<juce::Slider*> (menu().findControl (name)); }

    // Declared before the editor, which holds a pointer into it, so the patterns outlive the
    // editor. Being adjacent, the second record catches writes that run past the end of the first.
    std::array<DrumPatternData, 2> patterns {};
    FennickDrumEditor editor;
};
} // namespace

TEST (FennickDrumEditor, ToolbarControlsMapToThePatternAndShowStoredBytesClamped)
{
    EditorFixture f;
    auto& e = f.editor;
    EXPECT_EQ (e.getLengthSlider().getName(), "DrumLength_Slider");
    EXPECT_EQ (e.getStepBox().getNumItems(), 8);
    EXPECT_EQ (e.getStepBox().getItemText (5), "1/16T");

    e.getStepBox().setSelectedItemIndex (5, juce::sendNotificationSync);
    e.getProbabilitySlider().setValue (37, juce::sendNotificationSync);
    e.getFlamSlider().setValue (6, juce::sendNotificationSync);
    e.getLengthSlider().setValue (12, juce::sendNotificationSync);
    EXPECT_EQ (f.p().stepSize, 5);
    EXPECT_EQ (f.p().probability, 37);
    EXPECT_EQ (f.p().flam, 6);
    EXPECT_EQ (f.p().length, 12);
    // One step is 52 px wide, so the grid, the ruler and the lane must all follow the slider to 12
    // steps.
    EXPECT_EQ (f.grid().getWidth(), 12 * 52);
    EXPECT_EQ (f.view().getIndex().getNumSteps(), 12);
    EXPECT_EQ (f.view().getCVLane().getNumSteps(), 12);

    // Out-of-range bytes are shown clamped and kept until the user picks a value.
    DrumPatternData odd;
    resetDrumPattern (odd);
    // 9 is past the last of the eight step sizes, so that last item is shown; 200 shows as 100,
    // length 0 as 1, and any polymeter byte other than 0 as ON.
    odd.stepSize = 9;
    odd.probability = 200;
    odd.length = 0;
    odd.polymeter = 5;
    e.setPattern (&odd);
    EXPECT_EQ (e.getStepBox().getText(), "1/32T");
    EXPECT_EQ (e.getProbabilitySlider().getValue(), 100.0);
    EXPECT_EQ (e.getLengthSlider().getValue(), 1.0);
    EXPECT_EQ (e.getPolyBox().getText(), "ON");
    // Loading a pattern must not write the clamped values back, or merely opening it would change
    // it.
    EXPECT_EQ (odd.stepSize, 9);
    EXPECT_EQ (odd.probability, 200);
    EXPECT_EQ (odd.length, 0);
}

TEST (FennickDrumEditor, PolymeterCopiesTheLengthAndTheGridFollowsThePolyLengths)
{
    EditorFixture f;
    auto& keyboard = f.view().getKeyboard();
    f.editor.getLengthSlider().setValue (24, juce::sendNotificationSync);
    for (int v = 0; v < numDrumVoices; ++v)
        EXPECT_FALSE (keyboard.getPolySlider (v).isVisible());

    // Switching on copies the current length to the voices, so the grid keeps its 24 steps at the
    // moment of the switch.
    f.editor.getPolyBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (f.p().polymeter, 1);
    for (int v = 0; v < numDrumVoices; ++v)
    {
        EXPECT_EQ (f.p().polyLength[v], 24);
        EXPECT_TRUE (keyboard.getPolySlider (v).isVisible());
        EXPECT_EQ (keyboard.getPolySlider (v).getValue(), 24.0);
    }
    EXPECT_EQ (f.grid().getWidth(), 24 * 52);

    // The length alone changes nothing on screen; a poly length widens the ruler and the lane.
    f.editor.getLengthSlider().setValue (8, juce::sendNotificationSync);
    EXPECT_EQ (f.p().length, 8);
    EXPECT_EQ (f.view().getIndex().getNumSteps(), 24);
    // With polymeter on, the longest voice sets the number of steps shown: one voice at 40 is
    // enough, though the others stay at 24.
    keyboard.getPolySlider (3).setValue (40, juce::sendNotificationSync);
    EXPECT_EQ (f.p().polyLength[3], 40);
    EXPECT_EQ (f.view().getIndex().getNumSteps(), 40);
    EXPECT_EQ (f.view().getIndex().getWidth(), 40 * 52);
    EXPECT_EQ (f.view().getCVLane().getNumSteps(), 40);

    // Off: the poly lengths stay, the grid goes back to the length and the sliders hide.
    f.editor.getPolyBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (f.p().polyLength[3], 40);
    EXPECT_EQ (f.grid().getWidth(), 8 * 52);
    EXPECT_FALSE (keyboard.getPolySlider (3).isVisible());
}

TEST (FennickDrumEditor, AutomationStripNeedsThreeHundredPixelsAndSitsUnderTheGrid)
{
    EditorFixture f;
    auto& view = f.view();
    view.setBounds (0, 0, 1000, 700);
    // 16 steps of 52 px are wider than 1000 - 160 - 12, so the grid keeps 12 px for its bar: 520 + 12.
    EXPECT_TRUE (view.isCVShown());
    // The voice list takes 160 px on the left and the ruler 40 px at the top. Ten rows of 52 and
    // the 12 px bar make 532, so the lane starts at 572. The lane and the ruler are 12 px narrower
    // than the grid's viewport.
    EXPECT_EQ (view.getGridViewport().getBounds(), juce::Rectangle<int> (160, 40, 840, 532));
    EXPECT_EQ (view.getCVTop(), 572);
    EXPECT_EQ (view.getCVViewport().getBounds(), juce::Rectangle<int> (160, 572, 828, 52));
    EXPECT_EQ (view.getRulerViewport().getBounds(), juce::Rectangle<int> (160, 0, 828, 40));

    view.setBounds (0, 0, 1000, 300);
    EXPECT_TRUE (view.isCVShown());
    // At the smallest height that still shows it, the lane sits on the bottom edge: 300 - 52 =
    // 248.
    EXPECT_EQ (view.getCVViewport().getBounds(), juce::Rectangle<int> (160, 248, 828, 52));

    view.setBounds (0, 0, 1000, 299);
    EXPECT_FALSE (view.isCVShown());
    EXPECT_FALSE (view.getCVViewport().isVisible());
    // One pixel less and the grid takes the lane's space: 299 - 40 = 259.
    EXPECT_EQ (view.getGridViewport().getBounds(), juce::Rectangle<int> (160, 40, 840, 259));

    // The voice list follows the grid vertically, the ruler and the lane horizontally.
    view.setBounds (0, 0, 600, 400);
    view.getGridViewport().setViewPosition (104, 52);
    EXPECT_EQ (view.getKeyboardViewport().getViewPositionY(), 52);
    EXPECT_EQ (view.getRulerViewport().getViewPositionX(), 104);
    EXPECT_EQ (view.getCVViewport().getViewPositionX(), 104);
}

TEST (FennickDrumEditor, ANullPatternDropsTheViewAndTheNextBuildsANewOne)
{
    EditorFixture f;
    f.editor.setPattern (nullptr);
    EXPECT_EQ (f.editor.getDrumView(), nullptr);
    f.editor.getLengthSlider().setValue (5, juce::sendNotificationSync);   // nothing to edit
    EXPECT_EQ (f.p().length, 16);

    f.editor.setPattern (&f.patterns[1]);
    ASSERT_NE (f.editor.getDrumView(), nullptr);
    EXPECT_EQ (f.grid().getCellWidth(), 52.0f);
    EXPECT_EQ (f.grid().getRowHeight(), 52.0f);
    // No resize follows the call, so setPattern() itself has to lay out the view it builds.
    EXPECT_EQ (f.editor.getDrumView()->getBounds(), f.editor.getContentArea());
}

TEST (FennickDrumGrid, StrokesEitherOnlySetOrOnlyClear)
{
    EditorFixture f;
    // Several flags besides the on bit, so a stroke that rewrites this cell instead of skipping it
    // would show.
    f.p().active[0][2] = 0x1f;
    f.p().quantization[0][2] = 9;

    // From an empty cell: the empty ones come on plain, the on one keeps its flags and timing.
    f.p().quantization[0][1] = 5;
    // The cell under the press decides the mode for the whole stroke. This one is off, so the
    // stroke only switches cells on.
    f.stroke (EditorFixture::cell (0, 0), { EditorFixture::cell (1, 0), EditorFixture::cell (2, 0), EditorFixture::cell (3, 0) });
    EXPECT_EQ (std::vector<int> (f.p().active[0], f.p().active[0] + 5), (std::vector<int> { 1, 1, 0x1f, 1, 0 }));
    EXPECT_EQ (f.p().quantization[0][1], 0);
    EXPECT_EQ (f.p().quantization[0][2], 9);

    // From an on cell: every on cell crossed is cleared with its flags and timing.
    f.stroke (EditorFixture::cell (2, 0), { EditorFixture::cell (1, 0), EditorFixture::cell (0, 0) });
    EXPECT_EQ (std::vector<int> (f.p().active[0], f.p().active[0] + 5), (std::vector<int> { 0, 0, 0, 1, 0 }));
    EXPECT_EQ (f.p().quantization[0][2], 0);

    // A drag with the right button paints nothing.
    f.stroke (EditorFixture::cell (5, 1), { EditorFixture::cell (6, 1) }, right);
    EXPECT_EQ (f.p().active[1][5] | f.p().active[1][6], 0);
}

TEST (FennickDrumGrid, RowsEndAtTheirVoiceLengthAndStoredLengthsNeverReachPastTheVoice)
{
    EditorFixture f;
    f.editor.getPolyBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    f.view().getKeyboard().getPolySlider (1).setValue (8, juce::sendNotificationSync);
    EXPECT_EQ (f.grid().voiceLength (0), 16);
    EXPECT_EQ (f.grid().voiceLength (1), 8);
    // Step 12 lies past voice 1's eight steps but inside voice 0's sixteen, so the same step is
    // refused in one row and accepted in the other.
    f.click (12, 1);
    f.click (12, 0);
    EXPECT_EQ (f.p().active[1][12], 0);
    EXPECT_EQ (f.p().active[0][12], 1);
    f.click (3, numDrumVoices);   // below the last row
    EXPECT_EQ (f.view().getStepFlags (numDrumVoices, 3), nullptr);
    EXPECT_EQ (f.view().getStepFlags (0, 64), nullptr);
    EXPECT_EQ (f.view().getStepFlags (0, -1), nullptr);

    // Lengths from a device or file can be any byte: the views stop at 64 steps, strokes past
    // them touch nothing (neither the pattern's other bytes nor the next record), the bytes stay.
    for (auto [polymeter, length, poly] : { std::tuple { 0, 255, 16 }, std::tuple { 1, 16, 200 } })
    {
        SCOPED_TRACE (polymeter);
        // The neighbour gets a pattern of its own, so a stray write of 0 or 1 is visible. Timing
        // is set to 4 below for the same reason: switching a cell on must reset it to 0.
        std::memset (&f.patterns[1], 0xaa, sizeof (DrumPatternData));
        std::memset (f.p().active, 0, sizeof (f.p().active));
        std::memset (f.p().quantization, 4, sizeof (f.p().quantization));
        f.p().polymeter = (Byte) polymeter;
        f.p().length = (Byte) length;
        std::fill (std::begin (f.p().polyLength), std::end (f.p().polyLength), (Byte) poly);
        // The bytes were changed behind the editor's back, so the same pointer is set again to
        // make the views read them.
        f.editor.setPattern (&f.p());
        EXPECT_EQ (f.grid().getWidth(), 64 * 52);
        EXPECT_EQ (f.view().getIndex().getNumSteps(), 64);
        EXPECT_EQ (f.view().getCVLane().getNumSteps(), 64);

        // Taken after the setup and before the stroke, so it differs from the result only in the
        // two cells the stroke may touch.
        auto expected = f.patterns;
        expected[0].active[9][62] = expected[0].active[9][63] = 1;
        expected[0].quantization[9][62] = expected[0].quantization[9][63] = 0;
        f.stroke (EditorFixture::cell (62, 9), { EditorFixture::cell (63, 9), EditorFixture::cell (64, 9), EditorFixture::cell (100, 9),
                                                 EditorFixture::cell (254, 9) });
        f.grid().mouseDown (mouse (f.grid(), EditorFixture::cell (200, 9), right));
        // Compares both records at once, which covers bytes of the first pattern outside the grid
        // as well as the whole second one.
        EXPECT_EQ (std::memcmp (expected.data(), f.patterns.data(), sizeof (expected)), 0);
        EXPECT_FALSE (f.view().isStepMenuVisible());

        juce::Image image (juce::Image::ARGB, 64 * 52, 10 * 52, true);
        juce::Graphics g (image);
        f.grid().paintEntireComponent (g, false);
        // Painting and clearing also walk the stored lengths. Clearing changes the first pattern,
        // so only the second is compared afterwards.
        f.grid().clear();
        EXPECT_EQ (std::memcmp (&expected[1], &f.patterns[1], sizeof (DrumPatternData)), 0);
        EXPECT_EQ (f.p().length, length);
        EXPECT_EQ (f.p().polyLength[0], poly);
    }
}

TEST (FennickDrumGrid, BlocksShowAccentAndMicroTimingWithinTheCell)
{
    EditorFixture f;
    f.click (2, 1);
    auto& g = f.grid();
    const float rowTop = 52.0f;
    // A plain block leaves 2 px on each side and is centred in its row: 14.56 above, 22.88 high,
    // 14.56 below. An accent stretches it to the full 48.
    EXPECT_EQ (g.blockBounds (1, 2), juce::Rectangle<float> (2 * 52 + 2, rowTop + 14.56f, 48, 22.88f));
    f.p().active[1][2] |= DrumStep::accent;
    EXPECT_EQ (g.blockBounds (1, 2), juce::Rectangle<float> (2 * 52 + 2, rowTop + 2, 48, 48));
    // The left edge moves right while the right edge stays, so shift and width add up to 48.
    // Stored 23 already leaves just 8 px, and 200 is drawn the same way. Here left is a shift in
    // pixels and hides the mouse button constant.
    for (auto [stored, left, width] : { std::tuple { 23, 40.0f, 8.0f }, std::tuple { 200, 40.0f, 8.0f }, std::tuple { 6, 13.0f, 35.0f } })
    {
        f.p().quantization[1][2] = (Byte) stored;
        EXPECT_FLOAT_EQ (g.blockBounds (1, 2).getX(), 2 * 52 + 2 + left) << stored;
        EXPECT_FLOAT_EQ (g.blockBounds (1, 2).getWidth(), width) << stored;
    }
}

TEST (FennickDrumMenu, GeometryOfTheSixEntries)
{
    EditorFixture f;
    auto& menu = f.menu();
    ASSERT_EQ (menu.getNumItems(), 6);
    EXPECT_EQ (menu.getWidth(), 240);
    // Six rows 34 px apart start at 30; the last control ends at 226, which leaves 14 px below it.
    EXPECT_EQ (menu.getHeight(), 240);
    const char* names[] { "Accent", "Flam", "Prob", "Note Repeat", "Repeat x", "Micro-timing" };
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (names[i]);
        EXPECT_EQ (menu.getLabel (i)->getText(), names[i]);
        EXPECT_EQ (menu.getLabel (i)->getBounds(), juce::Rectangle<int> (6, 30 + 34 * i, 140, 26));
        EXPECT_EQ (menu.getControl (i)->getBounds(), juce::Rectangle<int> (154, 30 + 34 * i, 80, 26));
        EXPECT_EQ (menu.getControl (i)->getName(), names[i]);
    }
    EXPECT_EQ (f.box ("Repeat x").getItemText (3), "8");

    // An entry whose class does not match its kind is dropped.
    menu.addItem (std::make_unique<DrumSpace::MenuItem> ("Odd", DrumSpace::MenuItem::sliderKind, 0, 0, 80.0f, 26.0f, nullptr, nullptr));
    EXPECT_EQ (menu.getNumItems(), 6);
    EXPECT_EQ (menu.getHeight(), 240);
}

TEST (FennickDrumMenu, RightClickOpensItOnStepsThatAreOnAndPlacesItInsideTheView)
{
    EditorFixture f;
    auto& view = f.view();
    view.setBounds (0, 0, 1000, 700);

    f.click (4, 2, right);   // off cell: nothing
    EXPECT_FALSE (view.isStepMenuVisible());
    EXPECT_EQ (f.p().active[2][4], 0);

    f.click (1, 2);
    f.click (1, 2, right);
    ASSERT_TRUE (view.isStepMenuVisible());
    // The title counts steps from 1, while getTargetStep() counts from 0.
    EXPECT_EQ (f.menu().getTitle().getText(), "SideStick  -  Step 2");
    // The press at (78, 130) in the grid is moved by the voice list's 160 and the ruler's 40 into
    // view coordinates.
    EXPECT_EQ (f.menu().getPosition(), juce::Point<int> (160 + 78, 40 + 130));
    EXPECT_EQ (f.menu().getTargetStep(), 1);
    EXPECT_EQ (f.menu().getTargetVoice(), 2);

    // Any press on the grid while it is open only closes it.
    f.click (6, 6);
    EXPECT_FALSE (view.isStepMenuVisible());
    EXPECT_EQ (f.p().active[6][6], 0);

    // Near the bottom right corner it opens above and to the left of the press.
    f.click (15, 9);
    f.grid().mouseDown (mouse (f.grid(), { 15 * 52 + 40, 9 * 52 + 40 }, right));
    ASSERT_TRUE (view.isStepMenuVisible());
    // The press is at (980, 548) in the view. A menu of 240 x 240 would pass both the right and
    // the bottom edge, so it is placed on the other side of the press in each direction.
    EXPECT_EQ (f.menu().getPosition(), juce::Point<int> (160 + 820 - 240, 40 + 508 - 240));
    EXPECT_TRUE (view.getLocalBounds().contains (f.menu().getBounds()));

    // Opened on a view too small for it, it stays at the top left.
    view.setBounds (0, 0, 200, 200);
    // Turning the menu round would give negative coordinates here, since the view is smaller than
    // the menu; the position is held at 0.
    view.showStepMenu (10, 10, 15, 9);
    EXPECT_EQ (f.menu().getPosition(), juce::Point<int> (0, 0));
}

TEST (FennickDrumMenu, EntriesEditTheCellsFlagsAndMicroTiming)
{
    EditorFixture f;
    f.click (3, 0);
    f.p().active[0][3] |= DrumStep::accent;
    // The position comes first, then step and voice; the controls are loaded from that cell before
    // the checks below.
    f.view().showStepMenu (3 * 52, 10, 3, 0);
    EXPECT_EQ (f.box ("Accent").getText(), "ON");
    EXPECT_EQ (f.box ("Flam").getText(), "OFF");
    EXPECT_TRUE (f.box ("Flam").isEnabled());

    f.box ("Flam").setSelectedItemIndex (1, juce::sendNotificationSync);
    f.box ("Prob").setSelectedItemIndex (1, juce::sendNotificationSync);
    f.box ("Accent").setSelectedItemIndex (0, juce::sendNotificationSync);
    // Each box changes its own flag only: accent goes, flam and prob come, and the on bit stays.
    EXPECT_EQ (f.p().active[0][3], DrumStep::on | DrumStep::flam | DrumStep::prob);

    // "Repeat x" is greyed out until Note Repeat is on; its count survives Note Repeat going off.
    EXPECT_FALSE (f.box ("Repeat x").isEnabled());
    EXPECT_FALSE (f.menu().getLabel (4)->isEnabled());
    f.box ("Note Repeat").setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_TRUE (f.box ("Repeat x").isEnabled());
    f.box ("Repeat x").setSelectedItemIndex (3, juce::sendNotificationSync);
    // Item 3 is stored as 3 shifted up by five bits, 60 in hex.
    EXPECT_EQ (f.p().active[0][3] & DrumStep::repeatMask, 0x60);
    f.box ("Note Repeat").setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_FALSE (f.box ("Repeat x").isEnabled());
    EXPECT_EQ (f.p().active[0][3] & DrumStep::repeatMask, 0x60);
    f.box ("Note Repeat").setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (f.box ("Repeat x").getText(), "8");

    f.slider ("Micro-timing").setValue (23, juce::sendNotificationSync);
    EXPECT_EQ (f.p().quantization[0][3], 23);
    // Changing the timing in the menu moves the block in the grid, and 23 shifts it by the 40 px
    // limit.
    EXPECT_FLOAT_EQ (f.grid().blockBounds (0, 3).getX(), 3 * 52 + 2 + 40);

    // A cell outside the pattern: flags read OFF and disabled, and changes are dropped.
    const auto before = f.patterns;
    // Step 70 is past the 64 a voice has, so the menu finds no flags to show.
    f.menu().showAt (0, 0, 70, 0);
    EXPECT_FALSE (f.box ("Accent").isEnabled());
    EXPECT_EQ (f.box ("Repeat x").getText(), "1");
    // Setting an item from code works on a disabled box too, so this reaches the change handler,
    // which has to drop the value itself.
    f.box ("Accent").setSelectedItemIndex (1, juce::sendNotificationSync);
    f.box ("Repeat x").setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (std::memcmp (before.data(), f.patterns.data(), sizeof (before)), 0);

    // A new pattern closes the menu.
    f.view().showStepMenu (3 * 52, 10, 3, 0);
    f.editor.setPattern (&f.patterns[1]);
    EXPECT_FALSE (f.view().isStepMenuVisible());
}

TEST (FennickDrumRuler, RandBoxesToggleTheStepBitOnRelease)
{
    EditorFixture f;
    auto& ruler = f.view().getIndex();
    EXPECT_EQ (ruler.randBoxBounds (0).getY(), 23.5f);
    // Sends a release without a press, since the release alone toggles the box.
    auto release = [&] (float x, float y) { ruler.mouseUp (mouse (ruler, { x, y })); };

    release (9 * 52 + 10, 30);   // in step 9's box: byte 1, bit 1
    release (0 * 52 + 10, 30);
    EXPECT_EQ (f.p().randomStep[1], 0x02);
    EXPECT_EQ (f.p().randomStep[0], 0x01);
    EXPECT_TRUE (ruler.isRandomStep (9));
    release (9 * 52 + 30, 30);   // on its "RAND" text
    release (9 * 52 + 10, 10);   // on its number
    EXPECT_EQ (f.p().randomStep[1], 0x02);
    // The same box a second time clears the bit again.
    release (9 * 52 + 10, 30);
    EXPECT_EQ (f.p().randomStep[1], 0x00);
    release (20 * 52 + 10, 30);  // past the 16 steps
    EXPECT_EQ (f.p().randomStep[2], 0x00);

    // A release while the step menu is open only closes it.
    f.click (0, 0);
    f.click (0, 0, right);
    // This position is inside step 0's box and would clear its bit if the menu were not open.
    release (10, 30);
    EXPECT_FALSE (f.view().isStepMenuVisible());
    EXPECT_EQ (f.p().randomStep[0], 0x01);

    ruler.mouseMove (mouse (ruler, { 3 * 52 + 5, 5 }));
    EXPECT_EQ (ruler.getHoverStep(), 3);
    ruler.mouseExit (mouse (ruler, { -1, 5 }));
    EXPECT_EQ (ruler.getHoverStep(), -1);
}

TEST (FennickDrumVoiceList, TogglesSetTheirVoiceBits)
{
    EditorFixture f;
    auto& keyboard = f.view().getKeyboard();
    // In a reset pattern the mute and solo bits are set for the ten voices, so a button that is on
    // stands for a 1 and clicking it clears the bit.
    for (int v = 0; v < numDrumVoices; ++v)
        EXPECT_TRUE (keyboard.getMuteButton (v).getToggleState() && keyboard.getSoloButton (v).getToggleState()) << v;

    keyboard.getMuteButton (9).triggerClick();
    keyboard.getSoloButton (2).triggerClick();
    keyboard.getRandomButton (4).triggerClick();
    // triggerClick() posts its click to the message queue, so the bits change only once the loop
    // has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // Voice 9 is bit 1 of the second mute byte, ff - 02 = fd, and voice 2 is bit 2 of the first
    // solo byte, ff - 04 = fb. Random tracks use a whole byte per voice.
    EXPECT_EQ (f.p().mute[0], 0xff);
    EXPECT_EQ (f.p().mute[1], 0xfd);
    EXPECT_EQ (f.p().solo[0], 0xfb);
    EXPECT_EQ (f.p().randomTrack[4], 1);
    EXPECT_EQ (f.p().randomTrack[3], 0);

    // A new pattern loads its bits into the toggles.
    f.patterns[1].mute[0] = 0x01;
    f.patterns[1].randomTrack[7] = 1;
    f.editor.setPattern (&f.patterns[1]);
    // The keyboard reference was taken before the swap, so going from one pattern to another must
    // keep the view; only null drops it.
    EXPECT_TRUE (keyboard.getMuteButton (0).getToggleState());
    EXPECT_FALSE (keyboard.getMuteButton (1).getToggleState());
    EXPECT_TRUE (keyboard.getRandomButton (7).getToggleState());
}

TEST (FennickDrumCVLane, DraggingSetsOnlyThePressedStepFromTheHeight)
{
    EditorFixture f;
    auto& lane = f.view().getCVLane();
    lane.setHeight (52);
    const float x3 = 3 * 52 + 10;
    lane.mouseDown (mouse (lane, { x3, 30 }));
    EXPECT_EQ (f.p().autoCV[3], 0);   // a press alone changes nothing
    EXPECT_EQ (lane.getSelectedStep(), 3);
    // The pointer moves on over steps 4 and 5, but the value still goes to step 3, where the press
    // was. The top of the lane is 255 and the bottom 0, so 26 of 52 px gives 127.5, stored as 128.
    lane.mouseDrag (mouse (lane, { x3 + 52, 13 }));
    lane.mouseDrag (mouse (lane, { x3 + 104, 26 }));
    EXPECT_EQ (f.p().autoCV[3], 128);
    EXPECT_EQ (f.p().autoCV[4] | f.p().autoCV[5], 0);
    // Heights outside the lane are clamped: above it gives 255, below it 0.
    lane.mouseDrag (mouse (lane, { x3, -40 }));
    EXPECT_EQ (f.p().autoCV[3], 255);
    lane.mouseDrag (mouse (lane, { x3, 90 }));
    EXPECT_EQ (f.p().autoCV[3], 0);

    // A press past the steps drags nothing.
    lane.mouseDown (mouse (lane, { 20 * 52, 30 }));
    lane.mouseDrag (mouse (lane, { 20 * 52, 0 }));
    EXPECT_EQ (lane.getSelectedStep(), 3);

    // Fewer steps move the selection onto the last one.
    lane.setNumSteps (32);
    lane.mouseDown (mouse (lane, { 20 * 52 + 5, 30 }));
    lane.setNumSteps (8);
    EXPECT_EQ (lane.getSelectedStep(), 7);
}

TEST (FennickDrumCVLane, TypedValuesAreStoredOnReturnOrFocusLossAndDroppedOnEscape)
{
    EditorFixture f;
    auto& lane = f.view().getCVLane();
    auto& field = lane.getNumberField();
    f.p().autoCV[2] = 40;
    // The double click opens the field on a step that holds a value, and the checks expect the
    // typed text alone, so typing has to replace what the field showed.
    auto type = [&] (int step, const juce::String& text)
    {
        lane.mouseDoubleClick (mouse (lane, { step * 52.0f + 10, 20 }, left, 2));
        field.insertTextAtCaret (text);
    };

    auto press = [&] (int key)
    {
        field.keyPressed (juce::KeyPress (key));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);   // the field posts its key callbacks
    };

    type (2, "300");
    EXPECT_TRUE (field.isVisible());
    // The field accepts numbers that are too large; the limit of 255 is applied only when the
    // value is stored.
    EXPECT_EQ (field.getText(), "300");
    EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (2 * 52 + 2, 2, 48, 20));
    press (juce::KeyPress::escapeKey);
    EXPECT_FALSE (field.isVisible());
    EXPECT_EQ (f.p().autoCV[2], 40);

    type (2, "300");
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (f.p().autoCV[2], 255);
    EXPECT_EQ (lane.getEditingStep(), -1);

    type (5, "7x1");   // letters are refused
    EXPECT_EQ (field.getText(), "71");
    // Called directly, so the test does not depend on the field holding real keyboard focus.
    field.onFocusLost();
    EXPECT_EQ (f.p().autoCV[5], 71);
    EXPECT_FALSE (field.isVisible());

    // A new step count closes an open field without storing.
    type (6, "99");
    lane.setNumSteps (16);
    EXPECT_EQ (f.p().autoCV[6], 0);
    EXPECT_FALSE (field.isVisible());
}

TEST (FennickDrumEditor, APatternEditedInTheEditorArrivesOnTheDeviceByteForByte)
{
    FennickOnManager setup;
    ASSERT_TRUE (setup.connectAndSync());
    auto& page = *dynamic_cast<FennickSequencer*> (setup.device->getPage (1));
    page.setSize (1100, 900);
    // Calls the cell's handler directly to select pattern 6 on the drum track. The asserts below
    // make sure the editor works on the project's own pattern and not on a copy.
    page.getMatrix().getCell (drumTrackNumber, 6).onClick();
    auto& editor = page.getDrumEditor();
    ASSERT_EQ (page.getCurrentEditor(), &editor);
    auto& pattern = page.getProject().drumTrack.patterns[6];
    ASSERT_EQ (editor.getPattern(), &pattern);
    auto& view = *editor.getDrumView();
    auto& grid = view.getGrid();

    editor.getLengthSlider().setValue (20, juce::sendNotificationSync);
    editor.getProbabilitySlider().setValue (64, juce::sendNotificationSync);
    editor.getStepBox().setSelectedItemIndex (2, juce::sendNotificationSync);
    // Each press starts a stroke of its own on an empty cell, so four steps of voice 0 come on;
    // the single release afterwards ends the last one.
    for (int s : { 0, 4, 8, 19 })
        grid.mouseDown (mouse (grid, { s * 52.0f + 5, 5 }));
    grid.mouseUp (mouse (grid, { 5, 5 }));
    grid.mouseDown (mouse (grid, { 4 * 52.0f + 5, 9 * 52.0f + 5 }));
    grid.mouseUp (mouse (grid, { 5, 5 }));
    // The cell was switched on just before, which the menu needs in order to open.
    grid.mouseDown (mouse (grid, { 4 * 52.0f + 5, 9 * 52.0f + 5 }, right));
    auto& menu = view.getMenu();
    dynamic_cast<juce::ComboBox*> (menu.findControl ("Accent"))->setSelectedItemIndex (1, juce::sendNotificationSync);
    dynamic_cast<juce::Slider*> (menu.findControl ("Micro-timing"))->setValue (11, juce::sendNotificationSync);
    // A synchronous notification runs the handler at once, without waiting for the message loop.
    view.getKeyboard().getMuteButton (9).setToggleState (false, juce::sendNotificationSync);
    view.getIndex().toggleRandomStep (19);
    // Height 0 is the top of the lane, so step 19, the last of the 20, gets the highest value.
    view.getCVLane().setValueFromY (19, 0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (pattern.active[9][4], DrumStep::on | DrumStep::accent);
    EXPECT_EQ (pattern.mute[1], 0xfd);
    EXPECT_TRUE (page.hasUnsavedChanges());

    page.transferPattern (drumTrackNumber, 6, false);
    // The transfer runs over several ticks, so the image is read only when no sequencer sync is
    // running any more.
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.imp().getRunningSeqSync() == nullptr; }, 200));
    std::vector<juce::uint8> image (drumPatternImageSize);
    ASSERT_EQ (writeDrumPatternImage (pattern, image.data(), drumPatternImageSize), drumPatternImageSize);
    // Images are numbered with 16 patterns per track after an offset of 6. The last 6 is the
    // pattern number chosen above and has nothing to do with that offset.
    EXPECT_EQ (setup.emulated.getSequencerImage (6 + drumTrackNumber * 16 + 6), image);
}
