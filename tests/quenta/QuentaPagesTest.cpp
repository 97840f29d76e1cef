#include "QuentaTestSupport.h"
#include "support/ThreadWakes.h"
#include "devices/quenta/QuentaController.h"
#include "devices/quenta/QuentaDeviceSettings.h"
#include "devices/quenta/QuentaTrellon.h"

using namespace Lumenstation;
using namespace QuentaTest;

namespace
{
    /** The first control of that type and name below root (labels share the names of their controls). */
    template <typename Control>
    Control* childNamed (juce::Component& root, const juce::String& name)
    {
        if (auto* c = dynamic_cast<Control*> (&root); c != nullptr && root.getName() == name)
            return c;
        for (auto* child : root.getChildren())
            if (auto* found = childNamed<Control> (*child, name))
                return found;
        return nullptr;
    }

    juce::StringArray itemsOf (juce::ComboBox& box)
    {
        juce::StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (box.getItemText (i));
        return items;
    }

    /** The last message the program sent to the emulated device. */
    juce::String lastSent (const EmulatedQuenta& e)
    {
        const auto m = e.getReceivedMessages();
        return m.empty() ? juce::String() : hex (m.back());
    }
}

struct QuentaPages : QuentaOnTheDeviceManager
{
    /** The guard's clock, from now on, stands still but for the steps the test takes, so that the
        test alone sets how far apart its clicks are (with the wall clock, two clicks given one
        right after the other could lie within the guard's 10 ms). The guard keeps its box. */
    static std::shared_ptr<juce::int64> standStillWithinEachClick (Lumenstation::QuentaDeviceImpl& imp)
    {
        auto now = std::make_shared<juce::int64> (juce::Time::currentTimeMillis());
        imp.setGuard ([now] { return *now; }, nullptr);
        return now;
    }

    template <typename Page>
    Page& page (int index) { return *dynamic_cast<Page*> (device->getPage (index)); }

    template <typename Control>
    Control& control (juce::Component& root, const juce::String& name)
    {
        auto* c = childNamed<Control> (root, name);
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }

    void pick (juce::ComboBox& box, int item)
    {
        box.setSelectedItemIndex (item, juce::sendNotificationSync);
        pump();
    }
};

TEST_F (QuentaPages, ControlsSendTheirSetMessageWithTheParameterName)
{
    ASSERT_TRUE (connectAndSync());
    auto& settings = page<QuentaDeviceSettings> (2);
    auto& source = control<juce::ComboBox> (settings, "midi_throught_source");
    auto& destination = control<juce::ComboBox> (settings, "midi_throught_destination");

    // The destination list follows the source.
    EXPECT_EQ (itemsOf (destination), juce::StringArray ({ "OFF" }));
    owner.clear();
    pick (source, 2);
    EXPECT_EQ (lastSent (emulated), "F00020327F641E02F7");
    EXPECT_EQ (itemsOf (destination), juce::StringArray::fromTokens ("OFF,F A,F B,F AB,A,B,AB", ",", {}));

    // An item with its own value sends the value, not the index.
    pick (destination, 4);
    EXPECT_EQ (lastSent (emulated), "F00020327F641D09F7");
    EXPECT_EQ (emulated.getParameter (0x1d), 9);
    EXPECT_EQ (owner.descriptions(), juce::StringArray ({ "MidiThruSource", "MidiThruDest" }));

    auto& luminosity = control<juce::Slider> (settings, "Luminosity");
    luminosity.setValue (7, juce::sendNotificationSync);
    pump();
    EXPECT_EQ (lastSent (emulated), "F00020327F644007F7");
    EXPECT_EQ (owner.descriptions()[2], "LedLuminosity");

    // A value that no item carries leaves the selection as it was.
    imp().getState().setValue (3, 4);
    EXPECT_EQ (destination.getSelectedItemIndex(), 4);

    // While the device is busy a change is neither stored nor sent.
    device->setStatus (DeviceStatus::DEVICE_BUSY);
    emulated.clearMessageLog();
    pick (source, 0);
    EXPECT_TRUE (emulated.getReceivedMessages().empty());
    EXPECT_EQ (imp().getState().getValue (2), 2);
    imp().getState().setValue (2, 2);
    EXPECT_EQ (source.getSelectedItemIndex(), 2);
}

TEST_F (QuentaPages, TrellonTracksFollowTheOperatingModeAndTheirControllers)
{
    ASSERT_TRUE (connectAndSync());
    auto& trellon = page<QuentaTrellon> (0);
    auto& port = dynamic_cast<juce::ComboBox&> (trellon.getTrackControl (0, 1));
    auto& ctrlA = dynamic_cast<juce::ComboBox&> (trellon.getTrackControl (0, 3));
    auto& valueA = dynamic_cast<juce::Slider&> (trellon.getTrackControl (0, 4));

    EXPECT_EQ (itemsOf (port), juce::StringArray ({ "U", "IN" }));
    imp().getState().setValue (Quenta::operatingMode, 2);
    EXPECT_EQ (port.getNumItems(), 8);
    EXPECT_EQ (port.getSelectedItemIndex(), 0);           // "U" = 4, the stored value

    EXPECT_FALSE (valueA.isEnabled());                    // OFF
    owner.clear();
    pick (ctrlA, 6);                                      // CC
    EXPECT_TRUE (valueA.isEnabled());
    EXPECT_EQ (lastSent (emulated), "F00020327F642C000000" "00F7");   // the value row (0) goes out
    valueA.setValue (33, juce::sendNotificationSync);
    pump();
    EXPECT_EQ (lastSent (emulated), "F00020327F642C00002100F7");
    EXPECT_EQ (owner.descriptions(), juce::StringArray ({ "Track1CtrlAlpha", "Track1CtrlAlphaValue" }));

    pick (ctrlA, 0);                                      // DELAY
    EXPECT_FALSE (valueA.isEnabled());
    valueA.setValue (40, juce::sendNotificationSync);
    pump();
    EXPECT_EQ (lastSent (emulated), "F00020327F642C00017A00F7");      // the controller row's own message
}

TEST_F (QuentaPages, ControllerReadsEachTabOnceAndFollowsTheElementType)
{
    ASSERT_TRUE (connectAndSync());
    auto& controller = page<QuentaController> (1);
    owner.clear();
    emulated.clearMessageLog();

    juce::Component parent;
    parent.addAndMakeVisible (controller);
    EXPECT_EQ (owner.descriptions()[0], "Controller Mode");
    EXPECT_TRUE (controller.wasVisited (0));
    ASSERT_TRUE (imp().getSync()->isRunning());

    // Switching tabs while the General read runs reads nothing and leaves the tab unvisited.
    controller.getTabs().setCurrentTabIndex (1);
    EXPECT_FALSE (controller.wasVisited (1));
    ASSERT_TRUE (runUntil ([this] { return ! imp().getSync()->isRunning(); }, 4));
    EXPECT_TRUE (owner.descriptions().contains ("Get Foot1Type"));
    EXPECT_FALSE (owner.descriptions().contains ("Get Btn1Type"));

    controller.getTabs().setCurrentTabIndex (0);
    controller.getTabs().setCurrentTabIndex (1);
    EXPECT_TRUE (controller.wasVisited (1));
    ASSERT_TRUE (runUntil ([this] { return ! imp().getSync()->isRunning(); }, 8));
    EXPECT_EQ (owner.descriptions().indexOf ("Get Btn1Type") >= 0, true);
    EXPECT_TRUE (owner.descriptions().contains ("Get Btn16Display"));

    // Back to General: nothing is read again.
    owner.clear();
    controller.getTabs().setCurrentTabIndex (0);
    EXPECT_FALSE (imp().getSync()->isRunning());
    EXPECT_TRUE (owner.descriptions().isEmpty());

    // Enablement: Type CC enables all but Option; Mode INC enables Option.
    auto& type = dynamic_cast<juce::ComboBox&> (controller.getElementControl (0, 0));
    EXPECT_FALSE (controller.getElementControl (0, 1).isEnabled());
    pick (type, 1);
    EXPECT_EQ (lastSent (emulated), "F00020327F6431000200F7");
    EXPECT_TRUE (controller.getElementControl (0, 2).isEnabled());
    EXPECT_FALSE (controller.getElementControl (0, 6).isEnabled());
    imp().getState().setValue (Quenta::firstElementSetting + 5, 2);
    EXPECT_TRUE (controller.getElementControl (0, 6).isEnabled());

    parent.removeChildComponent (&controller);
}

TEST_F (QuentaPages, EraseAndResetAskFirst)
{
    ASSERT_TRUE (connectAndSync());
    auto& controller = page<QuentaController> (1);
    auto& trellon = page<QuentaTrellon> (0);
    auto& settings = page<QuentaDeviceSettings> (2);
    owner.clear();

    dialogs.addOkCancelAnswer (false);
    controller.getPresetControls().eraseButton.triggerClick();
    dialogs.addOkCancelAnswer (true);
    controller.getPresetControls().eraseButton.triggerClick();
    dialogs.addOkCancelAnswer (true);
    trellon.getPresetControls().eraseButton.triggerClick();          // starts on "Global"
    dialogs.addOkCancelAnswer (false);
    settings.getFactoryResetButton().triggerClick();
    pump();

    EXPECT_EQ (owner.descriptions(), juce::StringArray ({ "Earse All Preset", "Earse Global" }));
    const auto boxes = dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 4u);
    EXPECT_EQ (boxes[0].text, "Are you sure you want to erase all preset?");
    EXPECT_EQ (boxes[2].text, "Are you sure you want to erase global data?");
    EXPECT_EQ (boxes[3].title, "Reset");
    EXPECT_EQ (boxes[3].text, "Are you sure want to reset device to factory settings ?");
    EXPECT_FALSE (imp().isFactoryResetRunning());
}

TEST (QuentaSection, RowsWrapInTheControlsArea)
{
    QuentaSettingsSection section;
    std::vector<std::unique_ptr<juce::Label>> labels;
    std::vector<std::unique_ptr<juce::ComboBox>> boxes;
    juce::Label caption;
    section.addChildComponent (caption);
    std::vector<QuentaSettingsSection::Row> rows;
    for (int i = 0; i < 4; ++i)
    {
        labels.push_back (std::make_unique<juce::Label>());
        boxes.push_back (std::make_unique<juce::ComboBox>());
        section.addAndMakeVisible (*boxes.back());
        section.addChildComponent (*labels.back());
        rows.push_back ({ labels.back().get(), boxes.back().get() });
    }
    juce::ComboBox hidden;
    juce::Label hiddenCaption;
    section.addChildComponent (hidden);
    section.addChildComponent (hiddenCaption);
    hiddenCaption.setVisible (true);

    section.layoutCallback = [&] (QuentaSettingsSection& s)
    {
        s.addGroup (&caption, rows);
        s.addGroup (&hiddenCaption, { { nullptr, &hidden } });
    };

    // 460 wide: the narrowest controls area (290), one labelled row (290 with margins) per line.
    section.setSize (460, 10);
    EXPECT_EQ (section.getControlsWidth(), 290.0f);
    EXPECT_EQ (section.getContentHeight(), 20 + 4 * 34 + 12);
    EXPECT_FALSE (hiddenCaption.isVisible());
    EXPECT_EQ (section.getCards().size(), 1u);

    // 780 wide: 610 for the controls, two rows per line.
    section.setSize (780, 10);
    EXPECT_EQ (section.getControlsWidth(), 610.0f);
    EXPECT_EQ (section.getContentHeight(), 20 + 2 * 34 + 12);
}

TEST_F (QuentaPages, SettingsPageGuardAsksOnlyForAQuickSecondRequestOfAReadyDevice)
{
    ASSERT_TRUE (connectAndSync());
    juce::int64 now = 1000;
    std::vector<bool> answers;
    int asked = 0;
    imp().setGuard ([&] { return now; }, [&] { return answers[(size_t) asked++]; });
    auto* trellon = device->getPage (0);
    auto* settings = device->getPage (2);
    owner.clear();

    now += 10;
    EXPECT_EQ (device->getPage (2), settings);      // 10 ms after the last: no question
    now += 10;
    EXPECT_EQ (device->getPage (2), settings);
    EXPECT_EQ (asked, 0);

    answers = { true, false };
    now += 9;                                        // a second request within 10 ms
    EXPECT_EQ (device->getPage (2), settings);       // OK: the page, and the play-state message
    EXPECT_EQ (device->getPage (2), trellon);        // Cancel: the Trellon page instead
    EXPECT_EQ (asked, 2);
    EXPECT_EQ (owner.descriptions(), juce::StringArray ({ "Trellon Play state", "Trellon Mode" }));

    device->setStatus (DeviceStatus::DEVICE_BUSY);   // only a ready device is guarded
    EXPECT_EQ (device->getPage (2), settings);
    EXPECT_EQ (asked, 2);
}

TEST_F (QuentaPages, ClickingDeviceSettingsOfAReadyQuentaAsksToStopTheTrellon)
{
    ASSERT_TRUE (connectAndSync());
    auto& panel = manager->getSidePanel();
    ASSERT_EQ (panel.getNumPageButtons(), 3);
    ASSERT_EQ (panel.getPageButton (2)->getButtonText(), "Device Settings");
    ASSERT_NE (dynamic_cast<QuentaTrellon*> (manager->getCurrentPage()), nullptr);
    auto now = standStillWithinEachClick (imp());

    // A click with the answer the user gives to a box, should one come.
    const auto click = [&] (int button, bool ok)
    {
        *now += 20;   // the user's clicks are further apart than the guard's 10 ms
        owner.clear();
        dialogs.clear();
        dialogs.addOkCancelAnswer (ok);
        panel.getPageButton (button)->triggerClick();
        pump();
        // A page that reads the device when it is shown keeps it busy until the read is done.
        EXPECT_TRUE (runUntil ([this] { return status() == DeviceStatus::DEVICE_READY; }));
    };
    const auto expectBox = [&]
    {
        const auto boxes = dialogs.getMessageBoxes();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].icon, DialogLayer::Icon::warning);
        EXPECT_EQ (boxes[0].title, "");
        EXPECT_EQ (boxes[0].text, "Please stop trellon in order to modify the device settings");
        EXPECT_EQ (boxes[0].button, "OK");
        EXPECT_EQ (boxes[0].cancelButton, "Cancel");
    };

    // Another page opens without a question.
    click (1, false);
    EXPECT_NE (dynamic_cast<QuentaController*> (manager->getCurrentPage()), nullptr);
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());

    // Cancel: the Trellon page is shown instead of the settings.
    click (2, false);
    expectBox();
    EXPECT_NE (dynamic_cast<QuentaTrellon*> (manager->getCurrentPage()), nullptr);
    EXPECT_EQ (owner.descriptions(), juce::StringArray ({ "Trellon Mode", "Trellon Mode" }));

    // OK: the play-state message goes out before the settings page opens (which sends it too).
    click (2, true);
    expectBox();
    EXPECT_NE (dynamic_cast<QuentaDeviceSettings*> (manager->getCurrentPage()), nullptr);
    EXPECT_EQ (owner.descriptions(), juce::StringArray ({ "Trellon Play state", "Trellon Play state" }));
    EXPECT_EQ (lastSent (emulated), "F00020327F6416F7");

    // Clicking the page that is shown asks nothing and sends nothing.
    click (2, true);
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());
    EXPECT_TRUE (owner.descriptions().isEmpty());
}

// A busy machine can put the shell's two requests of one click further apart than the guard's
// 10 ms; here leaving the Trellon page takes 20 ms. The click asks all the same.
TEST_F (QuentaPages, ClickingDeviceSettingsAsksHoweverLongThePageSwitchTakes)
{
    ASSERT_TRUE (connectAndSync());
    ASSERT_NE (dynamic_cast<QuentaTrellon*> (manager->getCurrentPage()), nullptr);
    struct SlowToLeave : juce::Component
    {
        void parentHierarchyChanged() override { juce::Thread::sleep (20); }
    } slowToLeave;
    manager->getCurrentPage()->addChildComponent (slowToLeave);

    juce::Thread::sleep (20);   // the page's last request, when the device connected, lies further back
    dialogs.clear();
    dialogs.addOkCancelAnswer (true);
    manager->getSidePanel().getPageButton (2)->triggerClick();
    pump();

    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].text, "Please stop trellon in order to modify the device settings");
    EXPECT_NE (dynamic_cast<QuentaDeviceSettings*> (manager->getCurrentPage()), nullptr);
}

// While the guard's box stands open for its user's answer, the loop that waits for it wakes the
// program only for what happens, not hundreds of times a second; Cancel then shows the Trellon page.
TEST_F (QuentaPages, TheGuardsBoxWaitsForItsAnswerWithoutWakingTheProgram)
{
    ASSERT_TRUE (connectAndSync());
    auto now = standStillWithinEachClick (imp());
    *now += 20;   // the user's click comes later than the guard's 10 ms
    dialogs.clear();
    dialogs.addOkCancelAnswer (false);
    dialogs.holdAnswers (true);
    long first = -1, last = -1;
    dialogs.setWhileShown ([&]
    {
        dialogs.setWhileShown (nullptr);
        first = LumenTest::wakesOfThisThread();
        juce::Timer::callAfterDelay (1000, [&]
        {
            last = LumenTest::wakesOfThisThread();
            dialogs.releaseHeldAnswer();
        });
    });

    manager->getSidePanel().getPageButton (2)->triggerClick();
    pump();

    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].text, "Please stop trellon in order to modify the device settings");
    ASSERT_GE (last, first);
    EXPECT_LT (last - first, 100) << "wake-ups of the program in the second the box stood open";
    EXPECT_NE (dynamic_cast<QuentaTrellon*> (manager->getCurrentPage()), nullptr);
}

// The guard's box runs the message loop. When the device answers meanwhile with another firmware
// version, the implementation that asked is replaced and deleted with its pages: once the box is
// answered, nothing more is done for it (the address sanitizer sees any use of it), no message
// goes out and no page of it is shown; the new implementation's pages are there to show.
TEST_F (QuentaPages, AnAnswerReplacingTheImplementationWhileTheGuardAsksStopsTheOldOne)
{
    ASSERT_TRUE (connectAndSync());
    // The first implementation is seen to go by its page, deleted with it: its address, once
    // freed, may be taken by a later implementation.
    const juce::Component::SafePointer<juce::Component> firstPage (device->getPage (2));
    auto& panel = manager->getSidePanel();
    ASSERT_EQ (panel.getNumPageButtons(), 3);
    ASSERT_NE (firstPage, nullptr);

    for (const bool ok : { true, false })
    {
        SCOPED_TRACE (ok ? "OK" : "Cancel");
        auto* asking = device->getImplementation();
        auto now = standStillWithinEachClick (*asking);
        *now += 20;   // the user's click comes later than the guard's 10 ms
        bool replaced = false;
        dialogs.clear();
        dialogs.addOkCancelAnswer (ok);
        dialogs.setWhileShown ([&]
        {
            dialogs.setWhileShown (nullptr);
            emulated.setVersions (1, ok ? 0x010100 : 0x010200);
            device->setStatus (DeviceStatus::WAITING_FIRMWARE_VERSION);
            device->requestProductInfo();
            pump();
            replaced = device->getImplementation() != asking;
            device->setStatus (DeviceStatus::DEVICE_READY);
            owner.clear();
        });

        ASSERT_EQ (status(), DeviceStatus::DEVICE_READY);   // only a ready device is guarded
        panel.getPageButton (2)->triggerClick();
        pump();

        ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
        EXPECT_EQ (dialogs.getMessageBoxes()[0].text, "Please stop trellon in order to modify the device settings");
        EXPECT_TRUE (replaced);
        EXPECT_TRUE (owner.descriptions().isEmpty());
        EXPECT_EQ (manager->getCurrentPage(), nullptr);
        EXPECT_NE (device->getPage (1), nullptr);
    }
    EXPECT_EQ (firstPage, nullptr) << "the first implementation is still there";
}
