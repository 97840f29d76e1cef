/*
 * Tests the page on which the controller's lights are painted. In most tests the ProgramPage
 * fixture supplies a recording sender, a device status and a hand-driven clock. A press goes
 * through the page's hit test, changes the page's own lights and sends a message, and the tests
 * compare both results. Other parts cover the numbering and geometry of the lights, the animation,
 * the panel's actions and entering the mode. The last test connects the page to an emulated device
 * and compares the two light by light.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselProgramPage.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/brisel/lightfx/engine/LightSignal.h"

using namespace Lumenstation;
using BriselTest::Bytes;
using BriselTest::Sender;
using BriselTest::mouseAt;

namespace
{
    /** A click as the user makes it: the button toggles (when it does) and runs its handler. */
    void click (juce::Button& b)
    {
        b.triggerClick();
        // triggerClick posts the click instead of running it, so the handler takes effect only
        // once the loop has run.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    const Bytes head { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F };

    // Puts the common start in front of a body and the SysEx end byte 0xF7 behind it, so tests
    // compare whole messages and not just their payload.
    Bytes message (Bytes body)
    {
        Bytes b = head;
        b.insert (b.end(), body.begin(), body.end());
        b.push_back (0xF7);
        return b;
    }

    /** A program page with a recording sender, a device whose status the test sets and a clock
        that moves only when told. */
    struct ProgramPage
    {
        ProgramPage()
        {
            auto manual = std::make_unique<Brisel::ManualLightClock>();
            // The page takes over the clock, so the fixture keeps a plain pointer, which is valid
            // only while the page exists.
            clock = manual.get();
            page = std::make_unique<BriselProgramPage> (&sender, &device, std::move (manual));
            // Without a size the lights have no usable bounds, and press could not hit them by
            // their centres.
            page->setSize (1200, 700);
        }

        BriselOperationContent& content() { return page->getOperationPanel().getContent(); }

        // The enum value is the index into the button array, so the order of the two must stay the
        // same. The overload below depends on this as well.
        void choose (BriselFillTool tool)     { click (content().toolButtons[(size_t) tool]); }
        void choose (BriselFillEffect effect) { click (content().effectButtons[(size_t) effect]); }

        /** Sets the colour through the RGB picker's sliders (7-bit values), as the user would. */
        void pickRGB (int r, int g, int b)
        {
            auto& p = content().picker;
            // Synchronous notification runs the slider's handlers before setValue returns, so no
            // message loop is needed here.
            p.redSlider.setValue (r, juce::sendNotificationSync);
            p.greenSlider.setValue (g, juce::sendNotificationSync);
            p.blueSlider.setValue (b, juce::sendNotificationSync);
        }

        // Clicks the centre of the light instead of naming it, so each painting test also passes
        // through the page's hit test.
        void press (int led) { page->mouseDown (mouseAt (*page, page->getLed (led).bounds.getCentre())); }

        // Gives the indexes in rising order, which lets tests compare them with a list directly.
        std::vector<int> lit() const
        {
            std::vector<int> leds;
            for (int i = 0; i < BriselProgramPage::numLeds; ++i)
                if (page->getLed (i).on)
                    leds.push_back (i);
            return leds;
        }

        /** What went out since the last call: the whole messages and their descriptions. */
        std::vector<std::pair<Bytes, juce::String>> takeSent()
        {
            std::vector<std::pair<Bytes, juce::String>> out;
            for (auto& s : sender.getSent())
                out.push_back ({ BriselTest::rawOf (s.message), s.description });
            sender.clear();
            return out;
        }

        // Sender and device are declared before the page, which is given their addresses, and so
        // are destroyed after it.
        Sender sender;
        Device device;
        Brisel::ManualLightClock* clock = nullptr;
        std::unique_ptr<BriselProgramPage> page;
    };

    // Includes last when the step lands on it: range (16, 79, 9) is 16, 25, 34 and so on up to 79.
    std::vector<int> range (int first, int last, int step = 1)
    {
        std::vector<int> v;
        for (int i = first; i <= last; i += step)
            v.push_back (i);
        return v;
    }
}

//==============================================================================
TEST (BriselProgramPage, NumbersTheLightsByRowAndColumn)
{
    // Row 0 has eight lights and the other rows nine, so from row 1 on the number is 8 + (row - 1)
    // * 9 + column. Row 8, column 0 gives 8 + 63 = 71.
    struct Case { int led, row, column; };
    for (auto c : { Case { 0, 0, 0 }, Case { 7, 0, 7 }, Case { 8, 1, 0 }, Case { 15, 1, 7 }, Case { 16, 1, 8 },
                    Case { 17, 2, 0 }, Case { 71, 8, 0 }, Case { 78, 8, 7 }, Case { 79, 8, 8 } })
    {
        ProgramPage p;
        EXPECT_EQ (p.page->getLed (c.led).row, c.row) << c.led;
        EXPECT_EQ (p.page->getLed (c.led).column, c.column) << c.led;
        EXPECT_EQ (BriselControllerLayout::ledAt (c.row, c.column), c.led);
    }
    // The missing ninth place of row 0 and the number after the last light, 79, both give -1.
    EXPECT_EQ (BriselControllerLayout::ledAt (0, 8), -1);
    EXPECT_EQ (BriselControllerLayout::rowOf (80), -1);
}

TEST (BriselProgramPage, LaysOutTheControllerBesideThePanel)
{
    // Inner area 545 x 144: the panel takes 340, a gap 10, the Reset strip 44, which leaves
    // 195 x 100, exactly the controller's proportion. u = 6.55.
    ProgramPage p;
    p.page->setSize (565, 164);
    EXPECT_EQ (p.page->getOperationPanel().getBounds(), juce::Rectangle<int> (215, 10, 340, 144));
    // Centred in the 44 high strip below the grid: y is 110 + (44 - 28) / 2 = 118, and x is 10 +
    // (195 - 100) / 2, rounded down to 57.
    EXPECT_EQ (p.page->getResetButton().getBounds(), juce::Rectangle<int> (57, 118, 100, 28));
    EXPECT_EQ (p.page->getGridArea(), juce::Rectangle<int> (10, 10, 195, 100));

    EXPECT_EQ (p.page->getLed (0).bounds, juce::Rectangle<int> (18, 15, 16, 11));   // top button
    EXPECT_EQ (p.page->getLed (8).bounds, juce::Rectangle<int> (16, 26, 21, 11));   // first pad
    EXPECT_EQ (p.page->getLed (16).bounds, juce::Rectangle<int> (182, 26, 16, 11)); // right-hand button
    EXPECT_EQ (p.page->getLed (79).bounds, juce::Rectangle<int> (182, 94, 16, 11));

    // Every light is hit at its own centre; right and bottom edges belong to the outside.
    p.page->setSize (1200, 700);
    for (int i = 0; i < BriselProgramPage::numLeds; ++i)
        EXPECT_EQ (p.page->getLedIndexAt (p.page->getLed (i).bounds.getCentre()), i);
    const auto b = p.page->getLed (8).bounds;
    EXPECT_EQ (p.page->getLedIndexAt (b.getTopLeft()), 8);
    EXPECT_EQ (p.page->getLedIndexAt ({ b.getRight(), b.getCentreY() }), -1);
    EXPECT_EQ (p.page->getLedIndexAt ({ 1, 1 }), -1);
}

TEST (BriselProgramPage, EachToolPaintsAndSendsItsLights)
{
    // The start colour is red, palette entry 5.
    using T = BriselFillTool;
    using E = BriselFillEffect;
    // Builds the message for several lights. The first byte of tail goes before the light's number
    // and the rest after it, so pulseRed on light 3 becomes 2, 3, 5. One 0x70 opens the message,
    // however many records follow.
    auto records = [] (std::vector<int> leds, Bytes tail)
    {
        Bytes body { 0x70 };
        for (int led : leds)
        {
            body.push_back (tail[0]);
            body.push_back (led);
            body.insert (body.end(), tail.begin() + 1, tail.end());
        }
        return message (body);
    };
    // A static light is sent as three 7-bit colour values, a flashing or pulsing one as a palette
    // index.
    const Bytes staticRed { 3, 0x7F, 0, 0 }, flashRed { 1, 5, 0 }, pulseRed { 2, 5 };
    // The first step is 8 because row 0 has eight lights; the others are 9.
    const std::vector<int> column3 { 3, 11, 20, 29, 38, 47, 56, 65, 74 };

    struct Case { T tool; E effect; int led; std::vector<int> lit; Bytes sent; const char* description; };
    // Light 20 is row 2, column 3, so a row fill covers 17 to 25. The last column has no light in
    // row 0 and starts at 16. Fill All sends one short message with a palette index instead of
    // eighty records.
    const Case cases[] {
        { T::paint, E::staticColour, 20, { 20 }, records ({ 20 }, staticRed), "Program Colour" },
        { T::fillRow, E::flash, 20, range (17, 25), records (range (17, 25), flashRed), "Program Colour" },
        { T::fillColumn, E::pulse, 20, column3, records (column3, pulseRed), "Program Colour" },
        { T::fillRow, E::staticColour, 2, range (0, 7), records (range (0, 7), staticRed), "Program Colour" },
        { T::fillColumn, E::staticColour, 16, range (16, 79, 9), records (range (16, 79, 9), staticRed), "Program Colour" },
        { T::fillAll, E::staticColour, 40, range (0, 79), message ({ 0x6C, 0x05 }), "Program Fill All" },
    };

    for (const auto& c : cases)
    {
        ProgramPage p;
        p.choose (c.effect);
        p.choose (c.tool);
        // Drops whatever choosing the effect and tool may have sent, so the single message
        // expected below belongs to the press.
        p.takeSent();
        p.press (c.led);

        EXPECT_EQ (p.lit(), c.lit) << (int) c.tool << " at " << c.led;
        for (int led : c.lit)
        {
            EXPECT_EQ (p.page->getLed (led).colour, juce::Colour (0xFFFF0000));
            EXPECT_EQ (p.page->getLed (led).effect, (int) c.effect);
        }
        const auto sent = p.takeSent();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].first, c.sent) << (int) c.tool << " at " << c.led;
        EXPECT_EQ (sent[0].second, c.description);
    }
}

TEST (BriselProgramPage, EraseAndPick)
{
    ProgramPage p;
    p.press (20);
    p.choose (BriselFillTool::erase);
    p.takeSent();

    p.press (20);
    p.press (30);   // unlit: still sent
    EXPECT_TRUE (p.lit().empty());
    // Erasing puts the stored colour back to the unlit one as well, not just the on state.
    EXPECT_EQ (p.page->getLed (20).colour, juce::Colour (BriselProgramPage::offColour));
    auto sent = p.takeSent();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].first, message ({ 0x68, 20, 0 }));
    EXPECT_EQ (sent[0].second, "Program Erase");
    EXPECT_EQ (sent[1].first, message ({ 0x68, 30, 0 }));

    // Pick takes a lit light's colour (not its effect) into the page and the panel, quietly.
    p.choose (BriselFillTool::paint);
    p.pickRGB (100, 50, 25);
    const auto painted = p.content().getColour();
    p.press (9);
    // Changes the current colour to something other than that of light 9, so that the pick below
    // has a visible effect.
    p.content().palette.onSelect (3);   // white
    p.choose (BriselFillTool::pick);
    p.takeSent();

    int reported = 0;
    // Counts reports from the panel. Picking updates the panel without one, hence the count of 0
    // at the end.
    p.page->getOperationPanel().onColourChanged = [&reported] (juce::Colour) { ++reported; };
    p.press (10);   // unlit: nothing changes
    EXPECT_EQ (p.page->getCurrentColour(), juce::Colours::white);
    p.press (9);
    EXPECT_EQ (p.page->getCurrentColour(), painted);
    EXPECT_EQ (p.content().getColour(), painted);
    EXPECT_EQ (p.content().picker.redSlider.getValue(), 100.0);
    // The picked colour came from the sliders and not from the palette, so no palette entry is
    // marked. The red slider returns to exactly 100 after the trip through an 8-bit colour.
    EXPECT_EQ (p.content().palette.selectedIndex, -1);
    EXPECT_EQ (reported, 0);
    EXPECT_TRUE (p.takeSent().empty());
}

TEST (BriselProgramPage, BlackIsSentButShownUnlit)
{
    ProgramPage p;
    p.pickRGB (0, 0, 0);
    p.takeSent();
    p.press (9);
    // A black light counts as lit and its message goes out; only the colour it is drawn in is
    // replaced.
    EXPECT_TRUE (p.page->getLed (9).on);
    EXPECT_EQ (p.page->displayColour (p.page->getLed (9)), juce::Colour (BriselProgramPage::offColour));
    EXPECT_EQ (p.takeSent()[0].first, message ({ 0x70, 3, 9, 0, 0, 0 }));
}

TEST (BriselProgramPage, FlashAndPulseFollowTheClock)
{
    ProgramPage p;
    p.press (8);    // static: no animation
    EXPECT_FALSE (p.page->isEffectTimerRunning());

    p.choose (BriselFillEffect::flash);
    p.press (9);
    p.choose (BriselFillEffect::pulse);
    p.press (10);
    ASSERT_TRUE (p.page->isEffectTimerRunning());
    // The timer takes whole milliseconds, so 1000 / 30 becomes 33. Animation time still advances
    // by the exact fraction, which is why 36 ticks make 1200 ms below.
    EXPECT_EQ (p.clock->getTimerInterval(), 33);

    auto redAfter = [&p] (int ticks, int led)
    {
        // The clock can only go forward, so calls have to come with rising tick counts; a smaller
        // count would read the colour at the present time.
        while (p.clock->ticks < ticks)
            p.clock->tick();
        return (int) p.page->displayColour (p.page->getLed (led)).getRed();
    };

    // Flash: full for the first 350 ms of every 700, else 0.12 of the brightness (30.6).
    // Pulse: (sin (2 pi t / 1600) / 2 + 0.5) x 0.8 + 0.2 of the brightness: 0.6 at 0 ms, 1.0 at
    // 400 ms, 0.2 at 1200 ms. A tick is 1000 / 30 ms.
    EXPECT_EQ (redAfter (0, 9), 255);
    EXPECT_NEAR (redAfter (0, 10), 153, 1);
    EXPECT_EQ (redAfter (10, 9), 255);              // 333 ms
    // 11 ticks are 366.7 ms, just past the 350 ms half, whereas 10 ticks are still before it. The
    // result is 255 * 0.12 = 30.6, hence the tolerance of 1.
    EXPECT_NEAR (redAfter (11, 9), 31, 1);          // 367 ms
    EXPECT_NEAR (redAfter (12, 10), 255, 1);        // 400 ms
    // 733 ms is 33 ms into the second period of 700, so the light is full again.
    EXPECT_EQ (redAfter (22, 9), 255);              // 733 ms
    EXPECT_NEAR (redAfter (32, 9), 31, 1);          // 1067 ms
    EXPECT_NEAR (redAfter (36, 10), 51, 1);         // 1200 ms
    EXPECT_EQ (redAfter (36, 8), 255);
    EXPECT_NEAR (p.page->getAnimationTime(), 1200.0, 1.0e-6);

    p.choose (BriselFillTool::erase);
    p.press (9);
    // The pulsing light still needs the timer. It stops only when the last light with an effect is
    // gone.
    EXPECT_TRUE (p.page->isEffectTimerRunning());
    p.press (10);
    EXPECT_FALSE (p.page->isEffectTimerRunning());
}

TEST (BriselProgramPage, ResetClearsTheDrawingAndTheDevice)
{
    ProgramPage p;
    p.choose (BriselFillEffect::flash);
    p.choose (BriselFillTool::fillAll);     // forces Static
    p.press (0);
    p.takeSent();

    for (int round = 0; round < 2; ++round)     // the second time nothing was painted
    {
        click (p.page->getResetButton());
        EXPECT_TRUE (p.lit().empty());
        EXPECT_FALSE (p.page->isEffectTimerRunning());
        const auto sent = p.takeSent();
        ASSERT_EQ (sent.size(), 1u);
        // The same command as Fill All, with index 0. It is sent even when the page has nothing
        // lit.
        EXPECT_EQ (sent[0].first, message ({ 0x6C, 0x00 }));
        EXPECT_EQ (sent[0].second, "Program Reset");
    }
}

TEST (BriselProgramPage, PanelActionsSendTheirMessages)
{
    ProgramPage p;
    // One lit light is needed to show that Stop keeps the picture and playing text clears it.
    p.press (8);
    p.takeSent();
    auto& c = p.content();

    c.brightnessSlider.setValue (40.0, juce::sendNotificationSync);
    click (c.saveUser1Button);
    click (c.saveUser2Button);
    click (c.stopButton);
    EXPECT_EQ (p.lit(), std::vector<int> { 8 });    // Stop leaves the picture

    c.scrollingTextEditor.setText ("Hi there", false);
    click (c.playLoopButton);
    EXPECT_TRUE (p.lit().empty());                  // playing clears it
    c.scrollingTextEditor.setText ("", false);
    click (c.playOnceButton);

    // Listed in the order of the clicks above. The stop message and the last text message have the
    // same bytes, so only the description tells them apart. The third byte of a text message is 1
    // for a loop and 0 for a single run.
    const std::vector<std::pair<Bytes, juce::String>> expected {
        { message ({ 0x72, 40 }), "Global Brightness" },
        { message ({ 0x73, 0 }), "Save Program" },
        { message ({ 0x73, 1 }), "Save Program" },
        { message ({ 0x6F, 5, 0 }), "Scrolling Text Stop" },
        { message ({ 0x6F, 5, 1, 'H', 'i', ' ', 't', 'h', 'e', 'r', 'e' }), "Scrolling Text" },
        { message ({ 0x6F, 5, 0 }), "Scrolling Text" },
    };
    EXPECT_EQ (p.takeSent(), expected);

    // The text is cut after 30 bytes.
    p.page->sendScrollingText ("ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ", false);
    Bytes body { 0x6F, 5, 0 };
    // The 40 letters sent repeat a pattern of ten, so the 30 kept are that pattern three times,
    // and i % 10 rebuilds it.
    for (int i = 0; i < 30; ++i)
        body.push_back ('A' + i % 10);
    EXPECT_EQ (p.takeSent()[0].first, message (body));
}

TEST (BriselProgramPage, EntersProgramModeOnlyWhenTheDeviceIsReady)
{
    // Status 2 stands for a device that is not ready.
    for (int status : { (int) DeviceStatus::DEVICE_READY, 2 })
    {
        ProgramPage p;
        p.device.setStatus (status);
        p.press (8);
        p.takeSent();

        juce::Component parent;
        // Getting a parent is what enters the mode; addChildComponent leaves the page invisible,
        // so visibility is not required. The lights are cleared with either status, but the
        // message is sent only to a ready device.
        parent.addChildComponent (*p.page);
        EXPECT_TRUE (p.lit().empty());
        const auto entered = p.takeSent();
        if (status == DeviceStatus::DEVICE_READY)
        {
            ASSERT_EQ (entered.size(), 1u);
            EXPECT_EQ (entered[0].first, message ({ 0x66, 1 }));
            EXPECT_EQ (entered[0].second, "Enter Program Mode");
        }
        else
        {
            EXPECT_TRUE (entered.empty());
        }

        p.press (8);
        p.takeSent();
        // Leaving clears the page's lights again and sends nothing, whatever the status.
        parent.removeChildComponent (p.page.get());
        EXPECT_TRUE (p.lit().empty());
        EXPECT_TRUE (p.takeSent().empty());
    }
}

TEST (BriselProgramPage, HoverFollowsTheMouseAndIsDrawn)
{
    ProgramPage p;
    auto& page = *p.page;
    const auto cell = page.getLed (8).bounds;

    page.mouseMove (mouseAt (page, cell.getCentre()));
    EXPECT_EQ (page.getHoverIndex(), 8);
    page.mouseMove (mouseAt (page, { cell.getRight() + 1, cell.getCentreY() }));   // between two pads
    EXPECT_EQ (page.getHoverIndex(), -1);
    // Entering sets the hover just as moving does. It is needed here because the move before it
    // ended in a gap and cleared the hover.
    page.mouseEnter (mouseAt (page, cell.getCentre()));
    p.press (8);

    // At scale 1 over the full local bounds, image pixels and page coordinates are the same, so
    // cell positions can be used directly.
    const auto image = page.createComponentSnapshot (page.getLocalBounds(), false, 1.0f);
    EXPECT_EQ (image.getPixelAt (cell.getCentreX(), cell.getCentreY()), juce::Colour (0xFFFF0000));
    // One pixel inside the left edge lies on the hover outline, while the centre keeps the light's
    // own colour.
    EXPECT_EQ (image.getPixelAt (cell.getX() + 1, cell.getCentreY()), juce::Colour (0xFFFFEB3B));
    const auto other = page.getLed (9).bounds;
    EXPECT_EQ (image.getPixelAt (other.getCentreX(), other.getCentreY()), juce::Colour (BriselProgramPage::offColour));

    page.mouseExit (mouseAt (page, { 0, 0 }));
    EXPECT_EQ (page.getHoverIndex(), -1);
}

//==============================================================================
TEST (BriselProgramPage, PaintedLightsReachTheEmulatedDeviceThroughTheManager)
{
    using BriselTest::ManagerWithBrisel;
    ManagerWithBrisel fixture;
    auto* device = fixture.connect();
    ASSERT_NE (device, nullptr);

    // The size is set before the page is shown, because the presses below need lights with real
    // bounds.
    fixture.manager->setSize (1280, 800);
    fixture.manager->showPage (1);
    auto* page = dynamic_cast<BriselProgramPage*> (device->getPage (1));
    ASSERT_NE (page, nullptr);
    ASSERT_EQ (page->getParentComponent(), fixture.manager.get());
    ASSERT_FALSE (page->getLed (40).bounds.isEmpty());
    // Messages reach the emulated device by way of the hub, so its state is read only after
    // hubDone has succeeded.
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));
    EXPECT_TRUE (fixture.emulated.isInProgramMode());

    auto& content = page->getOperationPanel().getContent();
    auto press = [page] (int led) { page->mouseDown (mouseAt (*page, page->getLed (led).bounds.getCentre())); };

    // The drawing overlaps on purpose of the checks below: light 12 stays static, the column fill
    // at 20 covers light 38, the pulsing row 35 to 43 paints over it, and the eraser then clears
    // it. Light 39 is left pulsing and 79 flashing.
    content.picker.redSlider.setValue (100, juce::sendNotificationSync);
    content.picker.greenSlider.setValue (50, juce::sendNotificationSync);
    content.picker.blueSlider.setValue (25, juce::sendNotificationSync);
    press (12);
    click (content.toolButtons[(size_t) BriselFillTool::fillColumn]);
    press (20);
    click (content.effectButtons[(size_t) BriselFillEffect::pulse]);
    click (content.toolButtons[(size_t) BriselFillTool::fillRow]);
    press (37);
    click (content.effectButtons[(size_t) BriselFillEffect::flash]);
    click (content.toolButtons[(size_t) BriselFillTool::paint]);
    press (79);
    click (content.toolButtons[(size_t) BriselFillTool::erase]);
    press (38);
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));

    // Every light of the page is what the device shows: static lights as 7-bit RGB, flashing
    // and pulsing ones as their palette index, unlit ones off.
    for (int i = 0; i < BriselProgramPage::numLeds; ++i)
    {
        const auto& cell = page->getLed (i);
        // Left as constructed for an unlit light, which is the state an erased or untouched light
        // must have.
        EmulatedBrisel::LedState expected;
        if (cell.on && cell.effect == 0)
        {
            const auto rgb = briselStaticLedBytes (cell.colour.getARGB());
            // Static is effect 0 on the page but type 3 on the device. Flash and pulse use the
            // same number on both sides, 1 and 2.
            expected = { 3, (int) rgb[0], (int) rgb[1], (int) rgb[2] };
        }
        else if (cell.on)
        {
            expected = { cell.effect, Brisel::nearestPaletteIndex (cell.colour), 0, 0 };
        }
        EXPECT_EQ (fixture.emulated.getLed (i), expected) << "LED " << i;
    }
    EXPECT_EQ (fixture.emulated.getLed (12), (EmulatedBrisel::LedState { 3, 100, 50, 25 }));
    EXPECT_EQ (fixture.emulated.getLed (38).type, 0);
    EXPECT_EQ (fixture.emulated.getLed (39).type, 2);
    EXPECT_EQ (fixture.emulated.getLed (79).type, 1);

    // Fill All: every light of the device holds the page's palette colour.
    click (content.toolButtons[(size_t) BriselFillTool::fillAll]);
    press (0);
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));
    // The current colour was mixed with the sliders, but Fill All can only send a palette index.
    // The page therefore shows the nearest palette colour, not the mixed one, and so agrees with
    // the device.
    const int index = Brisel::nearestPaletteIndex (page->getCurrentColour());
    for (int i = 0; i < BriselProgramPage::numLeds; ++i)
    {
        EXPECT_EQ (fixture.emulated.getLed (i).a, index);
        EXPECT_EQ (page->getLed (i).colour, briselPaletteColour (index));
    }

    // Saving into a user slot: the device's answer is shown, success or failure.
    click (content.saveUser2Button);
    // The answer arrives later through the message loop, so the test waits for the box to appear.
    ASSERT_TRUE (Sender::pumpUntil ([&] { return fixture.dialogs.getMessageBoxes().size() == 1; }));
    EXPECT_EQ (fixture.dialogs.getMessageBoxes()[0].title, "Save to Device");
    // Makes the emulated device answer the next save with a failure. The earlier box stays in the
    // list, so the test waits for a count of two and reads the second.
    fixture.emulated.setSaveProgramStatus (0);
    click (content.saveUser1Button);
    ASSERT_TRUE (Sender::pumpUntil ([&] { return fixture.dialogs.getMessageBoxes().size() == 2; }));
    EXPECT_EQ (fixture.dialogs.getMessageBoxes()[1].title, "Save Failed");
}
