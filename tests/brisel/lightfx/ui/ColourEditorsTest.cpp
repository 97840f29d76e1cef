/*
 * Works the fade, tone, colour filter and paint panels by calling their mouse handlers and setting
 * their controls, then reads the parameters the panels wrote. The fade tests go through FadePanel,
 * which owns a Fade and an editor holding a pointer to it, so a gesture on the editor shows up at
 * once in the fade's colours, positions and types. Those three lists must stay in step, which is
 * why the tests compare them side by side after an insertion or removal. The last test builds its
 * panels through the factory and also plays a press and a release through a chain, with and
 * without the change.
 */
#include "UiTestSupport.h"
#include "../LightTestSupport.h"
#include "devices/brisel/lightfx/ui/ColourEditors.h"

#include <functional>

using namespace Lumenstation::Brisel;
using namespace UiTest;
using LightTest::listOf;
using LightTest::sig;

namespace
{
    // Makes an event by hand instead of moving the real mouse. The press position is the event's
    // own point and the dragged flag is false, so an event made here carries no drag distance; a
    // panel has to remember for itself which stop was grabbed. The event points to the component,
    // which must outlive it.
    juce::MouseEvent mouseWith (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods, int clicks = 1)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods,
                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p.toFloat(),
                 juce::Time::getCurrentTime(), clicks, false };
    }

    // Channels run from 0 to 63, so these are red and green at full strength.
    constexpr Color red (63, 0, 0), green (0, 63, 0);

    const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    /** A fade with the given lists and its panel at the preferred size. */
    struct FadePanel
    {
        FadePanel (std::vector<Color> colours, std::vector<double> positions, std::vector<int> types)
            : fade (Duration::timedDefault(), 1.0, 0, std::move (colours), std::move (positions), std::move (types)),
              editor (&fade)
        {
            // Setting the size runs the layout, which fills barArea and markerRow. The point
            // helpers below read both, so without this they would aim into empty rectangles.
            editor.setSize (editor.preferredWidth(), editor.preferredHeight());
        }

        /** A point on the bar at a share of its width. */
        juce::Point<int> onBar (double share) const
        {
            // The fraction of a pixel is cut off: with the bar at x 6 and 228 wide, 0.25 gives 6 +
            // 57 = 63 and 0.3 gives 6 + 68 = 74. Shares outside 0 to 1 are allowed and give points
            // beyond the bar, such as x -108 for -0.5, which a drag uses to pull past the end.
            return { editor.barArea.getX() + (int) (editor.barArea.getWidth() * share), editor.barArea.getCentreY() };
        }
        // Reads the stop's position at the time of the call, so after a drag the same index aims
        // at the new place. The stop must exist in positions; nothing checks the index.
        juce::Point<int> onMarker (int stop) const { return { onBar (fade.positions[(size_t) stop]).x, editor.markerRow.getY() + 4 }; }

        // Calls the double-click handler alone, without the single press that precedes it in a
        // real double-click, so the result is the work of that one handler.
        void doubleClick (juce::Point<int> p) { editor.mouseDoubleClick (mouseWith (editor, p, leftButton, 2)); }
        void rightClick (juce::Point<int> p) { editor.mouseDown (mouseWith (editor, p, rightButton)); }
        // A whole gesture: press, one jump straight to the end point, release. The release must
        // come last because it ends the drag, after which dragStop is -1 again.
        void drag (juce::Point<int> from, juce::Point<int> to)
        {
            editor.mouseDown (mouseWith (editor, from, leftButton));
            editor.mouseDrag (mouseWith (editor, to, leftButton));
            editor.mouseUp (mouseWith (editor, to, leftButton));
        }

        // Must stay declared before the editor. The constructor passes its address on, and members
        // are destroyed in reverse order, so the editor goes while the fade still lives.
        Fade fade;
        FadeEditor editor;
    };

    // Stops at the first pixel that has any alpha; an image without pixels counts as blank too. It
    // relies on the image having started out transparent.
    bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }

    // Calls paint directly, so the editor's own drawing lands in the image while its child
    // components stay out. A blank result therefore means that neither bar nor markers were drawn,
    // even if the play mode box and picker are visible. The last image argument clears the pixels
    // to transparent first.
    juce::Image panelOnly (FadeEditor& editor)
    {
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics g (image);
        editor.paint (g);
        return image;
    }
}

TEST (FadeEditorBar, DoubleClickAddsAStopInTheGradientsColour)
{
    FadePanel p ({ black, fullWhite }, { 0.0, 1.0 }, { 3 });
    EXPECT_EQ (p.editor.barArea, juce::Rectangle<int> (6, 16, 228, 24));

    p.doubleClick (p.onBar (0.25));
    EXPECT_EQ (p.fade.positions, (std::vector<double> { 0.0, 0.25, 1.0 }));
    // A quarter of the way from 0 to 63 is 15.75, which is stored as 15.
    EXPECT_EQ (p.fade.colors, (std::vector<Color> { black, Color (15, 15, 15), fullWhite }));
    // The new stop splits the segment of type 3. The entry for the part to its left is the new 0,
    // and the part to its right keeps the 3.
    EXPECT_EQ (p.fade.types, (std::vector<int> { 0, 3 }));
    EXPECT_EQ (p.editor.selectedStop, 1);
    EXPECT_EQ (p.editor.picker.getColour(), Color (15, 15, 15));

    // The very left edge lies on the first marker, which is never removed: the new stop goes
    // just inside the end.
    p.doubleClick (p.onBar (0.0));
    ASSERT_EQ (p.fade.positions.size(), 4u);
    EXPECT_DOUBLE_EQ (p.fade.positions[1], 0.001);
    EXPECT_EQ (p.fade.types, (std::vector<int> { 0, 0, 3 }));
    EXPECT_EQ (p.editor.selectedStop, 1);

    // Below the bar nothing is added.
    p.doubleClick ({ p.onBar (0.6).x, p.editor.barArea.getBottom() });
    // The bar covers the rows 16 to 39, so its bottom edge at y 40 is already outside.
    EXPECT_EQ (p.fade.positions.size(), 4u);
}

// Takes a fade from four stops down to its two ends. A removed stop takes the type one index below
// its own with it: stop 2 out of { 4, 5, 6 } leaves { 4, 6 }, then stop 1 leaves { 6 }. This
// mirrors insertion, where the new type goes in at that same index.
TEST (FadeEditorBar, OnlyInnerStopsAreRemoved)
{
    FadePanel p ({ fullWhite, Color (1, 1, 1), Color (2, 2, 2), black }, { 0.0, 0.3, 0.6, 1.0 }, { 4, 5, 6 });

    p.rightClick (p.onMarker (0));
    p.rightClick (p.onMarker (3));
    // On the last marker a double-click changes nothing, whereas on the first marker, at the end
    // of this test, it adds a stop.
    p.doubleClick (p.onMarker (3));
    EXPECT_EQ (p.fade.colors.size(), 4u);
    EXPECT_EQ (p.fade.positions.size(), 4u);

    // Selecting the last stop beforehand shows that the selection does not travel with it. Once
    // stop 2 is gone, the stop before the removed one is selected, index 1, and not index 2, where
    // the earlier choice now sits.
    p.editor.selectStop (3);
    p.rightClick (p.onMarker (2));
    EXPECT_EQ (p.fade.colors, (std::vector<Color> { fullWhite, Color (1, 1, 1), black }));
    EXPECT_EQ (p.fade.positions, (std::vector<double> { 0.0, 0.3, 1.0 }));
    EXPECT_EQ (p.fade.types, (std::vector<int> { 4, 6 }));
    EXPECT_EQ (p.editor.selectedStop, 1);

    p.doubleClick (p.onMarker (1));
    EXPECT_EQ (p.fade.colors, (std::vector<Color> { fullWhite, black }));
    EXPECT_EQ (p.fade.types, (std::vector<int> { 6 }));
    EXPECT_EQ (p.editor.selectedStop, 0);

    // A double-click on the first marker keeps it and adds a stop just inside it.
    p.doubleClick (p.onMarker (0));
    EXPECT_EQ (p.fade.colors.front(), fullWhite);
    EXPECT_EQ (p.fade.positions, (std::vector<double> { 0.0, 0.001, 1.0 }));
}

// Neighbouring stops keep a gap of 0.001. Stop 1 pulled to 0.9 halts at 0.6 - 0.001 = 0.599, and
// pulled past the left end it halts at 0 + 0.001. The first and last stop ignore a drag
// altogether, so the fade still spans 0 to 1.
TEST (FadeEditorBar, DraggingStopsShortOfTheNeighboursAndNeverMovesTheEnds)
{
    FadePanel p ({ fullWhite, Color (1, 1, 1), Color (2, 2, 2), black }, { 0.0, 0.3, 0.6, 1.0 }, { 0, 0, 0 });

    p.drag (p.onMarker (1), p.onBar (0.9));
    EXPECT_DOUBLE_EQ (p.fade.positions[1], 0.599);
    EXPECT_EQ (p.editor.selectedStop, 1);
    EXPECT_EQ (p.editor.dragStop, -1);

    // Positions 0.599 and 0.6 both fall on pixel 142, 6 + 136 after the fraction is cut off, so
    // the point aimed at stop 2 hits stop 1 as well.
    p.drag (p.onMarker (2), p.onBar (-0.5));
    EXPECT_DOUBLE_EQ (p.fade.positions[2], 0.6);   // the marker at 0.599 lies first under the point: stop 1 moves
    EXPECT_DOUBLE_EQ (p.fade.positions[1], 0.001);

    // Stop 1 has moved away to the left, so the same pixel now reaches stop 2. The target is pixel
    // 120, and (120 - 6) / 228 is exactly 0.5.
    p.drag (p.onMarker (2), p.onBar (0.5));
    EXPECT_DOUBLE_EQ (p.fade.positions[2], 0.5);

    p.drag (p.onMarker (0), p.onBar (0.2));
    p.drag (p.onMarker (3), p.onBar (0.8));
    EXPECT_EQ (p.fade.positions.front(), 0.0);
    EXPECT_EQ (p.fade.positions.back(), 1.0);
}

TEST (FadeEditorBar, PickerChangesOnlyTheSelectedColour)
{
    FadePanel p ({ fullWhite, Color (1, 2, 3), Color (4, 5, 6), black }, { 0.0, 0.3, 0.6, 1.0 }, { 0, 0, 0 });
    // Selecting a stop also loads its colour into the picker, so the next edit starts from the
    // colour that is about to change.
    p.editor.selectStop (2);
    EXPECT_EQ (p.editor.picker.getColour(), Color (4, 5, 6));

    // Setting the text with false sends no change notice; the colour is written when applyHexText
    // runs. 0A141E reads as 10, 20, 30, which lies within the limit of 63 per channel.
    p.editor.picker.hexField.setText ("0A141E", false);
    p.editor.picker.applyHexText();
    EXPECT_EQ (p.fade.colors, (std::vector<Color> { fullWhite, Color (1, 2, 3), Color (10, 20, 30), black }));
}

TEST (FadeEditorBar, PaintsTheBarOnlyForTwoOrMoreColours)
{
    // One stop gives no gradient to draw, yet the controls must still be laid out: skipping the
    // painting may not skip the layout.
    FadePanel one ({ Color (63, 0, 0) }, { 0.0 }, {});
    EXPECT_TRUE (isBlank (panelOnly (one.editor)));
    EXPECT_TRUE (one.editor.playModeBox.isVisible());
    EXPECT_FALSE (one.editor.picker.getBounds().isEmpty());

    FadePanel two ({ Color (63, 0, 0), Color (0, 0, 63) }, { 0.0, 1.0 }, { 0 });
    const auto image = panelOnly (two.editor);
    const auto bar = two.editor.barArea;
    // Both samples lie 3 pixels inside the bar. There the blend has moved on by about 3 / 228, or
    // 1.3 percent, so the near colour is still around 252 of 255 and the far one around 3, well
    // within the limits of 240 and 15.
    const auto left = image.getPixelAt (bar.getX() + 3, bar.getCentreY());
    const auto right = image.getPixelAt (bar.getRight() - 3, bar.getCentreY());
    EXPECT_GT (left.getRed(), 240);
    EXPECT_LT (left.getBlue(), 15);
    EXPECT_GT (right.getBlue(), 240);
    EXPECT_LT (right.getRed(), 15);
    // The selected first marker is amber, the other white.
    EXPECT_EQ (image.getPixelAt (bar.getX(), 3), juce::Colour (0xFFFFB608));
    EXPECT_EQ (image.getPixelAt (bar.getRight(), 3), juce::Colours::white);
}

// Lists of different lengths, none at all or odd positions, as a file may hold them: the panel only works on the
// stops that have both a colour and a position and keeps the rest as it is.
TEST (FadeEditorBar, OddListsFromAFileAreNeverReadPastTheirEnds)
{
    {
        // Three colours but two positions make two usable stops, so asking for stop 2 below
        // selects stop 1.
        FadePanel p ({ fullWhite, Color (9, 9, 9), black }, { 0.0, 1.0 }, {});
        EXPECT_FALSE (isBlank (panelOnly (p.editor)));
        p.editor.selectStop (2);
        EXPECT_EQ (p.editor.selectedStop, 1);
        p.doubleClick (p.onBar (0.5));
        // The new colour lies midway between the two usable ones, (63 + 9) / 2 = 36. The black
        // without a position takes no part and stays at the end. The empty list of types gains one
        // entry, which leaves again with the stop.
        EXPECT_EQ (p.fade.colors, (std::vector<Color> { fullWhite, Color (36, 36, 36), Color (9, 9, 9), black }));
        EXPECT_EQ (p.fade.positions, (std::vector<double> { 0.0, 0.5, 1.0 }));
        EXPECT_EQ (p.fade.types, (std::vector<int> { 0 }));
        p.rightClick (p.onMarker (1));
        EXPECT_EQ (p.fade.colors, (std::vector<Color> { fullWhite, Color (9, 9, 9), black }));
        EXPECT_EQ (p.fade.positions, (std::vector<double> { 0.0, 1.0 }));
        EXPECT_TRUE (p.fade.types.empty());
    }
    {
        // Two stops, at 0 and 0.4: the second is the last one and stays put.
        FadePanel p ({ black, fullWhite }, { 0.0, 0.4, 0.7, 1.0 }, { 0 });
        p.drag (p.onMarker (1), p.onBar (0.9));
        EXPECT_EQ (p.fade.positions, (std::vector<double> { 0.0, 0.4, 0.7, 1.0 }));
        // The click falls beyond the last usable stop, so the new one takes that stop's white and
        // goes in at index 2 of both lists. The spare positions 0.7 and 1.0 move back by one
        // place.
        p.doubleClick (p.onBar (0.5));
        EXPECT_EQ (p.fade.colors, (std::vector<Color> { black, fullWhite, fullWhite }));
        EXPECT_EQ (p.fade.positions, (std::vector<double> { 0.0, 0.4, 0.5, 0.7, 1.0 }));
        EXPECT_EQ (p.fade.types, (std::vector<int> { 0, 0 }));
    }
    {
        // A position far outside 0..1: its marker lies off the bar and no arithmetic overflows.
        FadePanel p ({ black, red, fullWhite }, { 0.0, 1.0e20, 1.0 }, { 0, 0 });
        // Selecting the far stop makes the painting handle it as the selected marker too. Turned
        // into a pixel without a limit, 1.0e20 would be far more than an int can hold.
        p.editor.selectStop (1);
        EXPECT_FALSE (isBlank (panelOnly (p.editor)));
        EXPECT_EQ (p.editor.stopIndexAt (p.onBar (0.0)), 0);
        EXPECT_EQ (p.editor.stopIndexAt (p.onBar (0.5)), -1);
        EXPECT_EQ (p.editor.stopIndexAt (p.onBar (1.0)), 2);
    }
    {
        FadePanel p ({}, {}, {});
        EXPECT_TRUE (isBlank (panelOnly (p.editor)));
        // Without stops the picker has no colour to change, and the drag and the right-click find
        // no marker, so the lists stay empty.
        p.editor.picker.hexField.setText ("0A141E", false);
        p.editor.picker.applyHexText();
        p.drag (p.onBar (0.0), p.onBar (0.5));
        p.rightClick (p.onBar (0.0));
        EXPECT_TRUE (p.fade.colors.empty());
        // The first stop of an empty fade is white, not the 0A141E entered just before. It lies
        // where the click fell, and it brings a type along although there is no segment yet.
        p.doubleClick (p.onBar (0.5));
        EXPECT_EQ (p.fade.colors, (std::vector<Color> { fullWhite }));
        EXPECT_EQ (p.fade.positions, (std::vector<double> { 0.5 }));
        EXPECT_EQ (p.fade.types, (std::vector<int> { 0 }));
    }
}

TEST (FadeEditorControls, ShowTheParametersAndWriteThemBack)
{
    FadePanel p ({ fullWhite, black }, { 0.0, 1.0 }, { 0 });
    p.fade.time = Duration (false, 3, 700);
    p.fade.playMode = 1;
    p.fade.gate = 0.5;
    // A second panel is needed because p.editor was built before the three values above were set.
    // Both panels point to the same fade.
    FadeEditor editor (&p.fade);

    // Showing the panel keeps a free length free.
    EXPECT_FALSE (p.fade.time.mode);
    EXPECT_EQ (editor.durationSlider.getTextFromValue (editor.durationSlider.getValue()), "1/16");
    EXPECT_EQ (editor.gateSlider.getTextFromValue (editor.gateSlider.getValue()), "50%");
    EXPECT_EQ (editor.playModeBox.getText(), "Loop");

    // The typed text may have spaces around it. Setting the slider writes the step and also turns
    // mode on, so a free length becomes a stepped one once the user picks a length.
    editor.durationSlider.setValue (editor.durationSlider.getValueFromText (" 1/4 "), juce::sendNotificationSync);
    EXPECT_EQ (p.fade.time.step, 5);
    EXPECT_TRUE (p.fade.time.mode);
    // Text that holds no number ends up as 0.01 and not as 0.
    editor.gateSlider.setValue (editor.gateSlider.getValueFromText ("nothing"), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (p.fade.gate, 0.01);
    // Item ids start at 1, because a JUCE combo box uses 0 for no selection, while playMode starts
    // at 0. Id 1 therefore writes 0.
    editor.playModeBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (p.fade.playMode, 0);
}

// The panel is 240 wide and stacked downwards: markers to 16, bar to 40, a row from 42 to 64, two
// rows of 22 from 70, and the picker from 120 to 336. Parts that share a row fill the width: 144 +
// 6 + 90 and 60 + 180 both make 240.
TEST (FadeEditorControls, Layout)
{
    FadePanel p ({ fullWhite, black }, { 0.0, 1.0 }, { 0 });
    const auto& e = p.editor;
    EXPECT_EQ (e.markerRow, juce::Rectangle<int> (0, 0, 240, 16));
    EXPECT_EQ (e.playModeBox.getBounds(), juce::Rectangle<int> (150, 43, 90, 20));
    EXPECT_EQ (e.positionArea, juce::Rectangle<int> (0, 42, 144, 22));
    EXPECT_EQ (e.durationRow, juce::Rectangle<int> (0, 70, 240, 22));
    EXPECT_EQ (e.durationSlider.getBounds(), juce::Rectangle<int> (60, 70, 180, 22));
    EXPECT_EQ (e.gateSlider.getBounds(), juce::Rectangle<int> (60, 92, 180, 22));
    EXPECT_EQ (e.picker.getBounds(), juce::Rectangle<int> (0, 120, 240, 216));
}

// Each row: the label, the range and step of its slider, and the parameter it writes.
TEST (ColourEditorRows, ToneAndColorFilterSlidersWriteTheirOwnParameter)
{
    struct Row { const char* label; double min, max, step; };

    // The five values all differ, so a slider tied to the wrong parameter already fails on its
    // starting value. The filter below is set up the same way.
    Tone tone (10.0, 0.9, 0.1, 0.8, 0.2);
    ToneEditor toneEditor (&tone);
    // Pointers into the live operation, in the order of the rows, so the check sees a slider's
    // write without asking the panel.
    const std::vector<double*> toneParams { &tone.hue, &tone.satHigh, &tone.satLow, &tone.valHigh, &tone.valLow };
    const std::vector<Row> toneRows { { "Hue", -180, 180, 1 }, { "Sat Hi", 0, 1, 0.01 }, { "Sat Lo", 0, 1, 0.01 },
                                      { "Val Hi", 0, 1, 0.01 }, { "Val Lo", 0, 1, 0.01 } };

    ColorFilter filter (20.0, 0.7, 0.6, 0.3, 0.2, 0.1);
    ColorFilterEditor filterEditor (&filter);
    const std::vector<double*> filterParams { &filter.hue, &filter.saturation, &filter.value,
                                              &filter.hueT, &filter.satT, &filter.valT };
    const std::vector<Row> filterRows { { "Hue", -180, 180, 1 }, { "Sat", 0, 1, 0.01 }, { "Val", 0, 1, 0.01 },
                                        { "Hue Tol", 0, 1, 0.01 }, { "Sat Tol", 0, 1, 0.01 }, { "Val Tol", 0, 1, 0.01 } };

    // Generic over the two panels, which both offer labels and sliders by index. A failed ASSERT
    // leaves just this lambda, so the other panel is still checked.
    auto check = [] (auto& labels, auto& sliders, const std::vector<double*>& params, const std::vector<Row>& rows)
    {
        ASSERT_EQ (labels.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            SCOPED_TRACE (rows[i].label);
            EXPECT_EQ (labels[i].getText(), rows[i].label);
            EXPECT_EQ (sliders[i].getMinimum(), rows[i].min);
            EXPECT_EQ (sliders[i].getMaximum(), rows[i].max);
            EXPECT_EQ (sliders[i].getInterval(), rows[i].step);
            EXPECT_DOUBLE_EQ (sliders[i].getValue(), *params[i]);

            // Taken anew for each row, because the rows before it already stand at their maximum.
            // After the move parameter i must hold its maximum and the others their value from
            // here.
            std::vector<double> before;
            for (auto* p : params)
                before.push_back (*p);
            sliders[i].setValue (rows[i].max, juce::sendNotificationSync);
            for (size_t j = 0; j < params.size(); ++j)
                EXPECT_DOUBLE_EQ (*params[j], j == i ? rows[i].max : before[j]) << "parameter " << j;
        }
    };
    check (toneEditor.labels, toneEditor.sliders, toneParams, toneRows);
    check (filterEditor.labels, filterEditor.sliders, filterParams, filterRows);

    // A hue dragged across its range writes every whole value it passes.
    std::vector<double> written;
    auto& hue = toneEditor.sliders[0];
    hue.setValue (-180.0, juce::sendNotificationSync);
    // Steps of 0.25 are finer than the slider's interval of 1, so several settings land on the
    // same hue. Keeping a value when it differs from the previous one leaves -180 to 180 once
    // each, which is 180 + 1 + 180 = 361 entries.
    for (double v = -180.0; v <= 180.0; v += 0.25)
    {
        hue.setValue (v, juce::sendNotificationSync);
        if (written.empty() || written.back() != tone.hue)
            written.push_back (tone.hue);
    }
    ASSERT_EQ (written.size(), 361u);
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ (written[i], -180.0 + (double) i);
}

TEST (ColourEditorRows, Layout)
{
    Tone tone;
    ToneEditor toneEditor (&tone);
    toneEditor.setSize (toneEditor.preferredWidth(), toneEditor.preferredHeight());
    // Label and slider touch and together fill the row: 44 + 176 = 220 here, and 52 + 178 = 230 in
    // the filter panel.
    EXPECT_EQ (toneEditor.labels[2].getBounds(), juce::Rectangle<int> (0, 49, 44, 22));
    EXPECT_EQ (toneEditor.sliders[2].getBounds(), juce::Rectangle<int> (44, 49, 176, 22));

    ColorFilter filter;
    ColorFilterEditor filterEditor (&filter);
    filterEditor.setSize (filterEditor.preferredWidth(), filterEditor.preferredHeight());
    EXPECT_EQ (filterEditor.labels[5].getBounds(), juce::Rectangle<int> (0, 121, 52, 22));
    EXPECT_EQ (filterEditor.sliders[5].getBounds(), juce::Rectangle<int> (52, 121, 178, 22));
}

// For each colour panel built by the factory: a control moved as a user would, the parameter it
// writes, and the chain's output that follows.
TEST (EditorEffects, Colour)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Device>()> make;
        std::function<void (DeviceEditor&)> moveControl;
        std::function<void (Device&)> checkParameter;
        // What leaves the chain for a red press at 0 and a release at 100: its colours (each run
        // of one colour once) and the time of the last list, before and after the change.
        std::vector<Color> before, after;
        double endBefore, endAfter;
    };

    // The filter starts at hue -120, which holds back red but lets the black release through, so
    // black alone comes out at first; at hue 0 the red passes too. Tone turns the hue of red, 0,
    // by 120 degrees to green.
    const std::vector<Case> cases {
        { "Paint colour", [] { return std::make_unique<Paint>(); },
          [] (DeviceEditor& e)
          {
              // A cast to a reference throws if the factory built another kind of panel, so a
              // wrong panel fails here instead of being used as the wrong type.
              auto& picker = dynamic_cast<PaintEditor&> (e).picker;
              picker.hexField.setText ("0A141E", false);
              picker.applyHexText();
          },
          [] (Device& d) { EXPECT_EQ (static_cast<Paint&> (d).color, Color (10, 20, 30)); },
          { fullWhite, black }, { Color (10, 20, 30), black }, 100, 100 },
        { "Tone hue", [] { return std::make_unique<Tone>(); },
          [] (DeviceEditor& e) { dynamic_cast<ToneEditor&> (e).sliders[0].setValue (120.0, juce::sendNotificationSync); },
          [] (Device& d) { EXPECT_EQ (static_cast<Tone&> (d).hue, 120.0); },
          { red, black }, { green, black }, 100, 100 },
        { "Color Filter hue", [] { return std::make_unique<ColorFilter> (-120.0); },
          [] (DeviceEditor& e) { dynamic_cast<ColorFilterEditor&> (e).sliders[0].setValue (0.0, juce::sendNotificationSync); },
          [] (Device& d) { EXPECT_EQ (static_cast<ColorFilter&> (d).hue, 0.0); },
          { black }, { red, black }, 100, 100 },
        { "Fade play mode", [] { return std::make_unique<Fade> (Duration (true, 5, 1000), 1.0, 0, std::vector<Color> { red, red }, std::vector<double> { 0.0, 1.0 }, std::vector<int> { 5 }); },
          [] (DeviceEditor& e)
          {
              // Both colours of this fade are red, so the two modes give equal colour lists and
              // the time of the last list alone tells them apart.
              auto& box = dynamic_cast<FadeEditor&> (e).playModeBox;
              box.setSelectedId (2, juce::sendNotificationSync);
          },
          [] (Device& d) { EXPECT_EQ (static_cast<Fade&> (d).playMode, 1); },
          // Mono: red for the whole 500 ms pass (the release is dropped), then its black step.
          // Loop: red over and over until the release sends black.
          { red, black }, { red, black }, 500, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Builds a new fixture and operation per run, so the second run starts without held pads
        // or pending steps. The panel is created even when nothing is moved, so a panel that
        // altered the operation merely by being opened would show up in the first run.
        auto run = [&c] (bool move)
        {
            LightTest::OperationFixture f;
            f.chain.add (c.make());
            auto editor = createDeviceEditor (f.chain.devices.back().get());
            if (move)
            {
                c.moveControl (*editor);
                c.checkParameter (*f.chain.devices.back());
            }
            f.at (0, listOf ({ sig (5, red) }));
            f.at (100, listOf ({ sig (5, black) }));
            // Goes well past the latest expected end, 500, so the remaining steps have come out
            // before the output is copied.
            f.clock().advanceTo (1000);
            return f.out;
        };

        // Strings the signals of all lists together and skips a colour equal to the one before:
        // red, red, black becomes red, black. A colour that comes back later is listed again.
        auto distinctColours = [] (const std::vector<LightTest::Emitted>& out)
        {
            std::vector<Color> colours;
            for (const auto& e : out)
                for (const auto& s : e.list.signals)
                    if (colours.empty() || colours.back() != s.color)
                        colours.push_back (s.color);
            return colours;
        };

        const auto before = run (false), after = run (true);
        EXPECT_EQ (distinctColours (before), c.before);
        EXPECT_EQ (distinctColours (after), c.after);
        // Calling back() on an empty vector is undefined, so the test ends here if a run gave no
        // output.
        ASSERT_FALSE (before.empty() || after.empty());
        EXPECT_EQ (before.back().time, c.endBefore);
        EXPECT_EQ (after.back().time, c.endAfter);
    }
}
