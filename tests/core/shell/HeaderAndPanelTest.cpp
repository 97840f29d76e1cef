/*
 * Checks the header's row of device buttons and the side panel by exact pixel positions, and that
 * clicks on them reach the device manager. Most devices are scripted; one fixture puts a real
 * bootloader device among them and an emulated Fennick on the hub, to follow its header entry into
 * the bootloader and back. When a test changes the row by hand, it calls layoutDeviceList before
 * it reads positions, because adding or removing a button alone is not relied on to place the
 * others.
 */
#include "ShellTestSupport.h"
#include "devices/core/LumenstationPanel.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "emulation/fennick/EmulatedFennick.h"

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
struct ShellFixture : DeviceManagerFixture
{
    DeviceRegistry::Entry entry (int index) { return DeviceRegistry::getEntries()[(size_t) index]; }

    // Builds a connection record for the panel without going through a connection. The version
    // packs one byte per part, or is -1 while the device has not reported it.
    ConnectedDevice::Ptr record (Device& device, int firmwareVersion)
    {
        ConnectedDevice::Ptr r (new ConnectedDevice (&device, {}, {}));
        r->firmwareVersion = firmwareVersion;
        return r;
    }

    // triggerClick posts the click, so the loop runs for 20 ms to deliver it. The manager's timer
    // is then stopped, so its callback does not run behind the test's back when the loop runs
    // again.
    void click (juce::Button& button)
    {
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        manager->stopTimer();
    }
};
}

TEST_F (ShellFixture, headerPacksDeviceButtonsAgainstTheRightEdgeInConnectionOrder)
{
    auto& header = manager->getHeader();
    header.setBounds (0, 0, 900, 100);
    EXPECT_EQ (header.deviceList.getBounds(), juce::Rectangle<int> (210, 0, 690, 100));

    PictureDevice pictured (entry (3), *manager, 400, 200);
    for (auto* d : { static_cast<Device*> (scripted[0]), static_cast<Device*> (scripted[1]), static_cast<Device*> (&pictured) })
        header.addDevice (d);
    header.layoutDeviceList();

    ASSERT_EQ (header.getNumDeviceButtons(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* b = header.getDeviceButton (i);
        // Each button takes 220 pixels, 200 plus 10 on both sides. Three need 660 of the list's
        // 690, which leaves 30 free on the left: the first starts at 210 + 30 + 10 = 250, and the
        // last ends at 890, 10 short of the header's edge.
        EXPECT_EQ (header.getLocalArea (b, b->getLocalBounds()), juce::Rectangle<int> (250 + 220 * i, 10, 200, 80)) << i;
        EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId).getARGB(), 0xFF9ACD32u);
    }

    // Picture mode 0 gives a text button with the model name; a pictured device an
    // image button that carries the name without showing it.
    EXPECT_NE (dynamic_cast<juce::TextButton*> (header.getDeviceButton (0)), nullptr);
    EXPECT_EQ (header.getDeviceButton (0)->getButtonText(), "Kelpin");
    auto* imageButton = dynamic_cast<juce::ImageButton*> (header.getDeviceButton (2));
    ASSERT_NE (imageButton, nullptr);
    EXPECT_EQ (imageButton->getButtonText(), "Tarvik");
    EXPECT_EQ (imageButton->getNormalImage().getWidth(), 400);

    // A device with pictures whose picture is missing still gets a visible text button.
    PictureDevice withoutPicture (entry (4), *manager, 1, 1);
    withoutPicture.png.reset();
    header.addDevice (&withoutPicture);
    EXPECT_NE (dynamic_cast<juce::TextButton*> (header.getDeviceButton (3)), nullptr);
    header.removeDevice ("Zorvin");

    // The same name twice: the first button goes; an unknown name changes nothing.
    header.addDevice (scripted[0]);
    // The row is now Kelpin, Dovrin, Tarvik, Kelpin.
    header.removeDevice ("no such device");
    EXPECT_EQ (header.getNumDeviceButtons(), 4);
    header.removeDevice ("Kelpin");
    header.layoutDeviceList();
    ASSERT_EQ (header.getNumDeviceButtons(), 3);
    EXPECT_EQ (header.getDeviceButton (0)->getButtonText(), "Dovrin");
    EXPECT_EQ (header.getDeviceButton (2)->getButtonText(), "Kelpin");
    // The layout keeps its own list of items; one left behind for the removed button would still
    // claim space in the row.
    EXPECT_EQ (header.deviceList.deviceLayout.items.size(), 3);
    EXPECT_EQ (header.getDeviceButton (2)->getRight(), 690 - 10);

    // The two pictured devices are locals while the header lives on in the fixture's manager, so
    // the row is emptied before they are destroyed.
    while (header.getNumDeviceButtons() > 0)
        header.removeDevice (header.getDeviceButton (0)->getButtonText());
}

TEST_F (ShellFixture, deviceListScrollsOnlyWhenItsButtonsDoNotFitAndKeepsEveryDeviceReachable)
{
    auto& header = manager->getHeader();
    auto& list = header.deviceList;
    auto& viewport = list.getViewport();
    header.setBounds (0, 0, 900, 100);   // the list is 690 wide: three buttons fit, five don't

    // Converts to header coordinates, so the result includes the current scroll offset.
    const auto areaInHeader = [&] (int i)
    {
        auto* b = header.getDeviceButton (i);
        return header.getLocalArea (b, b->getLocalBounds());
    };

    for (int i = 0; i < 5; ++i)
        header.addDevice (scripted[(size_t) i]);
    header.layoutDeviceList();

    ASSERT_TRUE (list.isScrolling());
    EXPECT_TRUE (viewport.getHorizontalScrollBar().isVisible());
    EXPECT_FALSE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_EQ (viewport.getViewedComponent()->getWidth(), 5 * 220);

    // Scrolled to any button, it shows whole (200 x 80) inside the list, above the scroll bar.
    const juce::Rectangle<int> visible (210, 0, 690, 100 - DeviceListComponent::scrollBarThickness);
    for (int i = 0; i < 5; ++i)
    {
        auto* b = header.getDeviceButton (i);
        // Scrolls just far enough to bring the button's right margin to the edge of the view.
        // Button 0 ends at 210, and 210 + 10 - 690 is negative, so the view stays at 0; button 4
        // ends at 1090 and gives 410, the end of the 1100 wide row.
        viewport.setViewPosition (juce::jmax (0, b->getRight() + 10 - viewport.getMaximumVisibleWidth()), 0);
        EXPECT_EQ (areaInHeader (i).getWidth(), 200) << i;
        EXPECT_EQ (areaInHeader (i).getHeight(), 80) << i;
        EXPECT_TRUE (visible.contains (areaInHeader (i))) << i << " " << areaInHeader (i).toString();
    }

    // Back to three: the row is packed against the right edge as before, no scroll bar.
    header.removeDevice ("Tarvik");
    header.removeDevice ("Zorvin");
    header.layoutDeviceList();
    EXPECT_FALSE (list.isScrolling());
    EXPECT_FALSE (viewport.getHorizontalScrollBar().isVisible());
    // The loop above left the view scrolled to 410; without a return to the origin the shorter row
    // would appear shifted.
    EXPECT_EQ (viewport.getViewPosition(), juce::Point<int>());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (areaInHeader (i), juce::Rectangle<int> (250 + 220 * i, 10, 200, 80)) << i;

    while (header.getNumDeviceButtons() > 0)
        header.removeDevice (header.getDeviceButton (0)->getButtonText());
}

namespace
{
/** The real Fennick bootloader-mode device at its registry place, an emulated Fennick on the hub. */
struct FennickUpdateFixture : DeviceManagerFixture
{
    static constexpr int bootloaderEntry = 18;

    FennickUpdateFixture() : DeviceManagerFixture ([this] (AppEnvironment& sender)
    {
        std::vector<std::unique_ptr<Device>> devices;
        for (int i = 0; i < DeviceRegistry::numEntries; ++i)
        {
            if (i == bootloaderEntry)
            {
                // This device is not added to scripted, so behind this place scripted lags the
                // registry by one: registry entry 19 is scripted[18].
                devices.push_back (std::make_unique<FennickBootloaderDevice> (std::make_unique<FennickBootloaderDeviceImpl> (&sender)));
                continue;
            }
            auto d = std::make_unique<ScriptedDevice> (DeviceRegistry::getEntries()[(size_t) i], sender);
            scripted.push_back (d.get());
            devices.push_back (std::move (d));
        }
        return devices;
    })
    {
        // With no delay, the emulated device need not sit out a reconnect time while tickUntil
        // counts its rounds.
        fennick.setReconnectDelayMs (0);
    }

    // Checks before each round and once more at the end, so a condition that already holds costs
    // no tick and one that comes true in the 40th round still counts. The limit makes a missed
    // connection fail instead of hang.
    bool tickUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 40 && ! condition(); ++i)
        {
            settle();
            tick();
        }
        return condition();
    }

    // False while no device is connected as well as for a device in its normal mode.
    bool bootloaderConnected()
    {
        auto record = manager->getCurrentDevice();
        return record != nullptr && dynamic_cast<BootloaderDevice*> (record->device) != nullptr;
    }

    /** The rows of an entry that its painting covers: its height as the user sees it. */
    static int paintedHeight (juce::Component& entry)
    {
        // A row counts once, as soon as one pixel in it isn't fully transparent, hence the break.
        // An entry that paints only a thin strip gives a small number even if its bounds are 200 x
        // 80.
        const auto image = entry.createComponentSnapshot (entry.getLocalBounds());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        int rows = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixels.getPixelColour (x, y).getAlpha() > 0)
                {
                    ++rows;
                    break;
                }
        return rows;
    }

    /** The one entry of the header: 200 x 80, its painting over at least half its height. */
    void expectReadableEntry (const char* when)
    {
        auto& header = manager->getHeader();
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
        // stage; the text in when tells which stage failed.
        ASSERT_EQ (header.getNumDeviceButtons(), 1) << when;
        auto* entry = header.getDeviceButton (0);
        EXPECT_EQ (entry->getButtonText(), "Fennick") << when;
        const auto area = header.getLocalArea (entry, entry->getLocalBounds());
        EXPECT_EQ (area.withZeroOrigin(), juce::Rectangle<int> (200, 80)) << when;
        EXPECT_EQ (area.getY(), 10) << when;
        EXPECT_GE (paintedHeight (*entry), 40) << when;
    }

    EmulatedFennick& fennick { hub.add<EmulatedFennick>() };
};
}

TEST_F (FennickUpdateFixture, theHeaderEntryStaysReadableWhileTheFennickIsInItsBootloaderAndAfter)
{
    ASSERT_TRUE (tickUntil ([this] { return manager->getCurrentDevice() != nullptr; }));
    expectReadableEntry ("application");

    fennick.enterBootloader();
    ASSERT_TRUE (tickUntil ([this] { return bootloaderConnected(); }));
    expectReadableEntry ("bootloader");

    fennick.leaveBootloader();
    // bootloaderConnected is also false in the gap while nothing is connected, so the record is
    // tested first; without that the wait could end before the application is back.
    ASSERT_TRUE (tickUntil ([this] { return manager->getCurrentDevice() != nullptr && ! bootloaderConnected(); }));
    expectReadableEntry ("application again");
}

TEST_F (ShellFixture, clickingADeviceButtonMakesThatDeviceCurrent)
{
    addPreset ("HalvoProductInfo");
    addPreset ("Brisel");
    tick();
    ASSERT_EQ (manager->getHeader().getNumDeviceButtons(), 2);

    // Clicking both in turn means at least one click has to switch the current device, whichever
    // was current after the tick.
    for (const char* name : { "Brisel", "HALVO" })
    {
        auto& header = manager->getHeader();
        for (int i = 0; i < header.getNumDeviceButtons(); ++i)
            if (header.getDeviceButton (i)->getButtonText() == name)
                click (*header.getDeviceButton (i));

        ASSERT_NE (manager->getCurrentDevice(), nullptr);
        EXPECT_EQ (manager->getCurrentDevice()->device->getModelName(), name);
    }
}

TEST_F (ShellFixture, sidePanelShowsFirmwareVersionPictureAndPageButtons)
{
    auto& panel = manager->getSidePanel();
    panel.setBounds (0, 100, 260, 600);

    // Each byte is printed in decimal: 0x0A0B0C reads as 10.11.12.
    struct Case { int version; const char* text; };
    for (auto c : { Case { 0x010800, "Firmware: v1.8.0" }, Case { 0x0A0B0C, "Firmware: v10.11.12" } })
    {
        panel.setDevice (record (*scripted[5], c.version));
        EXPECT_EQ (panel.getFirmwareText(), c.text);
        EXPECT_TRUE (panel.isVisible());
    }
    EXPECT_EQ (panel.getModelName(), "HALVO");
    EXPECT_EQ (panel.getProductName(), "Product HALVO");

    // Not reported yet: no version, no page buttons, names of the device shown before.
    panel.setDevice (record (*scripted[0], -1));
    EXPECT_EQ (panel.getFirmwareText(), "Firmware: v");
    EXPECT_EQ (panel.getFirmwareVersionText(), "");
    EXPECT_EQ (panel.getNumPageButtons(), 0);
    EXPECT_EQ (panel.getModelName(), "HALVO");

    // Picture row: 74 without a picture, 220 / (w / h) with one.
    panel.setDevice (record (*scripted[5], 0x010400));
    EXPECT_EQ (panel.getPictureButton().getBounds(), juce::Rectangle<int> (20, 52, 220, 74));
    PictureDevice pictured (entry (5), *manager, 1000, 500);
    // 1000 x 500 gives a ratio of 2, so a width of 220 means a height of 110.
    panel.setDevice (record (pictured, 0x010400));
    EXPECT_EQ (panel.getPictureButton().getBounds(), juce::Rectangle<int> (20, 52, 220, 110));

    // Firmware row under the picture; two page buttons 60 below it, stacked.
    const int firmwareRow = 52 + 110 + 10;
    EXPECT_EQ (panel.getFirmwareLabel().getBounds(), juce::Rectangle<int> (20, firmwareRow, 220, 22));
    ASSERT_EQ (panel.getNumPageButtons(), 2);
    // The firmware row is at 52 + 110 + 10 = 172, which puts the page buttons at 232 and 272.
    EXPECT_EQ (panel.getPageButton (0)->getBounds(), juce::Rectangle<int> (20, firmwareRow + 60, 220, 40));
    EXPECT_EQ (panel.getPageButton (1)->getBounds(), juce::Rectangle<int> (20, firmwareRow + 100, 220, 40));
    EXPECT_EQ (panel.getPageButton (1)->getButtonText(), "Page 1");

    // The lights in the top right corner.
    EXPECT_EQ (panel.inLight.getBounds(), juce::Rectangle<int> (196, 20, 22, 22));
    // Ends at 240, the same 20 pixels from the edge of the 260 wide panel as the rows below; the
    // other light touches its left side.
    EXPECT_EQ (panel.outLight.getBounds(), juce::Rectangle<int> (218, 20, 22, 22));

    // With Upgrade shown the label moves 5 down and keeps the full width under the button.
    panel.setUpgradeVisible (true);
    // The panel's bounds stay the same, so JUCE sends no resize and the layout is run by hand.
    panel.resized();
    EXPECT_EQ (panel.upgradeButton.getBounds(), juce::Rectangle<int> (160, firmwareRow, 80, 32));
    // The 22 high label moves down by 5 to sit centred against the 32 high button.
    EXPECT_EQ (panel.getFirmwareLabel().getBounds(), juce::Rectangle<int> (20, firmwareRow + 5, 220, 22));

    panel.setPageButtonsEnabled (false);
    EXPECT_FALSE (panel.getPageButton (0)->isEnabled());
    EXPECT_FALSE (panel.getPageButton (1)->isEnabled());
}

TEST_F (ShellFixture, sidePanelButtonsReachTheDeviceManager)
{
    auto& device = selectHalvo (DeviceStatus::DEVICE_READY);
    auto& panel = manager->getSidePanel();
    // Has to come before setDevice: the panel shows no page buttons for an unreported version, and
    // the Upgrade request below carries this one as 1.4.0.
    manager->getCurrentDevice()->firmwareVersion = 0x010400;
    panel.setDevice (manager->getCurrentDevice());
    ASSERT_EQ (panel.getNumPageButtons(), 2);

    click (*panel.getPageButton (1));
    EXPECT_EQ (manager->getCurrentPage(), &device.pages[1]);

    juce::StringArray requests;
    manager->onUpdateFirmwareFromService = [&] (const juce::String& model, const juce::String& product, const juce::String& version)
    {
        requests.add (model + "|" + product + "|" + version);
    };
    panel.setUpgradeVisible (true);
    click (panel.upgradeButton);
    EXPECT_EQ (requests, juce::StringArray ("HALVO|Product HALVO|1.4.0"));
}

TEST_F (ShellFixture, activityLightsAreArrowsThatLightInTheirColours)
{
    auto& panel = manager->getSidePanel();
    EXPECT_EQ (panel.inLight.getDirection(), 0);
    EXPECT_EQ (panel.outLight.getDirection(), 1);

    // The first argument picks the light, true for in and false for out; the second switches it on
    // or off.
    panel.setActivityLight (true, true);
    EXPECT_TRUE (panel.inLight.isLit());
    EXPECT_FALSE (panel.outLight.isLit());
    EXPECT_EQ (panel.inLight.getArrowColour(), juce::Colour (0xFFADFF2F));

    panel.setActivityLight (false, true);
    EXPECT_EQ (panel.outLight.getArrowColour(), juce::Colour (0xFFFFA500));
    panel.setActivityLight (true, false);
    EXPECT_FALSE (panel.inLight.isLit());
}
