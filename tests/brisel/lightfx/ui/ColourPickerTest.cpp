/*
 * Tests the HSV picker and the colour history next to it at fixed sizes, so that pixel positions
 * can be turned into saturation, value, hue or a cell by hand. Input goes in through mouse
 * handlers and the hex field, and the Picker fixture collects the colours reported through the
 * callback. The checks keep two things apart: setting a colour from code updates the display
 * silently, while a change by the user also reports it.
 */
#include "UiTestSupport.h"
#include "devices/brisel/lightfx/ui/ColourPicker.h"

using namespace Lumenstation::Brisel;
using namespace UiTest;

namespace
{
    // Return and loss of focus reach the text field's listeners as posted messages, so the queue
    // has to run before a test looks at the result.
    void runMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    // A 200 x 100 picker (square (52, 0, 70, 70), hue bar (130, 0, 18, 70)) that records what it reports.
    struct Picker
    {
        Picker()
        {
            picker.setSize (200, 100);
            // The callback captures this fixture's address, so a Picker must stay where it was
            // built.
            picker.onColourChanged = [this] (Color c) { reported.push_back (c); };
        }

        // Clears the field silently, then inserts at the caret. Unlike setText, the insertion
        // passes through the field's input filter, as typing does, so refused characters drop out
        // here.
        void type (const juce::String& text)
        {
            picker.hexField.setText ({}, false);
            picker.hexField.insertTextAtCaret (text);
        }

        void press (juce::Point<int> p) { picker.mouseDown (mouseAt (picker, p)); }
        void drag (juce::Point<int> p)  { picker.mouseDrag (mouseAt (picker, p)); }

        ColorPickerHSV picker;
        std::vector<Color> reported;
    };

    // Every entry differs from the others, so a colour also tells its original index. Counts up to
    // 64 keep the channels within 0 to 63.
    std::vector<Color> numbered (int count)
    {
        std::vector<Color> list;
        for (int i = 0; i < count; ++i)
            list.emplace_back (i, 63 - i, 5);
        return list;
    }
}

TEST (ColourPicker, NewPickerIsWhiteWithEmptyTextUntilFirstUpdate)
{
    ColorPickerHSV picker;
    EXPECT_EQ (picker.getColour(), Color (63, 63, 63));
    EXPECT_TRUE (picker.hexField.getText().isEmpty());
    EXPECT_TRUE (picker.getWantsKeyboardFocus());
    picker.updateFromHsv();
    EXPECT_EQ (picker.hexField.getText(), "3F3F3F");
}

TEST (ColourPicker, LayoutOfA200By100Picker)
{
    // Both rows are centred in the width of 200. Square, gap and hue bar take 70 + 8 + 18 = 96,
    // which leaves 52 on the left; hex field, gap and swatch take 90 + 8 + 18 = 116, which leaves
    // 42.
    Picker p;
    EXPECT_EQ (p.picker.svArea, juce::Rectangle<int> (52, 0, 70, 70));
    EXPECT_EQ (p.picker.hueArea, juce::Rectangle<int> (130, 0, 18, 70));
    EXPECT_EQ (p.picker.hexField.getBounds(), juce::Rectangle<int> (42, 77, 90, 22));
    EXPECT_EQ (p.picker.swatchArea, juce::Rectangle<int> (140, 79, 18, 18));
}

TEST (ColourPicker, HexEntry)
{
    struct Case { const char* typed; bool viaReturn; const char* shown; Color colour; bool notified; };
    const Case cases[] = {
        { "FFFFFF", true,  "3F3F3F", { 63, 63, 63 }, true },    // channels clamp to 63
        { "3f0000", false, "3F0000", { 63, 0, 0 }, true },      // rewritten in upper case
        { "0A1B2C", true,  "0A1B2C", { 10, 27, 44 }, true },
        { "12ab",   false, "00203F", { 0, 32, 63 }, false },    // too short: the previous text comes back
        { "",       true,  "00203F", { 0, 32, 63 }, false },
        { "12345G", true,  "00203F", { 0, 32, 63 }, false },    // G is refused while typing, leaving five digits
    };
    for (auto& c : cases)
    {
        Picker p;
        // The starting colour reads 00203F, the text that a rejected entry must bring back.
        // Setting it reports nothing, so the count below covers the typed entry alone.
        p.picker.setColour ({ 0, 32, 63 });
        p.type (c.typed);
        if (c.viaReturn)
            p.picker.hexField.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else
            p.picker.hexField.focusLost (juce::Component::focusChangedByMouseClick);
        runMessages();

        EXPECT_EQ (p.picker.hexField.getText(), c.shown) << c.typed;
        EXPECT_EQ (p.picker.getColour(), c.colour) << c.typed;
        ASSERT_EQ (p.reported.size(), c.notified ? 1u : 0u) << c.typed;
        if (c.notified)
        {
            EXPECT_EQ (p.reported[0], c.colour) << c.typed;
        }
    }
}

TEST (ColourPicker, SetColourShowsWithoutNotifying)
{
    Picker p;
    p.picker.setColour ({ 0, 0, 63 });
    EXPECT_DOUBLE_EQ (p.picker.hue, 240.0);
    EXPECT_EQ (p.picker.hexField.getText(), "00003F");
    EXPECT_TRUE (p.reported.empty());

    ColorPickerHSV silent;   // no callback: the user's changes simply do not notify
    silent.setSize (200, 100);
    silent.mouseDown (mouseAt (silent, { 60, 10 }));
    EXPECT_NE (silent.getColour(), Color (63, 63, 63));
}

TEST (ColourPicker, SquareSetsSaturationAndValueWithinRange)
{
    Picker p;
    p.picker.setColour ({ 63, 0, 0 });
    // Saturation is (87 - 52) / 70 = 0.5. The last row gives the value 1 - 69 / 70 = 1 / 70, so a
    // press inside the square stays just above zero, while a drag below it reaches 0.
    p.press ({ 52 + 35, 69 });   // lowest pixel row of the square
    EXPECT_GT (p.picker.value, 0.0);
    EXPECT_NEAR (p.picker.value, 1.0 / 70.0, 1e-9);
    EXPECT_DOUBLE_EQ (p.picker.saturation, 0.5);
    EXPECT_TRUE (p.picker.draggingSv);
    ASSERT_EQ (p.reported.size(), 1u);
    EXPECT_EQ (p.reported[0], p.picker.getColour());

    const std::pair<juce::Point<int>, std::pair<double, double>> drags[] = {
        { { 87, 120 }, { 0.5, 0.0 } },     // below the square
        { { -40, -30 }, { 0.0, 1.0 } },    // above and left of the picker
        { { 500, 35 }, { 1.0, 0.5 } },     // far right, over the hue bar: the square keeps the drag
    };
    for (auto& [point, expected] : drags)
    {
        p.drag (point);
        EXPECT_DOUBLE_EQ (p.picker.saturation, expected.first) << point.toString();
        EXPECT_DOUBLE_EQ (p.picker.value, expected.second) << point.toString();
    }
    // The drags passed through black and white, which have no hue of their own. The hue survives
    // because it is kept apart from the colour.
    EXPECT_DOUBLE_EQ (p.picker.hue, 0.0);
    EXPECT_EQ (p.reported.size(), 4u);

    p.picker.mouseUp (mouseAt (p.picker, { 0, 0 }));
    EXPECT_FALSE (p.picker.draggingSv);
    p.press ({ 10, 10 });   // outside both areas: nothing happens
    EXPECT_EQ (p.reported.size(), 4u);
}

TEST (ColourPicker, HueBarDragsToRedAtTheBottomAndHandsOverToTheSquare)
{
    Picker p;
    p.picker.setColour ({ 63, 0, 0 });
    // Halfway down the bar: 35 / 70 of 360 degrees is 180, which is cyan.
    p.press ({ 135, 35 });
    EXPECT_DOUBLE_EQ (p.picker.hue, 180.0);
    EXPECT_EQ (p.picker.getColour(), Color (0, 63, 63));
    EXPECT_TRUE (p.picker.draggingHue);

    // Past the bottom the hue is limited to 360 and is not wrapped to 0; both give the same red.
    p.drag ({ 135, 300 });
    EXPECT_DOUBLE_EQ (p.picker.hue, 360.0);
    EXPECT_EQ (p.picker.getColour(), Color (63, 0, 0));
    EXPECT_EQ (p.picker.hexField.getText(), "3F0000");

    p.drag ({ 52, 35 });   // into the square: it takes over
    EXPECT_DOUBLE_EQ (p.picker.saturation, 0.0);
    EXPECT_TRUE (p.picker.draggingSv && p.picker.draggingHue);
    p.picker.mouseUp (mouseAt (p.picker, { 0, 0 }));
    EXPECT_FALSE (p.picker.draggingSv || p.picker.draggingHue);
}

TEST (ColourPicker, SwatchShowsSixBitChannelsScaledDown)
{
    Picker p;
    p.picker.setColour ({ 32, 63, 1 });
    // The centre of the swatch. A channel is scaled by 255 / 63 with the fraction cut off: 32
    // gives 129.5 and so 129, and 1 gives 4.
    const auto pixel = paintedImage (p.picker).getPixelAt (149, 88);
    EXPECT_EQ (pixel.getRed(), 129);
    EXPECT_EQ (pixel.getGreen(), 255);
    EXPECT_EQ (pixel.getBlue(), 4);
}

TEST (ColourHistory, KeepsTwelveMostRecentFirst)
{
    ColorHistory history;
    history.setColours (numbered (20));
    ASSERT_EQ (history.getColours().size(), 12u);
    EXPECT_EQ (history.getColours().back(), numbered (12).back());

    history.addColour (numbered (20)[5]);   // already listed: moves to the front
    EXPECT_EQ (history.getColours().size(), 12u);
    EXPECT_EQ (history.getColours()[0], numbered (20)[5]);
    // Moving entry 5 to the front shifts the entries 0 to 4 back by one, so entry 6 keeps its
    // place.
    EXPECT_EQ (history.getColours()[6], numbered (20)[6]);

    history.addColour ({ 1, 2, 3 });        // new: the last one drops out
    EXPECT_EQ (history.getColours().size(), 12u);
    EXPECT_EQ (history.getColours()[0], Color (1, 2, 3));
    EXPECT_EQ (history.getColours()[1], numbered (20)[5]);
    EXPECT_EQ (history.getColours().back(), numbered (20)[10]);
}

TEST (ColourHistory, ClicksAndDrawsWholeCellsOnly)
{
    ColorHistory history;
    // Cells are 30 high here, so 190 holds six of them and leaves 10 pixels over. A click at y 65
    // falls into the third cell, index 2.
    history.setSize (30, 190);
    std::vector<Color> clicked;
    history.mouseDown (mouseAt (history, { 5, 5 }));   // no callback yet: nothing to call
    history.onColourClicked = [&] (Color c) { clicked.push_back (c); };

    std::vector<Color> list (12, Color (63, 0, 0));
    list[2] = { 0, 63, 0 };
    history.setColours (list);
    history.mouseDown (mouseAt (history, { 15, 65 }));
    ASSERT_EQ (clicked.size(), 1u);
    EXPECT_EQ (clicked[0], Color (0, 63, 0));

    history.setColours ({ { 1, 1, 1 } });
    history.mouseDown (mouseAt (history, { 15, 35 }));   // below the only colour
    EXPECT_EQ (clicked.size(), 1u);

    history.setColours (list);
    const auto image = paintedImage (history);
    EXPECT_EQ (image.getPixelAt (15, 165).getARGB(), 0xFFFF0000u);   // sixth cell
    EXPECT_EQ (image.getPixelAt (15, 185).getAlpha(), 0);           // a seventh would not fit
    EXPECT_EQ (image.getPixelAt (15, 75).getARGB(), 0xFF00FF00u);
}
