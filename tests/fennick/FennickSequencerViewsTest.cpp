/*
 * Checks the pattern views by calling their mouse and paint handlers directly, with no window
 * involved. Simulated presses, drags and typed text go into the value lane or the ruler, and the
 * tests then read the PatternData that the views edit in place, or single pixels of an image
 * painted from the view. Grid, lane and selection share the pattern's note slots, so what is
 * selected in one decides what a drag in another changes. Scrolling, triggered clicks and Escape
 * take effect only after messages have been pumped.
 */
#include "FennickTestSupport.h"
#include "devices/fennick/FennickPatternEditors.h"
#include "devices/fennick/FennickRandButton.h"
#include <memory>

using namespace Lumenstation;
using namespace Lumenstation::Fennick;

namespace
{
// Each event gives its own position as the press position too, so a handler cannot learn the drag
// distance from the event and has to rely on what it stored at mouseDown.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> pos, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, pos, now, clicks, false);
}

/** Whether a pixel shows the colour, whatever its coverage (an anti-aliased edge). */
bool showsColour (juce::Colour pixel, juce::Colour colour)
{
    // Allows 4 levels per channel, as a partly covered pixel can lose a little precision when its
    // colour is read back.
    auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 4; };
    return pixel.getAlpha() > 0 && near (pixel.getRed(), colour.getRed()) && near (pixel.getGreen(), colour.getGreen())
        && near (pixel.getBlue(), colour.getBlue());
}

juce::Image paintOf (juce::Component& c)
{
    // Starts fully transparent, so a pixel with alpha 0 was not painted.
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

/** A sequencer view of one pattern, laid out tall enough for the value lane (92 px). */
struct ViewFixture
{
    ViewFixture()
    {
        resetPattern (*pattern);
        view.setSize (700, 500);
        view.setNumSteps (16);
    }

    // The reference points into the pattern's own note array, so a test sees edits made by the
    // views through it.
    NoteData& note (int step, int pitch, int velocity)
    {
        grid().addNote (step, pitch);
        auto& n = *grid().findNote (step, pitch);
        n.velocity = (Byte) velocity;
        return n;
    }
    // The slot is the distance from the start of the array, which holds only for notes of this
    // pattern.
    int slot (const NoteData& n) const       { return (int) (&n - pattern->notes); }
    void select (std::initializer_list<NoteData*> notes)
    {
        view.getSelection().clear();
        for (auto* n : notes)
            view.getSelection().mark (slot (*n));
        // The focus is settled once the marks are set, so that it fits the new selection and not
        // the cleared one.
        view.getSelection().keepFocusValid();
    }
    SequencerGrid& grid()                    { return view.getGrid(); }
    // The lane counts from the top: the maximum is at y 0 and 0 at the bottom edge. Velocity 90 of
    // 127 in a lane 92 px high gives about 26.8.
    SequencerLane& lane()                    { return view.getLane(); }
    /** The lane's y for a value of the current kind. */
    float yFor (int value)                   { return (float) lane().getHeight() * (1.0f - (float) value / (float) LaneKinds::maximumOf (lane().getKind())); }
    void dragLane (int step, std::initializer_list<int> values)
    {
        // A step is 80 px wide before zooming, so this is its centre, 120 for step 1. The press is
        // at a fixed height, as only the drags are meant to set values.
        const float x = step * 80.0f + 40.0f;
        lane().mouseDown (mouseAt (lane(), { x, 10.0f }));
        for (int v : values)
            lane().mouseDrag (mouseAt (lane(), { x, yFor (v) }));
    }
    void typeInLane (int step, int kind, const juce::String& text)
    {
        // The kind is chosen first, because the editor opened by the double click works on the
        // kind shown at that moment.
        view.getLaneKindBox().setSelectedItemIndex (kind, juce::sendNotificationSync);
        lane().mouseDoubleClick (mouseAt (lane(), { step * 80.0f + 40.0f, 10.0f }, 2));
        lane().getValueEditor().setText (text, juce::dontSendNotification);
        lane().commitValueEditor();
    }

    // Has to stay above the view, which is given the raw pointer when it is built and is destroyed
    // before the pattern.
    std::unique_ptr<PatternData> pattern { std::make_unique<PatternData>() };
    Fennick::Sequencer view { pattern.get() };
};
} // namespace

TEST (FennickValueLane, GroupDragKeepsDifferencesAndSingleDragChangesOneNote)
{
    ViewFixture f;
    ASSERT_EQ (f.lane().getHeight(), 92);
    auto& a = f.note (0, 60, 100);
    auto& b = f.note (1, 60, 80);
    auto& c = f.note (2, 60, 60);
    f.select ({ &a, &b, &c });

    // The pressed note goes from 80 to 90, and the same +10 is added to the other two.
    f.dragLane (1, { 90 });
    EXPECT_EQ (std::vector<int> ({ a.velocity, b.velocity, c.velocity }), (std::vector<int> { 110, 90, 70 }));
    // The differences are taken from the press, not from the last drag position.
    f.dragLane (1, { 127 });
    // A new press starts from 110, 90 and 70. The drag adds 37, so the first note would reach 147
    // and is held at 127 while the last gets 107.
    EXPECT_EQ (std::vector<int> ({ a.velocity, b.velocity, c.velocity }), (std::vector<int> { 127, 127, 107 }));

    // Type in a group: every note the same value, never 0 (the slot stays in use).
    f.view.getLaneKindBox().setSelectedItemIndex (LaneKinds::type, juce::sendNotificationSync);
    ASSERT_EQ (f.lane().getKind(), LaneKinds::type);
    f.dragLane (0, { 2 });
    EXPECT_EQ (std::vector<int> ({ a.type, b.type, c.type }), (std::vector<int> { noteRest, noteRest, noteRest }));
    // Goes on with the same press, far below the lane's 92 px, where the value is held at noteNote
    // instead of falling to 0.
    f.lane().mouseDrag (mouseAt (f.lane(), { 40.0f, 200.0f }));
    EXPECT_EQ (std::vector<int> ({ a.type, b.type, c.type }), (std::vector<int> { noteNote, noteNote, noteNote }));

    // A press on an unselected note selects it alone in the grid; a drag then changes only it.
    auto& d = f.note (5, 70, 50);
    // Back to velocity, while the first three notes are still selected and must not follow the
    // next drag.
    f.view.getLaneKindBox().setSelectedItemIndex (LaneKinds::velocity, juce::sendNotificationSync);
    f.dragLane (5, { 20 });
    EXPECT_EQ (d.velocity, 20);
    EXPECT_EQ (a.velocity, 127);
    EXPECT_EQ (f.view.getSelection().focus, f.slot (d));
    EXPECT_FALSE (f.view.getSelection().isSelected (f.slot (a)));

    // A press on an empty step picks nothing; a drag changes nothing.
    f.dragLane (9, { 0 });
    EXPECT_EQ (f.lane().getEditedNote(), nullptr);
    EXPECT_EQ (d.velocity, 20);
}

TEST (FennickValueLane, PicksTheFocusedThenSelectedThenHighestNote)
{
    ViewFixture f;
    auto& low = f.note (3, 40, 1);
    auto& high = f.note (3, 70, 1);
    auto& other = f.note (3, 55, 1);
    f.view.getSelection().clear();
    // With nothing selected the highest pitch wins, here 70 of 40, 55 and 70.
    EXPECT_EQ (f.lane().noteAtX (3 * 80 + 5), &high);
    f.select ({ &low });
    // A selected note comes before a higher one that is not selected.
    EXPECT_EQ (f.lane().noteAtX (3 * 80 + 5), &low);
    f.select ({ &other, &low });
    f.view.getSelection().setFocus (f.slot (other));
    EXPECT_EQ (f.lane().noteAtX (3 * 80 + 5), &other);
    // Outside the shown steps there is none.
    EXPECT_EQ (f.lane().noteAtX (16 * 80 + 5), nullptr);
    EXPECT_EQ (f.lane().noteAtX (-3), nullptr);
}

TEST (FennickValueLane, TypedValues)
{
    // The member pointer lets one loop check a different field for each kind; stored is the raw
    // byte and label what the lane shows for it.
    struct Case { int kind; const char* text; Byte NoteData::* field; int stored; const char* label; };
    // The stored byte is often not the typed number. Time shift is kept as percent + 50, so -12
    // gives 38 and -60 is first held at -50, giving 0. A gate start of 0 has the byte 255 to
    // itself, and 0.3 as a gate length lands on the nearest step, shown as 0.31.
    const Case cases[] {
        { LaneKinds::velocity,   "200",  &NoteData::velocity,   127, "127" },
        { LaneKinds::gateLength, "0.3",  &NoteData::gateLength, 4,   "0.31" },
        { LaneKinds::gateStart,  "0",    &NoteData::gateStart,  255, "0.00" },
        { LaneKinds::gateStart,  "9",    &NoteData::gateStart,  11,  "1.00" },   // nearest within 0..11
        { LaneKinds::timeShift,  "-12",  &NoteData::timeShift,  38,  "-12%" },
        { LaneKinds::timeShift,  "-60",  &NoteData::timeShift,  0,   "-50%" },
        { LaneKinds::randPitch,  "42",   &NoteData::randPitch,  42,  "42" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind) + " " + c.text);
        // A fresh view for each case keeps the kind and selection of the one before out of it.
        ViewFixture f;
        auto& n = f.note (2, 60, 100);
        f.typeInLane (2, c.kind, c.text);
        EXPECT_EQ (n.*c.field, c.stored);
        EXPECT_EQ (LaneKinds::labelOf (n, c.kind), c.label);
        EXPECT_FALSE (f.lane().getValueEditor().isVisible());
    }

    // The editor opens with the value's text; a group takes the typed value; Escape changes nothing.
    ViewFixture f;
    auto& a = f.note (1, 60, 100);
    auto& b = f.note (4, 60, 80);
    a.timeShift = 38;
    f.select ({ &a, &b });
    f.view.getLaneKindBox().setSelectedItemIndex (LaneKinds::timeShift, juce::sendNotificationSync);
    f.lane().mouseDoubleClick (mouseAt (f.lane(), { 120.0f, 10.0f }, 2));
    EXPECT_TRUE (f.lane().getValueEditor().isVisible());
    // The text to edit leaves out the percent sign that the label carries.
    EXPECT_EQ (f.lane().getValueEditor().getText(), "-12");
    // Step 1 spans x 80 to 160, and the editor leaves 2 px free on either side.
    EXPECT_EQ (f.lane().getValueEditor().getBounds(), juce::Rectangle<int> (82, 2, 76, 20));
    f.lane().getValueEditor().setText ("7", juce::dontSendNotification);
    f.lane().commitValueEditor();
    // 7 % is stored as 57, in both selected notes although only step 1 was clicked.
    EXPECT_EQ (std::vector<int> ({ a.timeShift, b.timeShift }), (std::vector<int> { 57, 57 }));

    f.view.getLaneKindBox().setSelectedItemIndex (LaneKinds::velocity, juce::sendNotificationSync);
    f.lane().mouseDoubleClick (mouseAt (f.lane(), { 120.0f, 10.0f }, 2));
    f.lane().getValueEditor().setText ("1", juce::dontSendNotification);
    EXPECT_TRUE (f.lane().getValueEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Escape closes the editor through a posted message. The commit after it has to find no open
    // editor and drop the typed 1.
    EXPECT_TRUE (DeviceTest::pumpUntil ([&] { return ! f.lane().getValueEditor().isVisible(); }));
    f.lane().commitValueEditor();
    EXPECT_EQ (a.velocity, 100);

    // Switches and types take no typed value.
    for (int kind : { (int) LaneKinds::randGate, (int) LaneKinds::type })
    {
        f.view.getLaneKindBox().setSelectedItemIndex (kind, juce::sendNotificationSync);
        f.lane().mouseDoubleClick (mouseAt (f.lane(), { 120.0f, 10.0f }, 2));
        EXPECT_FALSE (f.lane().getValueEditor().isVisible());
    }
    // Kinds run from 0 to 6; an index past the end gives an empty name instead of failing.
    EXPECT_EQ (LaneKinds::count, 7);
    EXPECT_EQ (LaneKinds::nameOf (6), "Type");
    EXPECT_EQ (LaneKinds::nameOf (7), "");
}

TEST (FennickSequencerView, LayoutLaneVisibilityAndScrollFollowing)
{
    ViewFixture f;
    auto& v = f.view;
    v.setKeyWidth (96.0f);
    // One pixel below the height of 300 from which the lane is shown; without it the grid takes
    // all the space under the 22-px ruler, 299 - 22 = 277.
    v.setSize (700, 299);
    EXPECT_FALSE (v.getLaneViewport().isVisible());
    EXPECT_FALSE (v.getLaneKindBox().isVisible());
    EXPECT_EQ (v.getGridViewport().getBounds(), juce::Rectangle<int> (96, 22, 604, 277));

    v.setSize (700, 300);
    EXPECT_TRUE (v.getLaneViewport().isVisible());
    // The ruler and the lane are 12 px narrower than the grid's viewport, 592 against 604.
    EXPECT_EQ (v.getRulerViewport().getBounds(), juce::Rectangle<int> (96, 0, 592, 22));
    EXPECT_EQ (v.getLaneViewport().getBounds(), juce::Rectangle<int> (96, 208, 592, 92));
    // The kind box sits under the keys, 4 px inside the corner left of the lane: 208 + 4 = 212 and
    // 96 - 8 = 88.
    EXPECT_EQ (v.getLaneKindBox().getBounds(), juce::Rectangle<int> (4, 212, 88, 24));
    EXPECT_EQ (v.getPianoViewport().getBounds(), juce::Rectangle<int> (0, 22, 96, 186));
    EXPECT_EQ (v.getGridViewport().getBounds(), juce::Rectangle<int> (96, 22, 604, 186));
    EXPECT_EQ (f.lane().getBounds().getWidth(), f.grid().getWidth());
    EXPECT_EQ (f.lane().getHeight(), 92);
    EXPECT_EQ (v.getPiano().getBounds().getWidth(), 96);

    // Scrolling the grid moves the keys with it vertically, the ruler and the lane horizontally.
    v.getGridViewport().setViewPosition (160, 300);
    // The other viewports follow once the scroll has been handled, so their positions are read
    // only after this wait.
    ASSERT_TRUE (DeviceTest::pumpUntil ([&] { return v.getScrollPosition() == juce::Point<int> (160, 300); }));
    EXPECT_EQ (v.getPianoViewport().getViewPosition(), juce::Point<int> (0, 300));
    EXPECT_EQ (v.getRulerViewport().getViewPosition(), juce::Point<int> (160, 0));
    EXPECT_EQ (v.getLaneViewport().getViewPosition(), juce::Point<int> (160, 0));

    // Zoom reaches the ruler and the lane; a row zoom reaches the keys.
    v.zoomHorizontally (1.5f);
    EXPECT_FLOAT_EQ (v.getRuler().getStepWidth(), 120.0f);
    EXPECT_FLOAT_EQ (f.lane().getStepWidth(), 120.0f);
    EXPECT_EQ (v.getRuler().getWidth(), 16 * 120);
    EXPECT_EQ (f.lane().getWidth(), 16 * 120);
    v.zoomVertically (2.0f);
    // Rows grow from 18 to 36 px while the extra 12 px at the bottom are not scaled.
    EXPECT_EQ (v.getPiano().getHeight(), 128 * 36 + 12);
}

TEST (FennickSequencerView, RulerTogglesStepsAndDrawsTheirBoxes)
{
    ViewFixture f;
    f.view.setNumSteps (32);
    auto& ruler = f.view.getRuler();
    ASSERT_EQ (ruler.getBounds().getHeight(), 22);
    f.pattern->stepPages[1] = 0;

    // Releasing on step 17's box sets bit 1 of the second word; on its number nothing.
    ruler.mouseUp (mouseAt (ruler, { 17 * 80 + 10.0f, 11.0f }));
    EXPECT_EQ (f.pattern->stepPages[1], 0x0002);
    ruler.mouseUp (mouseAt (ruler, { 17 * 80 + 50.0f, 11.0f }));
    EXPECT_EQ (f.pattern->stepPages[1], 0x0002);
    ruler.mouseUp (mouseAt (ruler, { 32 * 80 + 10.0f, 11.0f }));   // past the shown steps
    ruler.mouseUp (mouseAt (ruler, { 17 * 80 + 10.0f, 11.0f }));
    EXPECT_EQ (f.pattern->stepPages[1], 0);

    // An on step's box is filled with the accent, an off step's is not.
    f.pattern->stepPages[0] = 0x0001;
    ruler.setAccentColour (juce::Colour (0xff50c878));
    const auto image = paintOf (ruler);
    // An exact match is possible here because the pixel lies well inside the box, away from its
    // smoothed edge.
    EXPECT_EQ (image.getPixelAt (11, 11), juce::Colour (0xff50c878));
    EXPECT_EQ (image.getPixelAt (80 + 11, 11), juce::Colour (0xff2a2828));
}

TEST (FennickSequencerView, PianoKeys)
{
    SequencerPiano piano;
    // 128 rows of 18 px plus 12 px make 2316; 52 is the width before setKeyWidth.
    EXPECT_EQ (piano.getBounds(), juce::Rectangle<int> (0, 0, 52, 2316));
    piano.setKeyWidth (96.0f);
    const auto image = paintOf (piano);
    // Pitch 127 is the top row, so a higher pitch has a smaller y; 61 starts at 66 * 18 = 1188.
    auto rowTop = [] (int n) { return (127 - n) * 18; };
    auto dark = [&] (int x, int y) { return image.getPixelAt (x, y).getBrightness() < 0.6f; };
    auto darkPixelsIn = [&] (int n, int x0)
    {
        int count = 0;
        // Leaves out 2 px at the top and bottom of the row, so that lines between keys are not
        // counted as text.
        for (int y = rowTop (n) + 2; y < rowTop (n) + 16; ++y)
            for (int x = x0; x < 96; ++x)
                count += dark (x, y) ? 1 : 0;
        return count;
    };

    // C sharp 4: the left half black, the right half white with a line across its middle.
    EXPECT_TRUE (dark (10, rowTop (61) + 4));
    EXPECT_FALSE (dark (70, rowTop (61) + 4));
    // 9 is half the row height of 18, where the line parts the two white keys next to the black
    // one.
    EXPECT_TRUE (dark (70, rowTop (61) + 9));
    // C4 carries its name on the right, D4 nothing.
    EXPECT_GT (darkPixelsIn (60, 48), 0);
    EXPECT_EQ (darkPixelsIn (62, 0), 0);
    // E and B have a line on their top edge, F does not.
    EXPECT_TRUE (dark (50, rowTop (64)));
    EXPECT_TRUE (dark (50, rowTop (71)));
    EXPECT_FALSE (dark (50, rowTop (65)));
}

TEST (FennickRandButton, ToggleAndLook)
{
    RandButton button ("Rand");
    button.setSize (60, 20);
    const juce::Colour amber (0xffffb608), grey (0xff555555);
    // Paints the button with a chosen hover state, so no real mouse has to be over it.
    auto look = [&] (bool over)
    {
        juce::Image image (juce::Image::ARGB, 60, 20, true);
        juce::Graphics g (image);
        button.paintButton (g, over, false);
        return image;
    };

    auto off = look (false);
    EXPECT_EQ (off.getPixelAt (9, 10).getAlpha(), 0);            // no inner square
    EXPECT_TRUE (showsColour (off.getPixelAt (2, 10), grey));     // grey outline
    EXPECT_TRUE (showsColour (look (true).getPixelAt (2, 10), amber));

    button.triggerClick();
    // triggerClick only posts the click, so the toggle state changes later.
    ASSERT_TRUE (DeviceTest::pumpUntil ([&] { return button.getToggleState(); }));
    auto on = look (false);
    // The inner square is compared exactly, the outline with tolerance because its edge may be
    // smoothed.
    EXPECT_EQ (on.getPixelAt (9, 10), amber);
    EXPECT_TRUE (showsColour (on.getPixelAt (2, 10), amber));
}

TEST (FennickTrackEditor, ColourAndKeyWidthReachEveryView)
{
    auto pattern = std::make_unique<PatternData>();
    resetPattern (*pattern);
    FennickTrackEditor editor;
    editor.setSize (700, 400);
    // Set before there is a pattern: the editor has to remember the colour and hand it to the view
    // fetched below, while the later change has to reach a view already in use.
    editor.setTrackColour (juce::Colour (0xffb060d0));
    editor.setPattern (pattern.get());
    auto& view = *editor.getSequencer();
    // The track editor asks for keys 96 px wide instead of the piano's own 52.
    EXPECT_EQ (view.getPiano().getBounds(), juce::Rectangle<int> (0, 0, 96, 2316));
    for (auto colour : { view.getLane().getAccentColour(), view.getRuler().getAccentColour() })
        EXPECT_EQ (colour, juce::Colour (0xffb060d0));
    editor.setTrackColour (juce::Colour (0xff4a90d9));
    EXPECT_EQ (view.getLane().getAccentColour(), juce::Colour (0xff4a90d9));
    // The test sets no step count; the editor has to bring ruler and lane to the same 16 by
    // itself.
    EXPECT_EQ (view.getRuler().getNumSteps(), 16);
    EXPECT_EQ (view.getLane().getNumSteps(), 16);
}
