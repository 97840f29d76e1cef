/*
 * Drives the palette grid and the RGB slider picker directly, with mouse events and slider edits,
 * then reads back state, bounds and rendered pixels. The palette tests rest on displayOrder, which
 * maps a grid position to a palette index, so a click is checked against the entry shown there,
 * not against the position itself. The picker holds 0 to 127 per channel but hands out 8-bit
 * colours, so expected values pass through that scaling.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselProgramPalette.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/brisel/BriselRgbSliderPicker.h"

using namespace Lumenstation;
using BriselTest::mouseAt;

namespace
{
    // Inverse of displayOrder: finds the grid position that shows a palette index. An absent index
    // gives the size of the order, because std::find then returns the end.
    long positionOf (const BriselColourPalette& palette, int index)
    {
        const auto& o = palette.displayOrder;
        return std::find (o.begin(), o.end(), index) - o.begin();
    }
}

TEST (BriselColourPalette, ShowsGreysFirstThenHuesDarkerFirst)
{
    BriselColourPalette palette;
    EXPECT_EQ (palette.displayOrder[0], 0);   // black
    EXPECT_LT (positionOf (palette, 4), positionOf (palette, 5));   // same hue and brightness: palette order

    // Greys come first, from dark to light; the reds of hue 0 go from dark to light.
    const auto isGrey = [] (int i) { return briselPaletteColour (i).getSaturation() < 0.15f; };
    // Starting at -1 lets the first entry of each group pass even at brightness 0, as black has.
    float lastGrey = -1.0f, lastRed = -1.0f;
    bool seenColour = false;
    for (int index : palette.displayOrder)
    {
        const auto c = briselPaletteColour (index);
        if (isGrey (index))
        {
            EXPECT_FALSE (seenColour) << index;
            EXPECT_GE (c.getBrightness(), lastGrey) << index;
            lastGrey = c.getBrightness();
            continue;
        }
        seenColour = true;
        if (c.getHue() == 0.0f)
        {
            EXPECT_GE (c.getBrightness(), lastRed) << index;
            lastRed = c.getBrightness();
        }
    }
}

TEST (BriselColourPalette, ClickSelectsTheShownEntryAndPaintsIt)
{
    BriselColourPalette palette;
    palette.setSize (160, 80);   // cells of 10 x 10
    std::vector<int> selected;
    palette.onSelect = [&] (int i) { selected.push_back (i); };

    palette.mouseDown (mouseAt (palette, { 5, 5 }));
    // Position is row * 16 + column: 155 / 10 = 15 and 75 / 10 = 7 give 7 * 16 + 15 = 127, the
    // last cell.
    palette.mouseDown (mouseAt (palette, { 155, 75 }));
    palette.mouseDown (mouseAt (palette, { 35, 12 }));           // column 3, row 1
    // This click and the next miss the 160 x 80 grid, so they must report nothing and leave the
    // third click's entry selected.
    palette.mouseDown (mouseAt (palette, { 161, 5 }));           // right of the grid
    palette.mouseDown (mouseAt (palette, { 5, 80 }));            // below it
    EXPECT_EQ (selected, (std::vector<int> { palette.displayOrder[0], palette.displayOrder[127], palette.displayOrder[19] }));
    EXPECT_EQ (palette.selectedIndex, palette.displayOrder[19]);

    const auto image = palette.createComponentSnapshot (palette.getLocalBounds(), false, 1.0f);
    for (int p : { 0, 19, 64, 127 })
    {
        const auto centre = palette.cellBounds (p).getCentre().toInt();
        EXPECT_EQ (image.getPixelAt (centre.x, centre.y), briselPaletteColour (palette.displayOrder[(size_t) p])) << p;
    }
    EXPECT_EQ (image.getPixelAt (32, 12), juce::Colours::white);   // the selected cell's outline
    // The same offset inside cell 0, which was clicked first: an outline left over from an earlier
    // selection would show here.
    EXPECT_NE (image.getPixelAt (2, 2), juce::Colours::white);
}

TEST (BriselRGBSliderPicker, ScalesClampsAndReportsOnlyUserChanges)
{
    BriselRGBSliderPicker picker;
    picker.setSize (300, 60);
    std::vector<juce::uint32> reported;
    picker.onColourChanged = [&] (juce::Colour c) { reported.push_back (c.getARGB()); };

    // The 40-pixel swatch is centred in the height, (60 - 40) / 2 = 10, and the sliders take what
    // is left after x 52: 300 - 52 = 248.
    EXPECT_EQ (picker.swatchArea, juce::Rectangle<int> (0, 10, 40, 40));
    EXPECT_EQ (picker.redSlider.getBounds(), juce::Rectangle<int> (52, 2, 248, 16));
    EXPECT_EQ (picker.greenSlider.getBounds(), juce::Rectangle<int> (52, 22, 248, 16));
    EXPECT_EQ (picker.blueSlider.getBounds(), juce::Rectangle<int> (52, 42, 248, 16));

    picker.setRGB (200, -5, 64);
    EXPECT_EQ (picker.redSlider.getValue(), 127.0);
    EXPECT_EQ (picker.greenSlider.getValue(), 0.0);
    EXPECT_EQ (picker.blueSlider.getValue(), 64.0);
    EXPECT_TRUE (reported.empty());
    EXPECT_EQ (picker.getColour().getARGB(), 0xFFFF0081u);   // 64 * 255 / 127 = 128.5 -> 129

    const auto image = picker.createComponentSnapshot (picker.getLocalBounds(), false, 1.0f);
    EXPECT_EQ (image.getPixelAt (20, 30), picker.getColour());
    EXPECT_EQ (image.getPixelAt (20, 10), juce::Colour (0xFF2A2A2A));   // the frame around the colour

    // Typing into a slider's text box is a user change.
    juce::Label* box = nullptr;
    for (auto* child : picker.greenSlider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    box->setText ("127", juce::sendNotificationSync);
    // Green 127 becomes 0xFF while red and blue keep their setRGB values, and the edit is reported
    // once.
    EXPECT_EQ (reported, std::vector<juce::uint32> { 0xFFFFFF81u });

    picker.setSize (20, 60);   // narrower than the swatch: centred on it, no room for the sliders
    EXPECT_EQ (picker.swatchArea, juce::Rectangle<int> (-10, 10, 40, 40));
    EXPECT_EQ (picker.redSlider.getBounds(), juce::Rectangle<int> (20, 2, 0, 16));
}
