/*
 * Shows a preset list, buttons for reset, import and export, a colour button and a row of tool
 * icons to drag onto the pads. Clicks are passed on through callbacks, which may be left unset. A
 * tool's drag carries its type id as the description, and the same string picks the icon to paint.
 * The order of the tool table decides the order on screen and where the separators go. Their
 * rectangles are worked out in resized and only filled in paint.
 */
#include "BriselCustomMode.h"
#include "BriselDataAdapter.h"

namespace Lumenstation
{

namespace
{
    struct Tool { const char* text; const char* typeId; };
    // A drop compares the type ids as text, so their spelling must match typeIds in the element
    // code.
    constexpr Tool tools[] = {
        { "Vertical Fader", "fader_v" }, { "Vertical Bipolar Fader", "fader_v_bi" },
        { "Horizontal Fader", "fader_h" }, { "Horizontal Bipolar Fader", "fader_h_bi" },
        { "Chromatic Keyboard", "chromatic_keyboard" }, { "Scale Keyboard", "scale_keyboard" },
        { "Drum Grid", "drum_grid" }, { "Midi Note", "midi_note" }, { "Control Change", "cc_button" },
        { "Program Change", "pc_button" }, { "Key Stroke", "key_stroke" }
    };

    /** Tools 0-3, 4-7, 8-9 and 10 form the groups that separators divide. */
    bool separatorAfter (int tool) { return tool == 3 || tool == 7 || tool == 9 || tool == 10; }
}

BriselCustomMode::Toolbar::Toolbar()
{
    presetSelector.addItemList (BriselDataAdapter::getPresetNames(), 1);
    presetSelector.setSelectedId (1, juce::dontSendNotification);
    presetSelector.onChange = [this]
    {
        // The callback gets an index that starts at 0, whereas the ids in the list start at 1.
        if (onPresetSelected)
            onPresetSelected (presetSelector.getSelectedItemIndex());
    };

    for (auto* b : { &resetButton, &importButton, &exportButton })
    {
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFB608));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFFB608));
    }
    resetButton.onClick = [this] { if (onReset) onReset(); };
    importButton.onClick = [this] { if (onImport) onImport(); };
    exportButton.onClick = [this] { if (onExport) onExport(); };
    colourButton.onClick = [this] { if (onColourClicked) onColourClicked(); };

    for (const auto& t : tools)
        toolButtons.add (new PadToolButton (t.text, t.typeId));
    onColourLabel.setJustificationType (juce::Justification::centredRight);

    addAndMakeVisible (presetSelector);
    addAndMakeVisible (resetButton);
    addAndMakeVisible (importButton);
    addAndMakeVisible (exportButton);
    for (auto* t : toolButtons)
        addAndMakeVisible (t);
    addAndMakeVisible (onColourLabel);
    addAndMakeVisible (colourButton);
}

// Sends no notification, so showing a preset here does not call onPresetSelected.
void BriselCustomMode::Toolbar::setPresetIndex (int index)
{
    presetSelector.setSelectedItemIndex (index, juce::dontSendNotification);
}

void BriselCustomMode::Toolbar::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF505050));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    g.setColour (juce::Colour (0xFF707070));
    for (auto& s : separators)
        g.fillRect (s);
}

void BriselCustomMode::Toolbar::resized()
{
    // Both rows are filled from left to right, and left holds the width still free. No gap or
    // control takes more than that, so in a narrow toolbar the last ones shrink to zero instead of
    // running over the edge.
    const int W = juce::jmax (getWidth() - 20, 0), H = juce::jmax (getHeight() - 10, 0);
    const int r = juce::jmin (H, 30);

    const int P = juce::jmin (W, 160);
    presetSelector.setBounds (10, 8, P, juce::jmax (r - 6, 0));

    int x = 10 + P, left = W - P;
    for (auto* b : { &resetButton, &importButton, &exportButton })
    {
        // With W at 300 the preset list leaves 140: after the gaps reset gets 80, import the last
        // 40 and export 0.
        const int gap = juce::jmin (10, left);
        x += gap;
        left -= gap;
        const int width = juce::jmin (80, left);
        b->setBounds (x, 5, width, r);
        x += width;
        left -= width;
    }

    // The lower row gets what the upper one leaves, up to 40 pixels, and ends 5 pixels above the
    // bottom edge. At height 90, H is 80, the upper row is 30 high and the tools start at 80 - 40
    // + 5 = 45.
    const int F = juce::jmin (H - r, 40);
    const int top = H - F + 5;
    x = 10;
    left = W;
    auto place = [&] (juce::Component& c, int maxWidth)
    {
        const int width = juce::jmin (maxWidth, left);
        c.setBounds (x, top, width, F);
        x += width;
        left -= width;
    };
    auto gap = [&] (int size)
    {
        const int g = juce::jmin (size, left);
        x += g;
        left -= g;
    };

    int separator = 0;
    for (int i = 0; i < toolButtons.size(); ++i)
    {
        place (*toolButtons[i], F);
        if (separatorAfter (i))
        {
            gap (2);
            const int width = juce::jmin (1, left);
            // separatorAfter is true for four tools, so four rectangles are stored, counted apart
            // from the tools. A new grouping has to keep that count within the size of separators.
            // With no width left the rectangle is empty and draws nothing.
            separators[(size_t) separator++] = { x, top + F / 2 - 16, width, 32 };
            x += width;
            left -= width;
            gap (2);
        }
        else
        {
            gap (4);
        }
    }
    place (onColourLabel, 70);
    place (colourButton, 40);
}

//==============================================================================
BriselCustomMode::Toolbar::PadToolButton::PadToolButton (const juce::String& text, const juce::String& type)
    : toolTipText (text), typeId (type)
{
    setTooltip (text);
    // The circle that paint draws under the mouse depends on this, as entering or leaving the
    // button would otherwise cause no repaint.
    setRepaintsOnMouseActivity (true);
}

void BriselCustomMode::Toolbar::PadToolButton::mouseDrag (const juce::MouseEvent&)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    juce::Image image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    {
        // The button's own picture is dragged along. The inner block ends the Graphics object
        // before the image is handed over.
        juce::Graphics g (image);
        paintEntireComponent (g, false);
    }
    container->startDragging (typeId, this, juce::ScaledImage (image, 1.0), false);
}

void BriselCustomMode::Toolbar::PadToolButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float d = juce::jmin (w, h);
    if (isMouseOver())
    {
        g.setColour (juce::Colour (0x40FFFFFF));
        g.fillEllipse ((w - d) / 2.0f, (h - d) / 2.0f, d, d);
    }

    // Keeps 10 pixels free on each side, so a 40 pixel button has a 20 pixel icon. Below one pixel
    // there is nothing to draw.
    const float s = d - 20.0f;
    if (s < 1.0f)
        return;

    const juce::Rectangle<float> icon ((w - s) / 2.0f, (h - s) / 2.0f, s, s);
    const float cx = icon.getCentreX(), cy = icon.getCentreY();
    g.setColour (juce::Colours::white);
    auto ring = [&] (float x, float y) { g.drawEllipse (x - 3.0f, y - 3.0f, 6.0f, 6.0f, 2.0f); };
    // Four squares and three gaps fill the icon: with s = 20 the gap is 1.2 and k is 4.1, and 4 *
    // 4.1 + 3 * 1.2 = 20.
    const float gap = 0.06f * s, k = (s - 3.0f * gap) / 4.0f;
    auto square = [&] (int i, float y, bool filled)
    {
        const juce::Rectangle<float> r (icon.getX() + (float) i * (k + gap), y, k, k);
        if (filled) g.fillRect (r); else g.drawRect (r, 1.0f);
    };

    if (typeId == "fader_v")
    {
        // The ring is 6 pixels across and sits at the bottom, so the bar stops 6 pixels short and
        // meets its edge.
        g.fillRect (cx - 1.0f, icon.getY(), 2.0f, s - 6.0f);
        ring (cx, icon.getBottom() - 3.0f);
    }
    else if (typeId == "fader_v_bi")
    {
        ring (cx, cy);
        g.fillRect (cx - 1.0f, icon.getY(), 2.0f, s / 2.0f - 3.0f);
        g.fillRect (cx - 1.0f, cy + 3.0f, 2.0f, s / 2.0f - 3.0f);
    }
    else if (typeId == "fader_h")
    {
        ring (icon.getX() + 3.0f, cy);
        g.fillRect (icon.getX() + 6.0f, cy - 1.0f, s - 6.0f, 2.0f);
    }
    else if (typeId == "fader_h_bi")
    {
        ring (cx, cy);
        g.fillRect (icon.getX(), cy - 1.0f, s / 2.0f - 3.0f, 2.0f);
        g.fillRect (cx + 3.0f, cy - 1.0f, s / 2.0f - 3.0f, 2.0f);
    }
    else if (typeId == "chromatic_keyboard")
    {
        square (1, cy - k - gap / 2.0f, false);
        square (2, cy - k - gap / 2.0f, false);
        // The filled first and last squares match the keys that get the root colour when a
        // keyboard is dropped.
        for (int i = 0; i < 4; ++i)
            square (i, cy + gap / 2.0f, i == 0 || i == 3);
    }
    else if (typeId == "scale_keyboard")
    {
        for (int i = 0; i < 4; ++i)
            square (i, cy - k / 2.0f, i == 0 || i == 3);
    }
    else if (typeId == "drum_grid")
    {
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 4; ++i)
                square (i, icon.getY() + (float) row * (k + gap), false);
    }
    else if (typeId == "midi_note")
    {
        const float hw = 0.55f * s, hh = 0.36f * s;
        const juce::Rectangle<float> head (icon.getX(), icon.getBottom() - hh, hw, hh);
        juce::Path p;
        p.addEllipse (head);
        // The negative angle lifts the right side of the note head, where the stem stands.
        p.applyTransform (juce::AffineTransform::rotation (-0.35f, head.getCentreX(), head.getCentreY()));
        g.fillPath (p);
        const float stemX = icon.getX() + 0.88f * hw, thickness = juce::jmax (0.09f * s, 1.0f);
        // The stem ends at the middle of the head, hh / 2 above the bottom of the icon.
        g.fillRect (stemX, icon.getY(), thickness, s - hh / 2.0f);
        juce::Path flag;
        flag.startNewSubPath (stemX + thickness, icon.getY());
        flag.quadraticTo (stemX + 0.45f * s, icon.getY() + 0.15f * s, stemX + 0.3f * s, icon.getY() + 0.45f * s);
        g.strokePath (flag, juce::PathStrokeType (thickness));
    }
    else if (typeId == "cc_button" || typeId == "pc_button")
    {
        g.setFont (juce::Font (0.85f * s, juce::Font::bold));
        g.drawText (typeId == "cc_button" ? "CC" : "PC", icon, juce::Justification::centred, false);
    }
    else if (typeId == "key_stroke")
    {
        const juce::Rectangle<float> body (icon.getX(), cy - 0.36f * s, s, 0.72f * s);
        g.drawRoundedRectangle (body, 2.0f, 1.0f);
        // The body is nine key widths wide. Seven keys at a pitch of 1.15 end at 0.5 + 6.9 + 0.8 =
        // 8.2 of them, inside the outline.
        const float kw = s / 9.0f, kh = 0.12f * s;
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 7; ++i)
                g.fillRect (body.getX() + kw * (0.5f + (float) i * 1.15f), body.getY() + 0.1f * s + (float) row * 0.16f * s, kw * 0.8f, kh * 0.8f);
        g.fillRect (body.getX() + kw * 0.5f, body.getBottom() - 0.2f * s, kw * 0.8f, kh * 0.8f);
        g.fillRect (body.getX() + kw * 1.6f, body.getBottom() - 0.2f * s, s - kw * 3.2f, kh * 0.8f);
        g.fillRect (body.getRight() - kw * 1.3f, body.getBottom() - 0.2f * s, kw * 0.8f, kh * 0.8f);
    }
}

//==============================================================================
void BriselCustomMode::Toolbar::ColorButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getLocalBounds();
    const juce::Rectangle<float> oval ((float) b.getX() + 8.0f, (float) b.getY() + 8.0f,
                                       (float) juce::jmax (0, b.getWidth() - 16), (float) juce::jmax (0, b.getHeight() - 16));
    g.setColour (juce::Colour (buttonColour));
    g.fillEllipse (oval);
    if (highlighted || down)
    {
        g.setColour (juce::Colours::black);
        // This line reaches 3 pixels beyond the oval and the white one, drawn over it, 1.5, which
        // leaves a white ring with a black rim. Both stay within the 8 pixel margin.
        g.drawEllipse (oval.expanded (1.5f), 3.0f);
        g.setColour (juce::Colours::white);
        g.drawEllipse (oval.expanded (0.75f), 1.5f);
    }
}

} // namespace Lumenstation
