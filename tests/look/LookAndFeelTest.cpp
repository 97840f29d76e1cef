/*
 * Checks the program's look and feel by asking it for colours, typefaces and fonts, and by calling
 * its drawing methods directly on images in memory. The images start out transparent, so a test
 * can tell what was drawn by reading single pixels or counting those that match. Drawing tests
 * that depend on the program's palette call setUpColours first. Where a component is given the
 * look and feel, it is detached again before that object goes out of scope.
 */
#include <gtest/gtest.h>
#include "app/look/LumenstationLookAndFeel.h"

using Lumenstation::LumenstationLookAndFeel;

namespace
{
    // Both values are unsigned because ids such as 0x99002001 and opaque ARGB values do not fit a
    // signed 32-bit int; the ids are cast where JUCE expects an int.
    struct ColourCase { juce::uint32 id; juce::uint32 argb; };

    // The last argument clears the image, so a pixel has alpha 0 until something is drawn there.
    juce::Image blankImage (int w, int h)
    {
        return juce::Image (juce::Image::ARGB, w, h, true);
    }

    bool isClear (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getAlpha() == 0;
    }
}

TEST (LookAndFeel, SetUpColoursLeavesTheProgramTable)
{
    LumenstationLookAndFeel lnf;
    lnf.setUpColours();

    const ColourCase cases[] = {
        // the program's own ids, read by the widget library
        { 0x99002001, 0xFF202020 }, { 0x99002002, 0xFFD2D2D8 }, { 0x99002003, 0xFF2A2828 },
        { 0x99002004, 0xFFE6E6F6 }, { 0x99002005, 0xFF909090 }, { 0x99002006, 0xFFD2D2E2 },
        { 0x99002007, 0xFFFF0000 }, { 0x99002008, 0xFFFFB608 }, { 0x99002009, 0xFF00B608 },
        { 0x9900200A, 0xFF1987B2 }, { 0x9900200B, 0xFFFFB608 }, { 0x9900200C, 0xFF716E6E },
        // the button colour is written twice; the later grey wins over the first white
        { 0x1000100, 0xFF333333 },
        { 0x1001800, 0xFF333333 }, { 0x1001810, 0xFFFFFFFF }, { 0x1000503, 0xFFFFB608 },
        { 0x1000202, 0xFFFFB608 }, { 0x1001A00, 0xFFFFB608 }, { 0x1000400, 0xFF716E6E },
        { 0x1005700, 0xFF333333 }, { 0x1001300, 0xFFFFB608 }, { 0x1000A00, 0xFFFFB608 },
        { 0x1000600, 0xFFFFB608 }, { 0x1000700, 0xFF333333 }, { 0x1000440, 0x88CCCCEE },
        { 0x1000441, 0x99111111 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.id).toStdString());
        // Checked before the value, so that a missing entry is reported as missing and not merely
        // as a wrong colour.
        EXPECT_TRUE (lnf.isColourSpecified ((int) c.id));
        EXPECT_EQ (lnf.findColour ((int) c.id).getARGB(), c.argb);
    }

    // Colours the table does not name keep the framework's dark scheme.
    EXPECT_EQ (lnf.findColour (juce::Label::textColourId).getARGB(), 0xFFFFFFFF);
}

TEST (LookAndFeel, TypefaceResolutionPicksTheEmbeddedFaces)
{
    LumenstationLookAndFeel lnf;
    // Asks the look and feel directly, without going through JUCE's typeface cache. The height of
    // 14 is the same for each request, leaving family and style as the variables.
    auto face = [&lnf] (const juce::String& family, const juce::String& style)
    {
        return lnf.getTypefaceForFont (juce::Font (family, style, 14.0f));
    };

    const auto light = face ("Miryad Pro", "Light");
    const auto regular = face ("Miryad Pro", "Regular");
    const auto semibold = face ("Miryad Pro", "Semibold");

    ASSERT_NE (light, nullptr);
    EXPECT_EQ (light->getStyle(), "Light");
    EXPECT_EQ (regular->getStyle(), "Regular");
    EXPECT_EQ (semibold->getStyle(), "Semibold");
    EXPECT_FALSE (regular->getName().isEmpty());

    // The expected face is a raw pointer; the three references above keep the faces alive while
    // the table is in use.
    struct Case { const char* family; const char* style; juce::Typeface* expected; };
    // Both spellings of the family work, but names must match exactly in case: "Semibold" gets its
    // face while "semibold" and "SemiBold" fall back to Regular. Unknown styles and foreign
    // families fall back too, so "DejaVu Sans" in Light gives Regular.
    const Case cases[] = {
        { "Myriad Pro", "Light",    light.get() },
        { "Myriad Pro", "Semibold", semibold.get() },
        { "Myriad Pro", "Regular",  regular.get() },
        { "Myriad Pro", "Bold",     regular.get() },
        { "Myriad Pro", "semibold", regular.get() },
        { "Myriad Pro", "SemiBold", regular.get() },
        { "Miryad Pro", "Italic",   regular.get() },
        { "myriad pro", "Semibold", regular.get() },
        { "DejaVu Sans", "Light",   regular.get() },
        { "<Sans-Serif>", "Regular", regular.get() },
        { "<Monospaced>", "Bold",   regular.get() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.family) + " / " + c.style);
        // Compares addresses, so repeated requests must return the same typeface object and not an
        // equal copy.
        EXPECT_EQ (face (c.family, c.style).get(), c.expected);
    }

    // The framework's default sans-serif font, bold or not, gets the Regular face too.
    EXPECT_EQ (lnf.getTypefaceForFont (juce::Font (14.0f, juce::Font::bold)).get(), regular.get());
}

TEST (LookAndFeel, TextIsDrawnWithTheEmbeddedFaces)
{
    LumenstationLookAndFeel lnf;
    // Fonts find their typeface through the default look and feel, so it has to be this one while
    // text is drawn and measured.
    juce::LookAndFeel::setDefaultLookAndFeel (&lnf);
    // Typefaces cached before the switch could otherwise be reused instead of the embedded ones.
    juce::Typeface::clearTypefaceCache();

    auto image = blankImage (200, 40);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (LumenstationLookAndFeel::ownFont ("Semibold", 24.0f));
        g.drawText ("Lumen Station", 0, 0, 200, 40, juce::Justification::centred);
    }

    // Counts pixels more than about half opaque, which leaves out the faint edges of smoothed
    // glyphs.
    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

    EXPECT_GT (inked, 200);
    // At equal height the widths differ only if the two styles really resolve to different faces;
    // one shared fallback face would make them equal and fail the strict comparison.
    EXPECT_LT (LumenstationLookAndFeel::ownFont ("Light", 20.0f).getStringWidthFloat ("Lumen"),
               LumenstationLookAndFeel::ownFont ("Semibold", 20.0f).getStringWidthFloat ("Lumen"));

    // Restores the default before lnf is destroyed, then empties the cache so that later tests do
    // not pick up faces resolved here.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

TEST (LookAndFeel, OwnFontsUseTheirStylesAndHeights)
{
    LumenstationLookAndFeel lnf;
    // These components are never shown; they serve as arguments for the font queries.
    juce::TextButton button;
    juce::ComboBox box;
    juce::MenuBarComponent bar;
    juce::TabbedButtonBar tabs (juce::TabbedButtonBar::TabsAtTop);
    juce::TabBarButton tab ("t", tabs);

    // The heights are those for the sizes passed in, such as 15 for a button 40 pixels high and 16
    // for a tab 30 high.
    struct Case { juce::Font font; const char* style; float height; };
    const Case cases[] = {
        { lnf.getTextButtonFont (button, 40), "Light", 15.0f },
        { lnf.getComboBoxFont (box), "Regular", 14.0f },
        { lnf.getMenuBarFont (bar, 0, "File"), "Semibold", 14.0f },
        { lnf.getTabButtonFont (tab, 30.0f), "Semibold", 16.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.font.getTypefaceName(), "Miryad Pro");
        EXPECT_EQ (c.font.getTypefaceStyle(), c.style);
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
    }

    EXPECT_EQ (lnf.getDefaultMenuBarHeight(), 24);
}

TEST (LookAndFeel, BarSliderDrawsOneTickPerWholeUnit)
{
    struct Case { double maximum; std::vector<int> ticks; };
    // Ticks lie 200 / maximum pixels apart: a maximum of 10 gives every 20 pixels and 4 gives
    // every 50. The two ends get no tick, so a range of one unit has none.
    const Case cases[] = {
        { 10.0, { 20, 40, 60, 80, 100, 120, 140, 160, 180 } },
        { 4.0,  { 50, 100, 150 } },
        { 1.0,  {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.maximum);
        LumenstationLookAndFeel lnf;
        lnf.setUpColours();
        juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
        slider.setRange (0.0, c.maximum);

        auto image = blankImage (200, 30);
        juce::Graphics g (image);
        // value at the minimum: the fill is empty, only ticks are drawn
        lnf.drawLinearSlider (g, 0, 0, 200, 30, 0.0f, 0.0f, 200.0f, juce::Slider::LinearBar, slider);

        // Scans the row at half height. Comparing exact columns also proves that each tick is one
        // pixel wide.
        std::vector<int> drawn;
        for (int x = 0; x < 200; ++x)
            if (! isClear (image, x, 15))
                drawn.push_back (x);

        EXPECT_EQ (drawn, c.ticks);
    }
}

TEST (LookAndFeel, ComboBoxArrowOnlyWhenEnabled)
{
    for (const bool enabled : { true, false })
    {
        LumenstationLookAndFeel lnf;
        lnf.setUpColours();
        juce::ComboBox box;
        // The box looks up its colours through its look and feel, so it needs this one for the
        // expected greys and orange.
        box.setLookAndFeel (&lnf);
        box.setEnabled (enabled);

        auto image = blankImage (100, 24);
        {
            juce::Graphics g (image);
            // The button area covers x from 71 to 100, so its middle is near the sampled column
            // 85, while column 40 lies in the box outside it.
            lnf.drawComboBox (g, 100, 24, false, 71, 0, 29, 24, box);
        }

        // the arrow's middle, and a corner that shows the box's background
        EXPECT_EQ (image.getPixelAt (85, 8).getARGB(), enabled ? 0xFFFFB608 : 0xFF333333);
        EXPECT_EQ (image.getPixelAt (40, 12).getARGB(), 0xFF333333u);
        // Detached while lnf still exists, since both are destroyed at the end of each turn.
        box.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeel, MenuBarItemHighlight)
{
    struct Case { bool barEnabled, mouseOver, menuOpen; bool orange; };
    // The highlight needs an enabled bar together with the mouse over the item or its menu open;
    // the last row shows that a disabled bar suppresses both.
    const Case cases[] = {
        { true, true, false, true },
        { true, false, true, true },
        { true, false, false, false },
        { false, true, true, false },
    };

    for (const auto& c : cases)
    {
        LumenstationLookAndFeel lnf;
        lnf.setUpColours();
        juce::MenuBarComponent bar;
        bar.setLookAndFeel (&lnf);
        bar.setEnabled (c.barEnabled);

        auto image = blankImage (60, 24);
        {
            juce::Graphics g (image);
            lnf.drawMenuBarItem (g, 60, 24, 0, "File", c.mouseOver, c.menuOpen, true, bar);
        }

        // The corner pixel lies away from the item's text. Without a highlight it stays fully
        // transparent, which reads as 0.
        EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), c.orange ? 0xFFFFB608 : 0u);
        bar.setLookAndFeel (nullptr);
    }

    // the bar itself is transparent
    LumenstationLookAndFeel lnf;
    juce::MenuBarComponent bar;
    auto image = blankImage (60, 24);
    juce::Graphics g (image);
    lnf.drawMenuBarBackground (g, 60, 24, true, bar);
    EXPECT_TRUE (isClear (image, 30, 12));
}

TEST (LookAndFeel, RotarySliderNeedsMoreThanItsMargins)
{
    struct Case { int size; bool visible; };
    // At 20 pixels or fewer nothing may be drawn at all, while 60 leaves room for the knob.
    for (const auto& c : { Case { 20, false }, Case { 15, false }, Case { 60, true } })
    {
        LumenstationLookAndFeel lnf;
        lnf.setUpColours();
        juce::Slider slider (juce::Slider::Rotary, juce::Slider::NoTextBox);

        auto image = blankImage (64, 64);
        {
            juce::Graphics g (image);
            lnf.drawRotarySlider (g, 0, 0, c.size, c.size, 0.5f, -2.0f, 2.0f, slider);
        }

        bool any = false;
        // Both loop conditions test the flag, so the search ends at the first drawn pixel.
        for (int y = 0; y < 64 && ! any; ++y)
            for (int x = 0; x < 64 && ! any; ++x)
                any = ! isClear (image, x, y);

        EXPECT_EQ (any, c.visible) << c.size;
    }

    // The knob picture is slightly wider than it is high, so code that scales it cannot assume a
    // square.
    const auto knob = LumenstationLookAndFeel::getKnobImage();
    EXPECT_EQ (knob.getWidth(), 128);
    EXPECT_EQ (knob.getHeight(), 125);
}

TEST (LookAndFeel, DrawnTitleBarIsOrange)
{
    LumenstationLookAndFeel lnf;
    lnf.setUpColours();
    // The final false keeps the window off the desktop, so the test needs no display; 0 asks for
    // no title bar buttons.
    juce::DocumentWindow window ("Title", juce::Colours::black, 0, false);

    auto image = blankImage (200, 24);
    {
        juce::Graphics g (image);
        lnf.drawDocumentWindowTitleBar (window, g, 200, 24, 0, 200, nullptr, false);
    }
    // Sampled near the corner, clear of the title text, so it shows the bar's own colour.
    EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), 0xFFFFB608u);

    auto untouched = blankImage (200, 24);
    {
        juce::Graphics g (untouched);
        // A title bar of height 0 must leave the image untouched.
        lnf.drawDocumentWindowTitleBar (window, g, 200, 0, 0, 200, nullptr, false);
    }
    EXPECT_TRUE (isClear (untouched, 2, 2));
}

TEST (LookAndFeel, SliderTextBoxIsOrangeAndReadableOverVerticalBars)
{
    LumenstationLookAndFeel lnf;
    lnf.setUpColours();

    struct Case { juce::Slider::SliderStyle style; juce::uint32 background; };
    // A vertical bar gets a half-transparent grey behind its text, alpha 0x80 of 0xff, whereas a
    // horizontal bar gets a fully transparent background.
    const Case cases[] = {
        { juce::Slider::LinearBarVertical, 0x80333333 },
        { juce::Slider::LinearBar,         0x00000000 },
    };

    for (const auto& c : cases)
    {
        juce::Slider slider (c.style, juce::Slider::TextBoxBelow);
        // The caller owns the label that createSliderTextBox returns, so it is held in a
        // unique_ptr.
        std::unique_ptr<juce::Label> label (lnf.createSliderTextBox (slider));
        EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xFFFFB608u);
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), c.background);
    }
}

namespace
{
    /** The box of pixels that pass the test, or an empty rectangle. */
    template <typename Test>
    juce::Rectangle<int> pixelsWhere (const juce::Image& image, Test test)
    {
        // An empty box means no match yet. The first match starts it and later ones widen it:
        // matches at (7, 2) and (3, 4) give x 3, y 2, width 5 and height 3.
        juce::Rectangle<int> found;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (test (image.getPixelAt (x, y)))
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                            : found.getUnion ({ x, y, 1, 1 });
        return found;
    }
}

TEST (LookAndFeel, AlertIconLiesWhollyInsideTheBoxLeftOfTheText)
{
    // The device manager's "Midi port closed" warning, and the round icons, at
    // a short and a tall size (an alert window needs a display, so the box's
    // surface is drawn as its drawAlertBox draws it).
    for (const auto type : { juce::MessageBoxIconType::WarningIcon, juce::MessageBoxIconType::InfoIcon })
    {
        for (const auto& [w, h] : { std::pair { 400, 150 }, { 500, 300 } })
        {
            SCOPED_TRACE (juce::String (w) + "x" + juce::String (h)
                          + (type == juce::MessageBoxIconType::WarningIcon ? " warning" : " info"));
            auto image = blankImage (w, h);
            int textLeft = 0;
            {
                juce::Graphics g (image);
                // Returns the column where the text may start, which the checks below use as the
                // icon's right limit.
                textLeft = LumenstationLookAndFeel::drawAlertSurface (g, { 0, 0, w, h }, type,
                                                                      juce::Colour (0xff333333), juce::Colour (0xff333333));
            }

            // Icon pixels stand out from the grey surface in hue: red for the
            // warning, cyan for the others.
            const auto icon = pixelsWhere (image, [] (juce::Colour c)
            {
                // The surface colour 0x33 is equal in all three channels, so its differences are
                // 0; a gap above 30 marks a coloured pixel despite smoothing.
                return std::abs ((int) c.getRed() - (int) c.getGreen()) > 30
                    || std::abs ((int) c.getBlue() - (int) c.getRed()) > 30;
            });
            ASSERT_FALSE (icon.isEmpty());
            // Whole: clear of the box's edges (a cut icon runs into them) and
            // left of the text, which starts at the framework's 80-pixel column.
            EXPECT_EQ (textLeft, 81);
            // The margins of 5 pixels would be broken by an icon drawn too large or shifted, in
            // the low box of 150 as well as the tall one.
            EXPECT_GE (icon.getX(), 5);
            EXPECT_GE (icon.getY(), 5);
            // getRight is one past the last pixel, so the icon may reach column 80 at most and
            // never touches the text.
            EXPECT_LE (icon.getRight(), textLeft);
            EXPECT_LE (icon.getBottom(), h - 5);
            EXPECT_GE (icon.getWidth(), 50);   // an icon, not a speck
        }
    }
}

TEST (LookAndFeel, ProgressTextIsReadableOnTheTrackAndOnTheBar)
{
    LumenstationLookAndFeel lnf;
    lnf.setUpColours();
    // The bar keeps a reference to this variable, so it is declared first and outlives the bar. It
    // stays 0, as the value to draw is passed separately.
    double progress = 0.0;
    juce::ProgressBar bar (progress);
    bar.setLookAndFeel (&lnf);
    bar.setSize (300, 20);

    // The text's middle third, where "25%" or "90%" is drawn.
    const auto textPixels = [&] (double value, auto test)
    {
        auto image = blankImage (300, 20);
        {
            juce::Graphics g (image);
            // The rounding keeps a product such as 0.9 * 100 from being cut to a lower percentage.
            lnf.drawProgressBar (g, bar, 300, 20, value, juce::String (juce::roundToInt (value * 100)) + "%");
        }
        // The window spans columns 120 to 179. A fill of 0.25 ends near 75 and one of 0.9 near
        // 270, so the text lies wholly on the track or wholly on the bar.
        int count = 0;
        for (int y = 2; y < 18; ++y)
            for (int x = 120; x < 180; ++x)
                count += test (image.getPixelAt (x, y)) ? 1 : 0;
        return count;
    };

    // On the dark empty track (0xff333333) the text is light,
    EXPECT_GT (textPixels (0.25, [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.8f; }), 20);
    // on the orange bar it is dark (the bar itself has no pixel that dark).
    EXPECT_GT (textPixels (0.9, [] (juce::Colour c) { return c.getAlpha() == 255 && c.getPerceivedBrightness() < 0.3f; }), 5);
    bar.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, FileListDetailsAreReadableOnTheirRow)
{
    // A row of the file list of the program's own chooser (600 pixels wide, so the size and date
    // columns show), plain on the list's grey and highlighted.
    LumenstationLookAndFeel lnf;
    lnf.setUpColours();
    // The thread is not started and no directory is set, so the list stays empty; it is there to
    // supply colours to the row drawing.
    juce::TimeSliceThread thread ("file list");
    juce::DirectoryContentsList contents (nullptr, thread);
    juce::FileListComponent list (contents);
    list.setLookAndFeel (&lnf);

    constexpr int w = 600, h = 22;
    for (const bool selected : { false, true })
    {
        SCOPED_TRACE (selected ? "highlighted row" : "plain row");
        // The baseline is the colour the row should have, so text is judged against the highlight
        // when selected and against the list's grey otherwise.
        const auto background = list.findColour (selected ? (int) juce::DirectoryContentsDisplayComponent::highlightColourId
                                                           : (int) juce::ListBox::backgroundColourId);
        auto image = blankImage (w, h);
        {
            juce::Graphics g (image);
            // The row is painted over the list's background, as it would be inside a real list.
            g.fillAll (list.findColour (juce::ListBox::backgroundColourId));
            // The name, size and date are passed in as text, so the result does not depend on a
            // file at that path.
            lnf.drawFileBrowserRow (g, w, h, juce::File ("/tmp/first.tarvik"), "first.tarvik", nullptr,
                                    "1.2 KB", "12 Mar 2024 10:00", false, selected, 0, list);
        }

        // Pixels of the size and date columns (right of the name) that stand out from the row.
        int readable = 0;
        for (int y = 0; y < h; ++y)
            for (int x = juce::roundToInt (w * 0.7f); x < w; ++x)
                readable += std::abs (image.getPixelAt (x, y).getPerceivedBrightness()
                                      - background.getPerceivedBrightness()) > 0.35f ? 1 : 0;
        EXPECT_GT (readable, 40);
    }
    list.setLookAndFeel (nullptr);
}
