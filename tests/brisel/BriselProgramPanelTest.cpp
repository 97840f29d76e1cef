#include "BriselTestSupport.h"
#include "devices/brisel/BriselOperationPanel.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/brisel/lightfx/engine/LightSignal.h"

using namespace Lumenstation;

namespace
{
    void click (juce::Button& b)
    {
        b.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    /** A panel whose callbacks write what they report into one list, in order. */
    struct Panel
    {
        Panel()
        {
            panel.setSize (340, 600);
            panel.onToolChanged       = [this] (BriselFillTool t)   { events.add ("tool " + juce::String ((int) t)); };
            panel.onEffectChanged     = [this] (BriselFillEffect e) { events.add ("effect " + juce::String ((int) e)); };
            panel.onColourChanged     = [this] (juce::Colour c)     { events.add ("colour " + rgb (c)); };
            panel.onBrightnessChanged = [this] (int v)              { events.add ("brightness " + juce::String (v)); };
            panel.onScrollingText     = [this] (const juce::String& t, bool loop) { events.add ("text " + t + (loop ? " loop" : " once")); };
            panel.onScrollingTextStop = [this]                      { events.add ("stop"); };
            panel.onSaveProgram       = [this] (int slot)           { events.add ("save " + juce::String (slot)); };
        }

        static juce::String rgb (juce::Colour c)
        {
            return juce::String (c.getRed()) + "," + juce::String (c.getGreen()) + "," + juce::String (c.getBlue());
        }

        juce::String sliders() const
        {
            auto& p = content().picker;
            return juce::String ((int) p.redSlider.getValue()) + "," + juce::String ((int) p.greenSlider.getValue())
                   + "," + juce::String ((int) p.blueSlider.getValue());
        }

        BriselOperationContent& content() const { return const_cast<BriselOperationPanel&> (panel).getContent(); }
        void tool (BriselFillTool t)     { click (content().toolButtons[(size_t) t]); }
        void effect (BriselFillEffect e) { click (content().effectButtons[(size_t) e]); }
        juce::String take()              { auto e = events.joinIntoString ("; "); events.clear(); return e; }

        BriselOperationPanel panel;
        juce::StringArray events;
    };

    juce::String list (std::initializer_list<juce::String> items)
    {
        juce::StringArray a;
        for (auto& i : items)
            a.add (i);
        return a.joinIntoString ("; ");
    }
}

TEST (BriselOperationPanel, StartsOnPaintStaticAndRedWithoutReporting)
{
    Panel p;
    auto& c = p.content();
    EXPECT_TRUE (c.toolButtons[0].getToggleState());
    EXPECT_TRUE (c.effectButtons[0].getToggleState());
    EXPECT_EQ (c.getColour(), juce::Colour (0xFFFF0000));
    EXPECT_EQ (c.palette.selectedIndex, 5);
    EXPECT_EQ (p.sliders(), "127,0,0");
    EXPECT_TRUE (c.picker.isEnabled());
    EXPECT_EQ (c.brightnessSlider.getValue(), 100.0);
    EXPECT_TRUE (p.events.isEmpty());

    // The content fills the viewport's width and is as high as its rows and palette need.
    const int w = p.panel.getViewport().getMaximumVisibleWidth();
    EXPECT_EQ (c.getWidth(), w);
    EXPECT_EQ (c.getHeight(), ((w - 24) / 16) * 8 + 576);
    EXPECT_EQ (c.palette.getWidth(), ((w - 24) / 16) * 16);

    // 340 wide: the viewport is 332, less the 8-pixel scroll bar; the column is 300 wide from
    // x 12, its rows of buttons split by 8-pixel gaps.
    ASSERT_EQ (w, 324);
    EXPECT_EQ (c.sectionLabels[0].getBounds(), juce::Rectangle<int> (12, 12, 300, 18));
    EXPECT_EQ (c.toolButtons[0].getBounds(), juce::Rectangle<int> (12, 34, 94, 28));
    EXPECT_EQ (c.toolButtons[5].getBounds(), juce::Rectangle<int> (216, 68, 94, 28));
    EXPECT_EQ (c.effectButtons[1].getBounds(), juce::Rectangle<int> (114, 132, 94, 28));
    EXPECT_EQ (c.palette.getBounds(), juce::Rectangle<int> (12, 196, 288, 144));
    EXPECT_EQ (c.picker.getBounds(), juce::Rectangle<int> (12, 348, 300, 84));
    EXPECT_EQ (c.brightnessSlider.getBounds(), juce::Rectangle<int> (12, 468, 300, 28));
    EXPECT_EQ (c.stopButton.getBounds(), juce::Rectangle<int> (216, 566, 94, 28));
    EXPECT_EQ (c.infoText.getBounds(), juce::Rectangle<int> (12, 630, 300, 44));
    EXPECT_EQ (c.saveUser2Button.getBounds(), juce::Rectangle<int> (166, 680, 146, 28));
}

TEST (BriselOperationPanel, ToolsAndEffectsKeepPaletteColoursWhereTheDeviceNeedsThem)
{
    Panel p;
    auto& c = p.content();

    // A free picker colour is reported exactly and clears the palette selection, even when it is
    // a palette colour.
    c.picker.redSlider.setValue (64, juce::sendNotificationSync);
    EXPECT_EQ (p.take(), list ({ "colour 129,0,0" }));
    EXPECT_EQ (c.palette.selectedIndex, -1);
    c.picker.redSlider.setValue (127, juce::sendNotificationSync);
    EXPECT_EQ (c.palette.selectedIndex, -1);
    c.picker.redSlider.setValue (64, juce::sendNotificationSync);
    p.take();

    // Flash snaps the colour to the palette (reported before the effect) and locks the picker.
    p.effect (BriselFillEffect::flash);
    const int nearest = Brisel::nearestPaletteIndex (juce::Colour (129, 0, 0));
    const auto snapped = briselPaletteColour (nearest);
    EXPECT_EQ (p.take(), list ({ "colour " + Panel::rgb (snapped), "effect 1" }));
    EXPECT_EQ (c.getColour(), snapped);
    EXPECT_EQ (c.palette.selectedIndex, nearest);
    EXPECT_FALSE (c.picker.isEnabled());

    // Pick disables the effects but keeps Flash, so the colour stays snapped.
    p.tool (BriselFillTool::pick);
    EXPECT_EQ (p.take(), list ({ "colour " + Panel::rgb (snapped), "tool 4" }));
    for (auto& b : c.effectButtons)
        EXPECT_FALSE (b.isEnabled());
    EXPECT_EQ (c.getEffect(), BriselFillEffect::flash);
    EXPECT_FALSE (c.picker.isEnabled());

    // Fill All while flashing: snapped colour, Static, the colour again, then the tool.
    p.tool (BriselFillTool::fillAll);
    const auto s = "colour " + Panel::rgb (snapped);
    EXPECT_EQ (p.take(), list ({ s, "effect 0", s, "tool 3" }));
    EXPECT_TRUE (c.effectButtons[0].getToggleState());
    EXPECT_TRUE (c.effectButtons[0].isEnabled());
    EXPECT_FALSE (c.effectButtons[1].isEnabled());
    EXPECT_FALSE (c.effectButtons[2].isEnabled());

    // Static under Fill All reports the colour again and keeps the picker locked.
    p.effect (BriselFillEffect::staticColour);
    EXPECT_EQ (p.take(), list ({ s, "effect 0" }));
    EXPECT_FALSE (c.picker.isEnabled());

    // Paint with Static frees the picker; choosing Static again reports no colour.
    p.tool (BriselFillTool::paint);
    EXPECT_EQ (p.take(), list ({ "tool 0" }));
    EXPECT_TRUE (c.picker.isEnabled());
    for (auto& b : c.effectButtons)
        EXPECT_TRUE (b.isEnabled());
    p.effect (BriselFillEffect::staticColour);
    EXPECT_EQ (p.take(), list ({ "effect 0" }));

    // Fill All with Static already chosen: the colour, then the tool.
    c.picker.blueSlider.setValue (3, juce::sendNotificationSync);
    p.take();
    p.tool (BriselFillTool::fillAll);
    const auto events = p.take();
    EXPECT_TRUE (events.startsWith ("colour ") && events.endsWith ("; tool 3")) << events;
    EXPECT_EQ (c.getColour(), briselPaletteColour (Brisel::nearestPaletteIndex (c.getColour())));
}

TEST (BriselOperationPanel, PaletteClicksAndShownColours)
{
    Panel p;
    auto& c = p.content();

    // A palette cell reports its colour and shows it on the picker (x 127 / 255, rounded).
    c.palette.onSelect (3);
    EXPECT_EQ (p.take(), list ({ "colour 255,255,255" }));
    EXPECT_EQ (p.sliders(), "127,127,127");
    c.palette.onSelect (1);
    EXPECT_EQ (p.take(), list ({ "colour 28,28,28" }));
    EXPECT_EQ (p.sliders(), "14,14,14");

    // setColour shows a colour quietly and selects its cell only on an exact palette match.
    c.setColour (juce::Colour (255, 0, 0));
    EXPECT_EQ (c.palette.selectedIndex, 5);
    c.setColour (juce::Colour (252, 0, 0));
    EXPECT_EQ (c.palette.selectedIndex, -1);
    EXPECT_EQ (p.sliders(), "126,0,0");
    EXPECT_TRUE (p.events.isEmpty());
}

TEST (BriselOperationPanel, BrightnessTextAndSaveControls)
{
    Panel p;
    auto& c = p.content();

    for (double v : { 99.0, 98.0, 40.0 })
        c.brightnessSlider.setValue (v, juce::sendNotificationSync);
    c.brightnessSlider.setValue (40.0, juce::sendNotificationSync);     // no change, no report

    // The text field takes at most 30 printable ASCII characters.
    auto& editor = c.scrollingTextEditor;
    editor.insertTextAtCaret (juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \t~")));
    EXPECT_EQ (editor.getText(), "Caf ~");
    editor.setText ("", false);
    editor.insertTextAtCaret (juce::String::repeatedString ("x", 31));
    EXPECT_EQ (editor.getText().length(), 30);
    EXPECT_EQ (editor.getTextToShowWhenEmpty(), "Enter scrolling text...");

    editor.setText ("Go", false);
    click (c.playOnceButton);
    click (c.playLoopButton);
    click (c.stopButton);
    click (c.saveUser1Button);
    click (c.saveUser2Button);

    EXPECT_EQ (p.take(), list ({ "brightness 99", "brightness 98", "brightness 40", "text Go once", "text Go loop",
                                 "stop", "save 1", "save 2" }));

    // Nothing breaks when no owner listens.
    BriselOperationPanel quiet;
    click (quiet.getContent().toolButtons[3]);
    click (quiet.getContent().stopButton);
    quiet.getContent().brightnessSlider.setValue (10.0, juce::sendNotificationSync);
}

TEST (BriselOperationPanel, LayoutRowSharesTheRowEqually)
{
    juce::Component a, b, c;
    struct Case { int width, gap; std::vector<juce::Rectangle<int>> cells; int remaining; };
    for (const auto& k : { Case { 100, 8, { { 0, 0, 28, 20 }, { 36, 0, 28, 20 }, { 72, 0, 28, 20 } }, 0 },
                           Case { 101, 8, { { 0, 0, 28, 20 }, { 36, 0, 28, 20 }, { 72, 0, 28, 20 } }, 1 },
                           Case { 10, 8, { { 0, 0, 0, 20 }, { 8, 0, 0, 20 }, { 10, 0, 0, 20 } }, 0 } })
    {
        juce::Rectangle<int> area (0, 0, k.width, 20);
        layoutRow (area, { &a, &b, &c }, k.gap);
        EXPECT_EQ (a.getBounds(), k.cells[0]) << k.width;
        EXPECT_EQ (b.getBounds(), k.cells[1]) << k.width;
        EXPECT_EQ (c.getBounds(), k.cells[2]) << k.width;
        EXPECT_EQ (area.getWidth(), k.remaining) << k.width;
    }

    juce::Rectangle<int> area (5, 6, 70, 20);
    layoutRow (area, {}, 8);
    EXPECT_EQ (area, juce::Rectangle<int> (5, 6, 70, 20));
}
