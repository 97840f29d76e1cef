/*
 * Drives a number spinner, a colour button and a colour grid dialog through direct calls to their
 * handlers, and reads painted colours back from component snapshots. Reported and delivered values
 * are collected in vectors, so the tests compare whole sequences and notice a repeated or missing
 * report. Typed text and a triggered click take effect through the message loop, which therefore
 * has to run before the result is checked. The mouse and pixel positions depend on the component
 * sizes, so a change of layout needs new numbers here.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselColorSelectorDialog.h"
#include "devices/brisel/BriselColourButton.h"
#include "devices/brisel/BriselNumberSpinner.h"
#include "devices/brisel/BriselProtocol.h"

using namespace Lumenstation;
using BriselTest::mouseAt;

namespace
{
    struct Spinner
    {
        Spinner()
        {
            spinner.setSize (100, 20);
            // Set before the callback is attached, so the start value can't show up in reported.
            spinner.setValue (127, false);
            spinner.onValueChanged = [this] (int v) { reported.push_back (v); };
        }

        void type (const juce::String& text)
        {
            spinner.getEditor().setText (text, true);   // the change message comes through the message loop
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        void wheel (float dx, float dy)
        {
            juce::MouseWheelDetails w { dx, dy, false, false, false };
            spinner.mouseWheelMove (mouseAt (spinner, { 10, 10 }), w);
        }

        BriselNumberSpinner spinner;
        std::vector<int> reported;
    };
}

// A step or commit reports even when clamping leaves the value as it was, which is why 127 appears
// at once for the up arrow at the maximum.
TEST (BriselNumberSpinner, ArrowsWheelAndTypingClampAndReport)
{
    Spinner s;
    s.spinner.mouseDown (mouseAt (s.spinner, { 90, 4 }));    // up arrow at the maximum
    EXPECT_EQ (s.reported, std::vector<int> { 127 });
    EXPECT_TRUE (s.spinner.upPressed);
    s.spinner.mouseDown (mouseAt (s.spinner, { 85, 10 }));   // lower half of the arrow zone
    s.spinner.mouseDown (mouseAt (s.spinner, { 40, 4 }));    // the text field: no step
    EXPECT_EQ (s.reported, (std::vector<int> { 127, 126 }));

    s.wheel (0.0f, 0.5f);
    s.wheel (0.7f, 0.0f);   // horizontal only: a step down
    EXPECT_EQ (s.reported, (std::vector<int> { 127, 126, 127, 126 }));

    s.reported.clear();
    // While typing, the report is clamped but the text stays as typed. commitText then rewrites
    // the text and reports 127 a second time.
    s.type ("300");
    EXPECT_EQ (s.reported, std::vector<int> { 127 });
    EXPECT_EQ (s.spinner.getEditor().getText(), "300");
    s.spinner.commitText();
    EXPECT_EQ (s.reported, (std::vector<int> { 127, 127 }));
    EXPECT_EQ (s.spinner.getEditor().getText(), "127");

    // Empty text counts as 0, reported once on the change and once more on the commit.
    s.type ("");
    s.spinner.commitText();
    EXPECT_EQ (s.reported, (std::vector<int> { 127, 127, 0, 0 }));
    EXPECT_EQ (s.spinner.getEditor().getText(), "0");
}

TEST (BriselColourButton, PaintsItsColourAndRingWhenToggled)
{
    for (bool toggled : { false, true })
    {
        BriselColourButton b (3, false);
        b.setSize (30, 30);
        b.setToggleState (toggled, juce::dontSendNotification);
        const auto image = b.createComponentSnapshot (b.getLocalBounds(), false, 1.0f);
        EXPECT_EQ (image.getPixelAt (15, 15), juce::Colour (briselPadColours[3])) << toggled;
        EXPECT_EQ (image.getPixelAt (15, 0).getAlpha() > 0, toggled) << toggled;   // the ring outside the colour
        EXPECT_EQ (b.getComponentID(), "3");
        // JUCE switches off sibling buttons with the same group id when one is toggled on, so the
        // buttons must share this number.
        EXPECT_EQ (b.getRadioGroupId(), 808);
    }

    BriselColourButton crossed (17, true);
    crossed.setSize (30, 30);
    const auto image = crossed.createComponentSnapshot (crossed.getLocalBounds(), false, 1.0f);
    EXPECT_GT (image.getPixelAt (15, 15).getBrightness(), 0.5f);   // the cross through the centre
}

TEST (BriselColorSelector, GridHitsCellsNotGapsAndOnlyConfirmDelivers)
{
    // Cells are 24 pixels wide and repeat every 26 from 20, and a code is row * 16 + column. So x
    // = 433 is the last pixel of column 15 (20 + 15 * 26 = 410, up to 433), and y = 202 starts row
    // 7, code 112.
    const std::pair<juce::Point<int>, int> hits[] {
        { { 20, 20 }, 0 }, { { 43, 43 }, 0 }, { { 44, 30 }, -1 }, { { 46, 20 }, 1 }, { { 433, 20 }, 15 },
        { { 436, 20 }, -1 }, { { 20, 202 }, 112 }, { { 20, 228 }, -1 }, { { 19, 30 }, -1 }, { { 30, 45 }, -1 } };
    for (auto [point, code] : hits)
        EXPECT_EQ (Brisel::BriselColorOptions::codeAt (point), code) << point.toString();

    std::vector<int> delivered;
    // The start code 200 is beyond the last cell and comes back as 127.
    Brisel::BriselColorSelectorDialog dialog ([&] (int code) { delivered.push_back (code); }, 200);
    auto& options = dialog.getOptions();
    EXPECT_EQ (options.getSelectedCode(), 127);
    EXPECT_EQ (options.getBounds().getWidth(), 454);
    EXPECT_EQ (options.confirmButton.getBounds(), juce::Rectangle<int> (177, 242, 100, 32));

    options.mouseDown (mouseAt (options, { 72, 72 }));   // column 2, row 2
    EXPECT_EQ (options.getSelectedCode(), 34);
    options.mouseDown (mouseAt (options, { 70, 70 }));   // a gap: unchanged
    EXPECT_EQ (options.getSelectedCode(), 34);
    const auto image = options.createComponentSnapshot (options.getLocalBounds(), false, 1.0f);
    EXPECT_EQ (image.getPixelAt (84, 84), Brisel::BriselColorOptions::colourOfCode (34));
    EXPECT_EQ (image.getPixelAt (72, 72), juce::Colours::white);   // the selected cell's outline
    EXPECT_EQ (image.getPixelAt (46, 46), Brisel::BriselColorOptions::colourOfCode (17));

    dialog.closeButtonPressed();
    EXPECT_TRUE (delivered.empty());
    options.confirmButton.triggerClick();
    // triggerClick only posts the click, so nothing is delivered until the loop runs.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (delivered, std::vector<int> { 34 });
}
