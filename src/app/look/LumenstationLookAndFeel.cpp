/*
 * Gives the program its dark grey and orange appearance on top of the framework's look-and-feel. A
 * colour table is written into the look-and-feel once by setUpColours, and the drawing methods
 * then read most colours back through findColour, so a component can still override them. Fonts
 * are requested by family and style through ownFont and resolved in getTypefaceForFont to
 * typefaces embedded in the program. Those typefaces and the knob picture live in one shared,
 * lazily filled object. Several methods let the framework draw first and then add or replace a
 * part.
 */
#include "LumenstationLookAndFeel.h"
#include <BinaryData.h>

namespace Lumenstation
{

namespace
{
    // Both fields are unsigned because opaque ARGB values and the program's own ids exceed
    // 0x7FFFFFFF; as signed ints they would be narrowing conversions in the table's braces.
    struct ColourEntry
    {
        juce::uint32 id; // the framework's ids and the program's (above 0x7FFFFFFF)
        juce::uint32 argb;
    };

    // Grey and orange are the class's surface and accent constants, which several drawing methods
    // also use directly. Changing a constant therefore keeps the table and that painting in step.
    constexpr juce::uint32 white = 0xFFFFFFFF, grey = LumenstationLookAndFeel::surface,
                           orange = LumenstationLookAndFeel::accent, scrollGrey = 0xFF716E6E;

    // Written in this order; a later entry for the same id replaces an earlier one.
    const ColourEntry colourTable[] =
    {
        { juce::TextButton::buttonColourId,                    white },
        { juce::AlertWindow::backgroundColourId,               grey },
        { juce::AlertWindow::textColourId,                     white },
        { juce::AlertWindow::outlineColourId,                  grey },
        { juce::TreeView::backgroundColourId,                  grey },
        { juce::TreeView::linesColourId,                       orange },
        { juce::TreeView::dragAndDropIndicatorColourId,        orange },
        { juce::TreeView::selectedItemBackgroundColourId,      orange },
        { juce::TreeView::oddItemsColourId,                    grey },
        { juce::TreeView::evenItemsColourId,                   grey },
        { juce::GroupComponent::outlineColourId,               white },
        { juce::GroupComponent::textColourId,                  white },
        { juce::TextEditor::textColourId,                      white },
        { juce::TextEditor::backgroundColourId,                grey },
        { juce::TextEditor::highlightColourId,                 orange },
        { juce::ListBox::textColourId,                         white },
        { juce::ListBox::outlineColourId,                      grey },
        { juce::ListBox::backgroundColourId,                   grey },
        { juce::DrawableButton::textColourId,                  white },
        { juce::DrawableButton::textColourOnId,                white },
        { juce::DrawableButton::backgroundColourId,            grey },
        { juce::DrawableButton::backgroundOnColourId,          grey },
        { juce::TextButton::buttonColourId,                    grey },
        { juce::TextButton::buttonOnColourId,                  grey },
        { juce::TextButton::textColourOffId,                   white },
        { juce::TextButton::textColourOnId,                    white },
        { juce::ProgressBar::backgroundColourId,               grey },
        { juce::ProgressBar::foregroundColourId,               orange },
        { juce::ScrollBar::thumbColourId,                      scrollGrey },
        { juce::ScrollBar::trackColourId,                      scrollGrey },
        { juce::TabbedComponent::backgroundColourId,           grey },
        { juce::TabbedComponent::outlineColourId,              grey },
        { juce::TabbedButtonBar::tabOutlineColourId,           grey },
        { juce::Toolbar::backgroundColourId,                   grey },
        { juce::ResizableWindow::backgroundColourId,           grey },
        { juce::Slider::thumbColourId,                         orange },
        { juce::Slider::textBoxOutlineColourId,                grey },
        { juce::Slider::rotarySliderFillColourId,              orange },
        { juce::Slider::rotarySliderOutlineColourId,           grey },
        { juce::ComboBox::textColourId,                        orange },
        { juce::ComboBox::arrowColourId,                       orange },
        { juce::ComboBox::outlineColourId,                     grey },
        { juce::ComboBox::backgroundColourId,                  grey },
        { juce::ComboBox::focusedOutlineColourId,              orange },
        { juce::PopupMenu::textColourId,                       orange },
        { juce::PopupMenu::backgroundColourId,                 grey },
        { pianoBlackKeyRowColourId,                            0xFF202020 },
        { unusedGridColourId,                                  0xFFD2D2D8 },
        { pianoWhiteKeyRowColourId,                            0xFF2A2828 },
        { unusedLightColourId,                                 0xFFE6E6F6 },
        { gridHeaderColourId,                                  0xFFD2D2E2 },
        { gridLineColourId,                                    0xFF909090 },
        { indicatorColourId,                                   0xFFFF0000 },
        { noteColourId,                                        0xFFFFB608 },
        { noteAlternativeColourId,                             0xFF00B608 },
        { noteChainColourId,                                   0xFF1987B2 },
        { noteSecondColourId,                                  0xFFFFB608 },
        { stepNumberColourId,                                  0xFF716E6E },
        { fileDetailsTextColourId,                             0xFFB4B4B4 },
        { juce::LassoComponent<int>::lassoFillColourId,        0x88CCCCEE },
        { juce::LassoComponent<int>::lassoOutlineColourId,     0x99111111 }
    };

    // The three faces and the knob picture, each made from its embedded data the
    // first time it is asked for and kept until the framework shuts down (so the
    // framework's own leak checks see them released). Creation is under a lock,
    // because the framework may ask for a typeface from any thread.
    class SharedAssets : public juce::DeletedAtShutdown
    {
    public:
        // The values index data, sizes and faces, so the order here and in those arrays must stay
        // the same.
        enum Face { light, regular, semibold };

        // The framework deletes this object at shutdown; clearing the singleton pointer keeps it
        // from pointing at the deleted object.
        ~SharedAssets() override { clearSingletonInstance(); }

        juce::Typeface::Ptr getFace (Face which)
        {
            // Holds the addresses of the embedded-data pointers, hence the extra dereference when
            // a face is created.
            static const char* const* const data[] = { &BinaryData::OpenSansLight_ttf, &BinaryData::OpenSansRegular_ttf,
                                                        &BinaryData::OpenSansSemibold_ttf };
            static const int sizes[] = { BinaryData::OpenSansLight_ttfSize, BinaryData::OpenSansRegular_ttfSize,
                                         BinaryData::OpenSansSemibold_ttfSize };

            // Covers the test as well as the creation; otherwise two threads asking for the same
            // face first could both create it.
            const juce::ScopedLock sl (lock);
            auto& face = faces[which];

            // Just the requested face is loaded. As long as its slot is null, a later call tries
            // again.
            if (face == nullptr)
                face = juce::Typeface::createSystemTypefaceFor (*data[which], (size_t) sizes[which]);

            return face;
        }

        // Returns a handle by value; copies of a juce::Image share the same pixels, so this is
        // cheap enough to call on each repaint.
        juce::Image getKnob()
        {
            const juce::ScopedLock sl (lock);

            if (! knob.isValid())
                knob = juce::ImageCache::getFromMemory (BinaryData::defaultknob_png, BinaryData::defaultknob_pngSize);

            return knob;
        }

        // The false lets getInstance() create a new object after the old one was deleted, rather
        // than treating that as an error.
        JUCE_DECLARE_SINGLETON (SharedAssets, false)

    private:
        // Guards faces and knob; both getters take it before they touch either.
        juce::CriticalSection lock;
        juce::Typeface::Ptr faces[3];
        juce::Image knob;
    };

    JUCE_IMPLEMENT_SINGLETON (SharedAssets)

} // namespace

// The cast turns ids above 0x7FFFFFFF into negative ints, for example 0x9900200D into -1728045043.
// The enum constants convert the same way when passed to findColour, so the lookups match. The
// loop must run in table order: TextButton::buttonColourId is listed twice, first white and later
// grey, and so ends up grey.
void LumenstationLookAndFeel::setUpColours()
{
    for (const auto& entry : colourTable)
        setColour ((int) entry.id, juce::Colour (entry.argb));
}

// The font carries just a family name, a style and a height; getTypefaceForFont later maps the
// first two to an embedded face. A style name has to be spelled exactly as it is there, or the
// text comes out in Regular.
juce::Font LumenstationLookAndFeel::ownFont (const juce::String& style, float height)
{
    return juce::Font (ownFamilyName, style, height);
}

// Does not pass unknown fonts on to the framework: another family name, or a style other than
// "Light" and "Semibold", ends at the Regular face. Text drawn with a plain default font thus gets
// the embedded face too when its typeface is resolved here.
juce::Typeface::Ptr LumenstationLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    if (name == ownFamilyName || name == alternativeFamilyName)
    {
        const auto style = font.getTypefaceStyle();

        if (style == "Light")    return SharedAssets::getInstance()->getFace (SharedAssets::light);
        if (style == "Semibold") return SharedAssets::getInstance()->getFace (SharedAssets::semibold);
    }

    return SharedAssets::getInstance()->getFace (SharedAssets::regular);
}

juce::Image LumenstationLookAndFeel::getKnobImage()
{
    return SharedAssets::getInstance()->getKnob();
}

// Ignores the button's height, so labels keep one size on buttons of different heights.
juce::Font LumenstationLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return ownFont ("Light", 15.0f);
}

void LumenstationLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>&,
                                                        juce::Colour, bool, bool)
{
    // Tree views show no open/close boxes.
}

void LumenstationLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                                  const juce::String& filename, juce::Image* icon,
                                                  const juce::String& fileSizeDescription,
                                                  const juce::String& fileTimeDescription, bool isDirectory,
                                                  bool isItemSelected, int itemIndex,
                                                  juce::DirectoryContentsDisplayComponent& list)
{
    // The framework draws the highlight, the icon and the name. It would draw the size and the
    // date in a fixed dark grey, which does not show on the program's grey list: it is given
    // neither, and they are drawn here at its places, in the table's fileDetailsTextColourId.
    juce::LookAndFeel_V4::drawFileBrowserRow (g, width, height, file, filename, icon, {}, {}, isDirectory,
                                              isItemSelected, itemIndex, list);
    // The same limits as the framework's own: narrow lists and directories show no size or date.
    if (width <= 450 || isDirectory)
        return;

    // The display interface is not itself a Component, hence the cast. Asking the list lets a
    // colour set on that one list win; the look-and-feel's own value is the fallback.
    const auto* listComponent = dynamic_cast<juce::Component*> (&list);
    g.setColour (listComponent != nullptr ? listComponent->findColour (fileDetailsTextColourId)
                                          : findColour (fileDetailsTextColourId));
    g.setFont ((float) height * 0.5f);
    // In a row 600 wide the size column starts at 420 and the date column at 480. The size then
    // gets 480 - 420 - 8 = 52 pixels and the date 600 - 8 - 480 = 112, both right-aligned with an
    // 8-pixel gap after them.
    const auto sizeX = juce::roundToInt ((float) width * 0.7f), dateX = juce::roundToInt ((float) width * 0.8f);
    g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height, juce::Justification::centredRight, 1);
    g.drawFittedText (fileTimeDescription, dateX, 0, width - 8 - dateX, height, juce::Justification::centredRight, 1);
}

void LumenstationLookAndFeel::drawMenuBarBackground (juce::Graphics&, int, int, bool, juce::MenuBarComponent&)
{
    // Transparent: the menu bar shows its parent's painting.
}

int LumenstationLookAndFeel::getDefaultMenuBarHeight()
{
    return 24;
}

juce::Font LumenstationLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return ownFont ("Semibold", 14.0f);
}

// The item takes the text button colours rather than the popup menu's: the table's popup text is
// the accent orange, which would vanish on the accent fill of a highlighted item.
void LumenstationLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                               const juce::String& itemText, bool isMouseOverItem,
                                               bool isMenuOpen, bool, juce::MenuBarComponent& bar)
{
    // Tested first, so a disabled bar shows no highlight even under the mouse.
    if (! bar.isEnabled())
    {
        g.setColour (bar.findColour (juce::TextButton::textColourOffId).withMultipliedAlpha (0.5f));
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        g.fillAll (juce::Colour (accent));
        g.setColour (bar.findColour (juce::TextButton::textColourOnId));
    }
    else
    {
        g.setColour (bar.findColour (juce::TextButton::textColourOffId));
    }

    g.setFont (getMenuBarFont (bar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1);
}

// Draws a flat box: the button area gets the body's colour, and the pressed state is ignored.
void LumenstationLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                            int buttonX, int buttonY, int buttonW, int buttonH,
                                            juce::ComboBox& box)
{
    const auto background = box.findColour (juce::ComboBox::backgroundColourId);
    g.fillAll (background);
    g.setColour (background);
    g.fillRect (buttonX, buttonY, buttonW, buttonH);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    // A disabled box is recognised by its missing arrow; its background and outline do not change.
    if (box.isEnabled())
    {
        const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;
        juce::Path arrow;
        // A triangle pointing down, in fractions of the button area. For a 20 by 20 button at (80,
        // 0) the tip is at (90, 15) and the upper corners are at (96, 4) and (84, 4).
        arrow.addTriangle (bx + 0.5f * bw, by + 0.75f * bh,
                           bx + 0.8f * bw, by + 0.2f * bh,
                           bx + 0.2f * bw, by + 0.2f * bh);
        g.setColour (box.findColour (juce::ComboBox::arrowColourId));
        g.fillPath (arrow);
    }
}

juce::Font LumenstationLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return ownFont ("Regular", 14.0f);
}

// Replaces the framework's drawing for the two bar styles and leaves the other linear styles to
// it.
void LumenstationLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float minSliderPos, float maxSliderPos,
                                                const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (! slider.isBar())
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                          style, slider);
        return;
    }

    // Bars use the rotary fill colour, so one table entry colours both kinds of slider.
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    g.setColour (fill);

    // A vertical bar is filled from the slider position down to the bottom, a horizontal one from
    // the left edge to the position. The 4.5-pixel inset on both long sides is why 9 is taken off
    // the thickness.
    if (style == juce::Slider::LinearBarVertical)
        g.fillRect (juce::Rectangle<float> ((float) x + 4.5f, sliderPos,
                                            (float) width - 9.0f, (float) (y + height) - sliderPos));
    else
        g.fillRect (juce::Rectangle<float> ((float) x, (float) y + 4.5f,
                                            sliderPos - (float) x, (float) height - 9.0f));

    // One tick per whole unit of the range; positions are relative to the
    // component's left edge and run down to y == height, as the pages expect.
    const auto span = slider.getMaximum() - slider.getMinimum();
    g.setColour (fill.withAlpha (0.5f));

    // The range's two ends get no tick: with a range of 0 to 4 and a width of 200 the lines fall
    // at 50, 100 and 150. A span of 1 or less skips the loop, so a span of zero is not divided by.
    for (int k = 1; (double) k < span; ++k)
        g.drawVerticalLine ((int) ((double) k * (double) width / span), (float) y, (float) height);
}

// Layers the knob picture, an arc from the start angle to the current value, and a dot on the knob
// that points at the value.
void LumenstationLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                float position, float startAngle, float endAngle,
                                                juce::Slider& slider)
{
    // Leaves a 10-pixel margin on each side, clamped so that a tiny slider gives zero and not a
    // negative size.
    const auto left = x + 10, top = y + 10;
    const auto w = juce::jmax (0, width - 20), h = juce::jmax (0, height - 20);

    if (w == 0 || h == 0)
        return; // nothing would be visible

    // The arc and the dot scale with the shorter side. A 60 by 60 slider has w = h = 40 and radius
    // 20, so line is min(10, 8) = 8; the arc then has radius 12 and is 1.6 thick, and the dot is
    // 2.4 wide and sits 8 from the centre.
    const auto radius = (float) juce::jmin (w, h) / 2.0f;
    const auto angle = startAngle + position * (endAngle - startAngle);
    const auto line = juce::jmin (radius / 2.0f, 8.0f);

    const auto knob = getKnobImage();
    // The picture is stretched to the whole area, so on a slider that is not square it is
    // distorted, while the arc stays circular.
    g.drawImage (knob, left, top, w, h, 0, 0, knob.getWidth(), knob.getHeight());

    const auto centreX = (float) left + (float) w / 2.0f, centreY = (float) top + (float) h / 2.0f;

    juce::Path arc;
    arc.addCentredArc (centreX, centreY, 0.6f * radius, 0.6f * radius, 0.0f, startAngle, angle, true);
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    g.strokePath (arc, juce::PathStrokeType (0.2f * line, juce::PathStrokeType::mitered,
                                             juce::PathStrokeType::square));

    const auto d = 0.3f * line;
    // Slider angles run clockwise from twelve o'clock, but cos and sin count from three o'clock,
    // so a quarter turn is subtracted. At angle 0 this gives cos = 0 and sin = -1, which puts the
    // dot straight above the centre.
    const auto dotX = centreX + std::cos (angle - juce::MathConstants<float>::halfPi) * 0.4f * radius;
    const auto dotY = centreY + std::sin (angle - juce::MathConstants<float>::halfPi) * 0.4f * radius;
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (dotX - d / 2.0f, dotY - d / 2.0f, d, d);
}

// Starts from the V2 label, not V4's, and recolours it. The slider that asked for the label takes
// ownership of it.
juce::Label* LumenstationLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V2::createSliderTextBox (slider);
    label->setColour (juce::Label::textColourId, juce::Colour (accent));

    // The text lies on top of the bar here, and with the table's colours both are the accent
    // orange. A half-transparent surface behind the text keeps it readable while the fill still
    // shows through.
    if (slider.isBar() && slider.getSliderStyle() == juce::Slider::LinearBarVertical)
        label->setColour (juce::Label::backgroundColourId, juce::Colour (surface).withAlpha (0.5f));

    return label;
}

void LumenstationLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g,
                                                          int w, int h, int titleSpaceX, int titleSpaceW,
                                                          const juce::Image* icon, bool drawTitleTextOnLeft)
{
    // A window without area has nothing to paint.
    if (w * h == 0)
        return;

    // The whole bar is filled first; the icon and the title go on top.
    g.setColour (juce::Colour (accent));
    g.fillAll();

    juce::Font font ((float) h * 0.65f, juce::Font::plain);
    g.setFont (font);

    auto textW = font.getStringWidth (window.getName());
    auto iconW = 0, iconH = 0;

    // The height test also protects the division below. Without a usable icon both sizes stay 0
    // and the title takes the full width.
    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconH = static_cast<int> (font.getHeight());
        // Keeps the icon's proportions at the font's height and adds 4 pixels of gap. In a bar 24
        // high the font is 15.6 and iconH 15, so a 32 by 32 icon gets 32 * 15 / 32 + 4 = 19.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    // From here until the icon is drawn, textW means icon and title together, so the pair is
    // centred and clamped as one block.
    textW = juce::jmin (titleSpaceW, textW + iconW);
    auto textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);

    // The block is centred on the window, not on the title space, and may run into the buttons; it
    // is then moved left. With w = 300, a space from 10 to 210 and a block of 150, textX is first
    // 75, which would end at 225, and becomes 60.
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (icon != nullptr && iconH > 0)
    {
        // Fades the icon of an inactive window. The setColour call before the title replaces this
        // opacity, so the text is not faded by it.
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        textX += iconW;
        textW -= iconW;
    }

    // A colour set on the window or on this look-and-feel wins; the colour scheme's default text
    // is used when neither has one.
    if (window.isColourSpecified (juce::DocumentWindow::textColourId)
        || isColourSpecified (juce::DocumentWindow::textColourId))
        g.setColour (window.findColour (juce::DocumentWindow::textColourId));
    else
        g.setColour (getCurrentColourScheme().getUIColour (ColourScheme::defaultText));

    g.drawText (window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}

// Paints the frame, the background and the icon of an alert, and returns the x position where its
// text may start. The reduced clip region stays in force afterwards, so what the caller draws next
// is confined to the inside of the frame.
int LumenstationLookAndFeel::drawAlertSurface (juce::Graphics& g, juce::Rectangle<int> localBounds,
                                               juce::MessageBoxIconType type, juce::Colour background,
                                               juce::Colour outline)
{
    // The framework's alert window keeps an 80-pixel column left of its text
    // for the icon; the icon is drawn whole inside it.
    constexpr float cornerSize = 4.0f;
    constexpr int iconColumn = 80, margin = 10;

    // The outline has to come before the clip: it lies in the outermost pixel, which the reduced
    // clip region excludes. The background then covers the interior up to that pixel.
    g.setColour (outline);
    g.drawRoundedRectangle (localBounds.toFloat(), cornerSize, 2.0f);

    const auto bounds = localBounds.reduced (1);
    g.reduceClipRegion (bounds);
    g.setColour (background);
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    // Without an icon the column is not reserved, and the text may start at the left edge.
    if (type == juce::MessageBoxIconType::NoIcon)
        return bounds.getX();

    // The icon is at most 80 - 20 = 60 pixels square and shrinks with a low window: bounds 48 high
    // leave 28. Below 20 it becomes 0 rather than negative.
    const int size = juce::jmax (0, juce::jmin (iconColumn - 2 * margin, bounds.getHeight() - 2 * margin));
    const auto area = juce::Rectangle<int> (bounds.getX() + margin, bounds.getY() + margin, size, size).toFloat();
    const bool warning = type == juce::MessageBoxIconType::WarningIcon;

    juce::Path icon;
    if (warning)
    {
        icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
        // Done before the mark is added, so that just the triangle's corners are rounded and not
        // the glyph's.
        icon = icon.createPathWithRoundedCorners (5.0f);
    }
    else
    {
        icon.addEllipse (area);
    }

    // The mark, cut out of the icon; in the triangle it sits in the wider lower part.
    const auto character = warning ? '!' : type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
    const auto markArea = warning ? area.withTrimmedTop (area.getHeight() * 0.15f) : area;
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText ({ markArea.getHeight() * 0.9f, juce::Font::bold }, juce::String::charToString (character),
                          markArea.getX(), markArea.getY(), markArea.getWidth(), markArea.getHeight(),
                          juce::Justification::centred, false);
    // Appends the glyph's outline to the same path as the icon's shape.
    glyphs.createPath (icon);
    // With the even-odd rule, an area inside both the shape and the glyph counts as outside, which
    // leaves the mark as a hole showing the background. With non-zero winding the hole would
    // depend on the direction of the outlines.
    icon.setUsingNonZeroWinding (false);

    // Both colours have the same strength: the warning's alpha 0x66 is 102 of 255, which is 0.4.
    g.setColour (warning ? juce::Colour (0x66ff2a00) : juce::Colour (0xff00b0b9).withAlpha (0.4f));
    g.fillPath (icon);
    return bounds.getX() + iconColumn;
}

void LumenstationLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                            const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    // Comes first because it paints the background under the text and decides where the text
    // starts.
    const auto textLeft = drawAlertSurface (g, alert.getLocalBounds(), alert.getAlertType(),
                                            alert.findColour (juce::AlertWindow::backgroundColourId),
                                            alert.findColour (juce::AlertWindow::outlineColourId));

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    const auto bounds = alert.getLocalBounds().reduced (1);
    // The text starts 30 pixels down, and its height leaves room for the buttons: a window 200
    // high with buttons 30 high gives 198 - 30 - 20 = 148.
    textLayout.draw (g, juce::Rectangle<int> (textLeft, 30, bounds.getWidth(),
                                              bounds.getHeight() - getAlertWindowButtonHeight() - 20).toFloat());
}

void LumenstationLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                               double progress, const juce::String& textToShow)
{
    // The framework draws a square bar as a round spinner, and a bar without text needs no split,
    // so both are left to it.
    if (width == height || textToShow.isEmpty())
    {
        LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, textToShow);
        return;
    }

    // The empty string keeps the framework from drawing the text, which would otherwise appear
    // twice.
    LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, {});

    // The framework takes a colour between the track's and the bar's, which on
    // these colours is dark on the dark track; the text is drawn in two parts.
    const int filled = progress >= 0.0 && progress <= 1.0 ? juce::roundToInt (progress * width) : 0;
    g.setFont ((float) height * 0.6f);

    // Draws the complete text in the same place each time and lets the clip decide which part
    // shows, so a letter across the edge of the bar changes colour midway. The saved state must be
    // restored between the calls: clip regions intersect, and the second part would otherwise be
    // empty.
    const auto drawPart = [&] (juce::Rectangle<int> part, juce::Colour colour)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (part);
        g.setColour (colour);
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    };

    // Dark text on the filled part, white on the rest: a width of 200 at progress 0.25 splits at
    // 50. Progress outside 0 to 1 gives filled = 0, so the whole text is white.
    drawPart ({ 0, 0, filled, height }, juce::Colour (surface));
    drawPart ({ filled, 0, width - filled, height }, juce::Colours::white);
}

juce::Font LumenstationLookAndFeel::getTabButtonFont (juce::TabBarButton&, float)
{
    return ownFont ("Semibold", 16.0f);
}

// Draws the frame as one open path that runs clockwise from the right of the title round to its
// left, so the title sits in a gap and needs no background of its own.
void LumenstationLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int width, int height,
                                                         const juce::String& text,
                                                         const juce::Justification& position,
                                                         juce::GroupComponent& group)
{
    // The framework's group outline, with the title in the program's Light face.
    const float textH = 15.0f, indent = 3.0f, textEdgeGap = 4.0f;
    const auto font = ownFont ("Light", 16.0f);

    const auto x = indent;
    // Puts the top line at about the middle of the title's height, not at the component's edge.
    const auto y = font.getAscent() - 3.0f;
    const auto w = juce::jmax (0.0f, (float) width - x * 2.0f);
    const auto h = juce::jmax (0.0f, (float) height - y - indent);
    // Limited to half of each side so that opposite corners cannot overlap in a very small group.
    const auto cs = juce::jmin (5.0f, w * 0.5f, h * 0.5f);
    const auto cs2 = 2.0f * cs;

    // The gap includes 4 pixels on both sides of the title and is capped to what fits between the
    // corners. An empty title gives 0, and the top line then closes.
    const auto textW = text.isEmpty() ? 0.0f
                                      : juce::jlimit (0.0f, juce::jmax (0.0f, w - cs2 - textEdgeGap * 2),
                                                      (float) font.getStringWidth (text) + textEdgeGap * 2.0f);
    auto textX = cs + textEdgeGap;

    // Left is the default. For a group 200 wide, w is 194 and cs is 5; a title of 40 makes textW
    // 48. Left gives textX = 9, centred 5 + (194 - 10 - 48) / 2 = 73, and right 194 - 5 - 48 - 4 =
    // 137.
    if (position.testFlags (juce::Justification::horizontallyCentred))
        textX = cs + (w - cs2 - textW) * 0.5f;
    else if (position.testFlags (juce::Justification::right))
        textX = w - cs - textW - textEdgeGap;

    using MC = juce::MathConstants<float>;
    juce::Path p;
    p.startNewSubPath (x + textX + textW, y);
    p.lineTo (x + w - cs, y);
    // Arc angles are clockwise from the top, so 0 to a quarter turn is the top right corner; the
    // next three arcs each continue from where the last one ended.
    p.addArc (x + w - cs2, y, cs2, cs2, 0, MC::halfPi);
    p.lineTo (x + w, y + h - cs);
    p.addArc (x + w - cs2, y + h - cs2, cs2, cs2, MC::halfPi, MC::pi);
    p.lineTo (x + cs, y + h);
    p.addArc (x, y + h - cs2, cs2, cs2, MC::pi, MC::pi * 1.5f);
    p.lineTo (x, y + cs);
    p.addArc (x, y, cs2, cs2, MC::pi * 1.5f, MC::twoPi);
    p.lineTo (x + textX, y);

    // A disabled group shows its outline and title at half strength.
    const auto alpha = group.isEnabled() ? 1.0f : 0.5f;
    g.setColour (group.findColour (juce::GroupComponent::outlineColourId).withMultipliedAlpha (alpha));
    g.strokePath (p, juce::PathStrokeType (2.0f));

    g.setColour (group.findColour (juce::GroupComponent::textColourId).withMultipliedAlpha (alpha));
    g.setFont (font);
    g.drawText (text, juce::roundToInt (x + textX), 0, juce::roundToInt (textW), juce::roundToInt (textH),
                juce::Justification::centred, true);
}

void LumenstationLookAndFeel::drawConcertinaPanelHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                         bool isMouseOver, bool isMouseDown,
                                                         juce::ConcertinaPanel& concertina, juce::Component& panel)
{
    // "SemiBold" (capital B) is not one of the faces' styles, so this title is Regular.
    g.setColour (juce::Colours::white);
    g.setFont (ownFont ("SemiBold", 12.0f));
    // The title goes down first, and the framework then paints its header over it.
    g.drawText (panel.getName(), area.toFloat().reduced (0.5f), juce::Justification::centredLeft, true);

    LookAndFeel_V4::drawConcertinaPanelHeader (g, area, isMouseOver, isMouseDown, concertina, panel);
}

void LumenstationLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int, int, bool,
                                                               bool isMouseOver, bool isMouseDragging)
{
    // At rest the bar paints nothing; a translucent accent appears while the mouse is over it or
    // drags it.
    if (isMouseOver || isMouseDragging)
        g.fillAll (juce::Colour (accent).withAlpha (0.5f));
}

} // namespace Lumenstation
