/*
 * Drives the settings page through its real controls, with a recording sender in place of the
 * keyboard. A control change goes into the parameter state and out as a message; a reply goes into
 * the state and onto the control without an echo. Other tests set the state directly to check
 * which controls are enabled or visible, and resize sections to check the layout. Controls are
 * looked up per tab, by component name or by parameter number.
 */
#include "KeyboardFixture.h"
#include "devices/ystrel/YstrelDeviceSettings.h"

using namespace Lumenstation;
using namespace YstrelTest;

namespace
{
    struct PageFixture : KeyboardFixture
    {
        PageFixture()
        {
            // The page is borrowed from the device. After a test calls setFirmwareVersion it no
            // longer uses this pointer, because the device may have replaced the page.
            page = dynamic_cast<YstrelDeviceSettings*> (device->getPage (0));
            page->setSize (900, 700);
        }

        template <typename T = juce::Component>
        T* find (int tab, const juce::String& name)
        {
            // Looks at direct children and stops at the first matching name. If that child is of
            // another type the result is null, even if a later child would fit.
            for (auto* child : page->getSection (tab)->getChildren())
                if (child->getName() == name)
                    return dynamic_cast<T*> (child);
            return nullptr;
        }

        /** The controls of a parameter, found by their component id. */
        template <typename T>
        T* control (int tab, int parameter)
        {
            // The id is the parameter index as decimal text, so control (4, 38) looks for "38" in
            // the Knobs tab.
            for (auto* child : page->getSection (tab)->getChildren())
                if (child->getComponentID() == juce::String (parameter))
                    return dynamic_cast<T*> (child);
            return nullptr;
        }

        YstrelDeviceSettings* page = nullptr;
    };

    const std::vector<int> head { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f };
    // The head already holds 0xf0, so the caller's bytes have to end with 0xf7.
    std::vector<int> message (std::vector<int> rest) { auto v = head; v.insert (v.end(), rest.begin(), rest.end()); return v; }
}

TEST_F (PageFixture, IsOneTabbedPageThatTheImplementationKeepsPerFirmwareVersion)
{
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (device->getNumPages(), 1);
    EXPECT_EQ (device->getPageName (0), "Device Settings");
    EXPECT_EQ (device->getPageName (1), "NoName");
    EXPECT_EQ (device->getPage (1), nullptr);
    EXPECT_EQ (page->getTabs().getTabNames(), juce::StringArray ({ "Global", "Favourite", "Arpeggiator", "Pads", "Knobs" }));
    // Five tabs have indices 0 to 4; index 5 is the first one past the end.
    EXPECT_EQ (page->getSection (5), nullptr);

    // The device list's and the side panel's pictures.
    for (auto [kind, w, h] : { std::tuple { 0, 640, 360 }, std::tuple { 2, 904, 424 } })
    {
        int size = 0;
        const auto* data = device->getPicture (kind, size);
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        EXPECT_EQ (image.getWidth(), w);
        EXPECT_EQ (image.getHeight(), h);
    }
    // Starts at 1 so that the 0 expected below proves the call wrote to it.
    int size = 1;
    EXPECT_EQ (device->getPicture (1, size), nullptr);
    EXPECT_EQ (size, 0);

    device->setFirmwareVersion (0x010203);
    auto* fresh = device->getPage (0);
    // Setting the same version again must keep the page, or a repeated version report would
    // discard what the user has open.
    device->setFirmwareVersion (0x010203);
    EXPECT_EQ (device->getPage (0), fresh);
}

TEST_F (PageFixture, EveryChangeIsSentAndRepliesAreShownWithoutSendingBack)
{
    auto* luminance = control<juce::Slider> (0, Ystrel::luminance);
    ASSERT_NE (luminance, nullptr);
    EXPECT_EQ ((int) luminance->getValue(), 255);

    // The synchronous notification runs the listeners before setValue returns, so the message can
    // be checked without a message loop.
    luminance->setValue (100, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    // 100 is 0x0064: high byte 0, low byte 0x64, no top bits, hence a prefix of 0.
    EXPECT_EQ (bytesOf (sender.sent[0].message), message ({ 0x4b, 0x00, 0x00, 0x64, 0xf7 }));
    EXPECT_EQ (sender.sent[0].description, "");
    EXPECT_EQ (imp->getState().getValue (Ystrel::luminance), 100);

    // The same value again still goes out.
    page->applyControlValue (Ystrel::luminance, 100);
    EXPECT_EQ (sender.sent.size(), 2u);

    // The slot only stores the favourite index: nothing to send.
    control<juce::ComboBox> (1, Ystrel::favouriteIndex)->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (sender.sent.size(), 2u);

    // A reply shows on the control and sends nothing.
    device->receiveMidiMessages ({ fromKeyboard ({ 0x4b, 0x00, 0x00, 0x0a }) });
    // The payload 0x00, 0x00, 0x0a unpacks to 10. The unchanged message count below shows that
    // updating the slider did not send the value back.
    EXPECT_EQ ((int) luminance->getValue(), 10);
    EXPECT_EQ (sender.sent.size(), 2u);
}

TEST_F (PageFixture, FavouriteButtonsSendTheChosenSlotAndTheResetAsksFirst)
{
    // Combo box ids start at 1, since JUCE keeps 0 for no selection. Id 3 is therefore slot index
    // 2, the 0x02 in both messages below.
    control<juce::ComboBox> (1, Ystrel::favouriteIndex)->setSelectedId (3, juce::sendNotificationSync);   // "Favourite 3"
    find<juce::Button> (1, "Read")->onClick();
    find<juce::Button> (1, "Send")->onClick();
    ASSERT_EQ (sender.sent.size(), 2u);
    EXPECT_EQ (bytesOf (sender.sent[0].message), message ({ 0x42, 0x02, 0xf7 }));
    EXPECT_EQ (sender.sent[0].description, "Favourite Read");
    EXPECT_EQ (bytesOf (sender.sent[1].message), message ({ 0x43, 0x02, 0xf7 }));
    EXPECT_EQ (sender.sent[1].description, "Favourite Send");

    sender.sent.clear();
    // Answers are used in the order they are queued: the first box is cancelled, the second
    // confirmed, so two requests lead to one reset message.
    dialogs.addOkCancelAnswer (false);
    dialogs.addOkCancelAnswer (true);
    page->confirmFactoryReset();
    page->confirmFactoryReset();
    LumenTest::handOverPostedMessages();   // the two boxes' answers

    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (bytesOf (sender.sent[0].message), message ({ 0x7d, 0xf7 }));
    EXPECT_EQ (sender.sent[0].description, "Factory Reset");
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 2u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Factory Reset");
    EXPECT_EQ (dialogs.getMessageBoxes()[0].button, "Factory Reset");
    EXPECT_EQ (dialogs.getMessageBoxes()[0].cancelButton, "Cancel");
}

TEST_F (PageFixture, RulesFollowTheControllingParameter)
{
    auto& state = imp->getState();
    auto* timeDiv = find<juce::ComboBox> (2, "ArpTimeDivCombo");
    auto* tempo = find<juce::Slider> (2, "ArpTempoSlider");
    // The arpeggiator switch starts off, which is why both controls begin disabled.
    EXPECT_FALSE (timeDiv->isEnabled());
    EXPECT_FALSE (tempo->isEnabled());
    EXPECT_TRUE (find (2, "ArpTimeDiv")->isEnabled());   // labels stay enabled

    find<juce::ComboBox> (2, "ArpSwitchCombo")->setSelectedId (2, juce::sendNotificationSync);   // "ON"
    EXPECT_TRUE (timeDiv->isEnabled());
    EXPECT_TRUE (tempo->isEnabled());

    // Joystick X: Pitch Bend hides its CC rows; Single CC shows one, Dual CC two.
    auto* single = control<juce::Slider> (4, 38);
    auto* left = control<juce::Slider> (4, 39);
    auto* right = control<juce::Slider> (4, 40);
    // isVisible reads the component's own flag, so the test works although the Knobs tab is not in
    // front.
    EXPECT_FALSE (single->isVisible() || left->isVisible() || right->isVisible());
    // Goes through the state instead of the combo box: the rules have to react to a value from
    // either source.
    state.setValue (Ystrel::joystickXMode, 1);
    EXPECT_TRUE (single->isVisible() && find (4, "JoystickSingleCC0")->isVisible());
    EXPECT_FALSE (left->isVisible() || right->isVisible());
    state.setValue (Ystrel::joystickXMode, 2);
    EXPECT_FALSE (single->isVisible());
    EXPECT_TRUE (left->isVisible() && right->isVisible());

    // Internal sounds: effects shown and the knob bank disabled only while they are on.
    auto* bank = find<juce::ComboBox> (4, "KnobBankCombo");
    auto* filter = control<juce::Slider> (4, 35);
    EXPECT_TRUE (bank->isEnabled());
    EXPECT_FALSE (filter->isVisible() || find (4, "EffectFilter")->isVisible());
    state.setValue (Ystrel::internalSounds, 1);
    EXPECT_FALSE (bank->isEnabled());
    EXPECT_TRUE (filter->isVisible() && find (4, "EffectFilter")->isVisible());
}

TEST_F (PageFixture, RulesSeeAChangeBeforeTheControlsShowIt)
{
    // A page whose coordinator the test can watch: its relayout runs while the rules are applied.
    struct WatchedPage : YstrelDeviceSettings
    {
        using YstrelDeviceSettings::YstrelDeviceSettings;
        using YstrelDeviceSettings::coordinator;
    };

    device->getPage (0);
    device->setFirmwareVersion (2);   // drops the fixture's page: one page listens at a time
    WatchedPage watched (sender, *device, imp->getState());
    auto* mode = dynamic_cast<juce::ComboBox*> (watched.getSection (4)->findChildWithID (juce::String (Ystrel::joystickXMode)));
    ASSERT_NE (mode, nullptr);

    // Stays at -1 if the relayout never runs, so a missing call cannot pass for a valid id.
    int shownDuringRules = -1;
    auto relayout = watched.coordinator.relayout;
    // Records what the combo shows, then calls the original relayout so the page is still laid out
    // as usual.
    watched.coordinator.relayout = [&] { shownDuringRules = mode->getSelectedId(); relayout(); };

    imp->getState().setValue (Ystrel::joystickXMode, 1);
    // Ids are the value plus one: the old value 0 shows as 1 and the new value 1 as 2. A rule must
    // therefore read the state, as the control still lags behind it here.
    EXPECT_EQ (shownDuringRules, 1);           // still "Pitch Bend" while the rules ran
    EXPECT_EQ (mode->getSelectedId(), 2);      // then the binder showed "Single CC"
}

TEST_F (PageFixture, SectionsWrapTheirRowsToTheWidth)
{
    auto* arp = page->getSection (2);
    // Item 1 is the Settings group, after the Arp group at 0. Its bounds are valid once a layout
    // has run.
    auto settingsHeight = [arp] { return arp->getMainBox().items.getReference (1).currentBounds.getHeight(); };

    struct Case { int width; float settings; };
    for (const auto& c : { Case { 460, 306.0f }, Case { 780, 170.0f } })
    {
        // The height is arbitrary; the width change triggers the layout. At 460 the rows wrap into
        // more lines than at 780, so the group is 306 high instead of 170.
        arp->setSize (c.width, 10);
        EXPECT_EQ (page->getMetrics().contentWidth, (float) c.width - 20) << c.width;
        EXPECT_FLOAT_EQ (settingsHeight(), c.settings) << c.width;
        // Border, the Arp group (one line), the Settings group, 12 below each painted box.
        EXPECT_EQ (arp->getContentHeight(), (int) (20 + 34 + 12 + c.settings + 12)) << c.width;
    }
    EXPECT_EQ (page->getMetrics().rowsWidth, 610.0f);

    // A group with every row hidden takes no space and hides its caption.
    auto* knobs = page->getSection (4);
    knobs->setSize (780, 10);
    const auto before = knobs->getMainBox().items.size();
    EXPECT_FALSE (find (4, "Effects")->isVisible());
    imp->getState().setValue (Ystrel::internalSounds, 1);
    // One pixel more than before, because setSize with unchanged bounds would not call resized().
    knobs->setSize (780, 11);
    EXPECT_EQ (knobs->getMainBox().items.size(), before + 1);
    EXPECT_TRUE (find (4, "Effects")->isVisible());

    // The viewport gives its section at least the visible height.
    page->setSize (900, 2000);
    page->getTabs().setCurrentTabIndex (0);
    EXPECT_GE (page->getSection (0)->getHeight(), 2000 - page->getTabs().getTabBarDepth() - 2);
}
