/*
 * Tests how division and gate texts turn into numbers and back, then how sliders set up with those
 * conversions write to the parameter they were given. The second test sends its text through the
 * slider's own conversion, so parsing, notification and write-back are checked together.
 */
#include "devices/brisel/lightfx/ui/EditorControls.h"

#include <gtest/gtest.h>

using namespace Lumenstation::Brisel;

TEST (EditorControls, DivisionAndGateTexts)
{
    EXPECT_EQ (divisionFromText ("1/4", 0), 5);
    EXPECT_EQ (divisionFromText ("  1/4 ", 0), 5);
    EXPECT_EQ (divisionFromText ("4/1", 0), 9);
    EXPECT_EQ (divisionFromText ("1/128", 3), 0);
    // A text that names no division gives back the second argument, here 3.
    EXPECT_EQ (divisionFromText ("3/7", 3), 3);
    // The fraction is cut off, not rounded: 7.9 is read as step 7. A step of 12 is limited to 9.
    EXPECT_EQ (divisionText (7.9), "1/1");
    EXPECT_EQ (divisionText (12), "4/1");

    struct Case { const char* text; double value; };
    for (auto c : { Case { "150%", 1.5 }, Case { "500", 4.0 }, Case { "no digits", 0.01 }, Case { "50 % of it", 0.5 } })
        EXPECT_DOUBLE_EQ (percentFromText (c.text), c.value) << c.text;
    EXPECT_EQ (gateText (0.5), "50%");
    // 12.5 percent rounds up.
    EXPECT_EQ (gateText (0.125), "13%");
}

TEST (EditorControls, DivisionSliderWritesStepAndSyncOnlyOnAUserChange)
{
    Duration d (false, 3, 700);
    juce::Slider slider;
    int changes = 0;
    setUpDivisionSlider (slider, d, [&] { ++changes; });

    // Showing the slider keeps a free length free.
    EXPECT_EQ (slider.getValue(), 3.0);
    EXPECT_FALSE (d.mode);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "1/16");

    slider.setValue (slider.getValueFromText ("1/4"), juce::sendNotificationSync);
    EXPECT_EQ (d.step, 5);
    EXPECT_TRUE (d.mode);
    EXPECT_EQ (changes, 1);

    // The unknown text leaves the step of the previous change in place.
    slider.setValue (slider.getValueFromText ("3/7"), juce::sendNotificationSync);
    EXPECT_EQ (d.step, 5);

    double gate = 1.0;
    juce::Slider gateSlider;
    setUpGateSlider (gateSlider, gate);
    gateSlider.setValue (gateSlider.getValueFromText ("150%"), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (gate, 1.5);
    EXPECT_EQ (gateSlider.getTextFromValue (gateSlider.getValue()), "150%");
}
