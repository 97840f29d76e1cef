/*
 * Paints notes and arrow lights into off-screen images by calling their paint methods directly,
 * then compares single pixels or the extent of what was drawn with expected values. No window is
 * needed, because each component only has to have a size before it is painted. The note tests take
 * their components from the shared sequencer fixture, whose colours are distinct and opaque so
 * that a pixel identifies the colour used. The arrow tests build standalone components and size
 * them themselves.
 */
#include "WidgetTestSupport.h"
#include "widgets/ArrowComponent.h"

using namespace widgettest;

// The image starts fully transparent, so a non-zero alpha afterwards marks something the component
// drew. Calling paint alone leaves child components out, and the size is raised to at least 1 x 1
// so that an empty component still gets a valid image.
static juce::Image paintInto (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paint (g);
    return image;
}

// Grows a rectangle pixel by pixel and returns it empty if nothing was painted. Faint anti-aliased
// edge pixels count too, as any alpha above 0 is enough.
static juce::Rectangle<int> paintedArea (const juce::Image& image)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

using NotePainting = SequencerRoll;

TEST_F (NotePainting, LevelTextAndOpacity)
{
    struct Case { float level; const char* text; float alpha; };
    // The text is cut, not rounded: 0.5 x 127 = 63.5 gives "63". The opacities lie on 0.3 + 0.7 x
    // level, so level 0.5 gives 0.65 and a silent note stays visible at 0.3.
    const Case cases[] = { { 1.0f, "127", 1.0f }, { 0.5f, "63", 0.65f }, { 0.0f, "0", 0.3f } };

    for (const auto& c : cases)
    {
        auto& n = note (10, 2.0f);
        n.setLevel (c.level);
        EXPECT_EQ (juce::String (c.text), n.getLevelText());

        const auto image = paintInto (n);
        const auto pixel = image.getPixelAt (n.getWidth() / 2, 1); // the bar's top row, clear of the text
        EXPECT_NEAR (c.alpha * 255.0f, (float) pixel.getAlpha(), 1.5f) << c.level;
        // The level must change the opacity alone. The tolerance absorbs rounding, since the image
        // stores colours already multiplied by their alpha.
        EXPECT_NEAR (0xc0, (int) pixel.getGreen(), 3) << c.level;
        EXPECT_EQ (0, image.getPixelAt (n.getWidth() / 2, 0).getAlpha()); // one pixel free above the bar
    }
}

TEST_F (NotePainting, ShapeAndColourFollowTheState)
{
    auto& laf = juce::LookAndFeel::getDefaultLookAndFeel();
    struct Case { int state; Lumenstation::LumenstationColourIds colourId; bool arrowHead; };
    const Case cases[] = {
        { 3, Lumenstation::noteColourId, false }, { 7, Lumenstation::noteColourId, false },
        { 2, Lumenstation::noteAlternativeColourId, true }, { 4, Lumenstation::noteChainColourId, true },
        { 5, Lumenstation::noteChainColourId, true }, { 6, Lumenstation::noteChainColourId, false },
    };

    for (const auto& c : cases)
    {
        auto& n = note (10, 2.0f, c.state);
        // Full level makes the bar opaque, so the pixel can be compared exactly with the colour
        // looked up.
        n.setLevel (1.0f);
        const auto image = paintInto (n); // 72 x 18
        EXPECT_EQ (laf.findColour (c.colourId), image.getPixelAt (10, 1)) << c.state;
        // The last column is filled only by a full bar; a 60 % bar ends in an arrow head.
        EXPECT_EQ (c.arrowHead, image.getPixelAt (71, 2).getAlpha() == 0) << c.state;
    }

    // A selected note is drawn brighter.
    auto& n = note (10, 2.0f);
    grid.selectItem (&n, true);
    EXPECT_EQ (laf.findColour (Lumenstation::noteColourId).brighter (0.8f), paintInto (n).getPixelAt (10, 1));
}

TEST (ArrowLight, ColoursByDirectionAndState)
{
    struct Case { int direction; bool lit; juce::uint32 colour; };
    const Case cases[] = {
        { 0, true, 0xffadff2f }, { 1, true, 0xffffa500 }, { 2, true, 0xffffa500 }, { -1, true, 0xffffa500 },
        { 0, false, 0xff000000 }, { 1, false, 0xff000000 },
    };

    for (const auto& c : cases)
    {
        ArrowComponent arrow (c.direction);
        EXPECT_EQ (juce::Rectangle<int> (0, 0, 600, 400), arrow.getBounds());
        arrow.setSize (22, 22);
        if (c.lit)
            arrow.turnOn();
        EXPECT_EQ (juce::Colour (c.colour), paintInto (arrow).getPixelAt (11, 11)) << c.direction << c.lit;
    }

    ArrowComponent arrow (0);
    arrow.turnOn();
    // Lighting is a flag and not a count: two calls to turn it on are undone by one call to turn
    // it off.
    arrow.turnOn();
    arrow.turnOff();
    EXPECT_FALSE (arrow.isLit());
}

TEST (ArrowLight, SmallSizesPaintNothingAndShapesKeepTheirProportions)
{
    for (int size : { 1, 3, 4 })
    {
        ArrowComponent arrow (0);
        arrow.setSize (size, size);
        arrow.turnOn();
        EXPECT_TRUE (paintedArea (paintInto (arrow)).isEmpty()) << size;
    }

    ArrowComponent up (0), wide (0), down (1);
    for (auto* a : { &up, &wide, &down })
        a->turnOn();
    // The expected 18 px are the limiting side of 22 less 4. In the square that gives 18 x 12, in
    // the wide component 27 x 18.
    up.setSize (22, 22);
    wide.setSize (66, 22);
    down.setSize (22, 22);

    const auto square = paintedArea (paintInto (up));
    const auto wideArea = paintedArea (paintInto (wide));
    // The arrow is half again as wide as it is tall: the width limits it in a
    // square, the height in a wide component.
    EXPECT_EQ (18, square.getWidth());
    EXPECT_EQ (18, wideArea.getHeight());
    // With 18 columns this tolerance accepts 12 rows alone: 11 rows would give 1.64 and 13 would
    // give 1.38.
    EXPECT_NEAR (1.5f, (float) square.getWidth() / (float) square.getHeight(), 0.1f);
    EXPECT_NEAR (1.5f, (float) wideArea.getWidth() / (float) wideArea.getHeight(), 0.1f);
    EXPECT_NEAR (33.0f, (float) wideArea.getCentreX(), 1.0f); // centred
    EXPECT_NEAR (11.0f, (float) wideArea.getCentreY(), 1.0f);

    // Up and down are mirror images: the tip row is the narrow one.
    auto rowWidth = [] (const juce::Image& image, int y)
    {
        // Counts pixels that are more than half covered, so soft edges do not widen a row.
        int n = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        return n;
    };
    const auto upImage = paintInto (up);
    const auto downImage = paintInto (down);
    // Compares rows one pixel inside the top and bottom edges. getBottom() is exclusive, so the
    // last painted row is getBottom() - 1. The area measured on the up arrow serves for the down
    // arrow as well, because both are 22 x 22.
    EXPECT_LT (rowWidth (upImage, square.getY() + 1), rowWidth (upImage, square.getBottom() - 2));
    EXPECT_GT (rowWidth (downImage, square.getY() + 1), rowWidth (downImage, square.getBottom() - 2));
}
