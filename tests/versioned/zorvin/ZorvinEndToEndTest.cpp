#include "../support/FamilyOnTheDeviceManager.h"
#include "devices/versioned/core/ZorvinDevice.h"
#include "devices/versioned/core/ZorvinDeviceImpV010000.h"
#include "devices/versioned/zorvin/ZorvinDeviceSettingsV010000.h"
#include "devices/versioned/zorvin/ZorvinDeviceFavsV010000.h"
#include "emulation/versioned/EmulatedZorvin.h"

using namespace Lumenstation;

namespace
{
    /** The real device manager over an emulated hub with an emulated Zorvin, the Zorvin entry of
        its registry taken by the Zorvin device; a sync of both pages takes up to 200 ticks. */
    struct ZorvinOnTheDeviceManager : LumenTest::FamilyOnTheDeviceManager<ZorvinDevice, ZorvinDeviceImpV010000, EmulatedZorvin>
    {
        ZorvinOnTheDeviceManager() : FamilyOnTheDeviceManager ("Zorvin", 200) {}

        ZorvinDeviceSettingsV010000& settings() { return *dynamic_cast<ZorvinDeviceSettingsV010000*> (device->getPage (0)); }
        ZorvinDeviceFavsV010000& favourites()   { return *dynamic_cast<ZorvinDeviceFavsV010000*> (device->getPage (1)); }
    };

    /** The 57 settings and the selected favourite's 64 pad values of the emulated device. */
    std::map<int, int> deviceSettings (EmulatedZorvin& emulated)
    {
        std::map<int, int> values;
        for (auto id : ZorvinDeviceImpV010000::familyInfo().settingsIds)
            values[id] = emulated.getSetting (id);
        return values;
    }

    std::map<int, int> deviceFavourite (EmulatedZorvin& emulated)
    {
        std::map<int, int> values;
        for (int c = 0; c < EmulatedZorvin::numPadSettings; ++c)
            values[c] = emulated.getFavouriteSetting (emulated.getSelectedFavourite(), (uint8_t) c);
        return values;
    }

    template <typename Page>
    std::map<int, int> pageValues (Page& page, const std::vector<juce::uint8>& ids)
    {
        std::map<int, int> values;
        for (auto id : ids)
            if (id != 0x5f)
                values[id] = page.getParameterValue (id);
        return values;
    }
}

TEST (ZorvinEndToEnd, ConnectingReadsBothPagesAndAFavouriteChoiceReadsTheNewFavourite)
{
    ZorvinOnTheDeviceManager setup;
    ASSERT_NE (dynamic_cast<ZorvinDevice*> (setup.device), nullptr);
    setup.emulated.setSetting (0x16, 287);   // a tempo that travels packed
    const auto factory = deviceSettings (setup.emulated);
    const auto favourite1 = deviceFavourite (setup.emulated);

    ASSERT_TRUE (setup.connectAndSync());
    const auto& info = ZorvinDeviceImpV010000::familyInfo();

    // Both pages show the device; connecting (with its defaults restore) wrote nothing to it.
    EXPECT_EQ (pageValues (setup.settings(), info.settingsIds), factory);
    EXPECT_EQ (pageValues (setup.favourites(), info.favouriteIds), favourite1);
    EXPECT_EQ (setup.favourites().getPanel().findControl (0x5f)->combo->getText(), "1");
    EXPECT_EQ (setup.settings().getPanel().findControl (0x16)->slider->getValue(), 287.0);
    EXPECT_EQ (deviceSettings (setup.emulated), factory);

    // Choosing favourite 5 selects it on the device and reads it back into the page.
    setup.favourites().getPanel().findControl (0x5f)->combo->setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_BUSY);
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.emulated.getSelectedFavourite() == 4; }));
    ASSERT_TRUE (setup.connectAndSync());
    EXPECT_EQ (pageValues (setup.favourites(), info.favouriteIds), deviceFavourite (setup.emulated));
    EXPECT_NE (deviceFavourite (setup.emulated), favourite1);
    EXPECT_EQ (setup.favourites().getPanel().findControl (0x5f)->combo->getText(), "5");

    // A user's change reaches the device at once.
    setup.favourites().getPanel().findControl (0x28)->slider->setValue (5, juce::sendNotificationSync);
    setup.settings().getPanel().findControl (0x19)->combo->setSelectedItemIndex (17, juce::sendNotificationSync);
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.emulated.getFavouriteSetting (4, 0x28) == 5
                                               && setup.emulated.getSetting (0x19) == 17; }));
}

TEST (ZorvinEndToEnd, WritingAndTheProjectFileCarryTheFavouritesPageAndTheWideTempo)
{
    ZorvinOnTheDeviceManager setup;
    ASSERT_TRUE (setup.connectAndSync());
    const auto& info = ZorvinDeviceImpV010000::familyInfo();

    // The project file: the settings page as a binary value tree, without the favourites.
    juce::ValueTree project ("root");
    setup.device->saveState (project, false);
    juce::MemoryOutputStream file;
    project.writeToStream (file);
    EXPECT_EQ (project.getNumProperties(), 57);
    EXPECT_EQ ((double) project["Zorvin-0016"], 200.0);

    // The pages change without telling the device; then everything is written.
    auto& settings = setup.settings();
    auto& favourites = setup.favourites();
    settings.updateParameter (0x16, 300, juce::dontSendNotification);
    settings.updateParameter (0x24, 6, juce::dontSendNotification);
    settings.updateParameter (0x53, 99, juce::dontSendNotification);
    for (int c = 0; c < 0x40; ++c)
        favourites.updateParameter (c, c < 0x30 ? 127 - c : 1 + c % 2, juce::dontSendNotification);

    setup.device->startSendToDevice();
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->isSentToDevice() && setup.device->getStatus() == DeviceStatus::DEVICE_READY; }));

    EXPECT_EQ (deviceSettings (setup.emulated), pageValues (settings, info.settingsIds));
    EXPECT_EQ (setup.emulated.getSetting (0x16), 300);
    // Every favourite written comes from the favourites page, not from the settings page's
    // values under the same command bytes.
    EXPECT_EQ (deviceFavourite (setup.emulated), pageValues (favourites, info.favouriteIds));
    EXPECT_EQ (setup.emulated.getFavouriteSetting (setup.emulated.getSelectedFavourite(), 0x10), 127 - 0x10);

    // Loading the project puts its values back on the page and, through it, on the device.
    const auto loaded = juce::ValueTree::readFromData (file.getData(), file.getDataSize());
    ASSERT_TRUE (setup.device->loadState (loaded));
    juce::ValueTree shown ("root");
    setup.device->saveState (shown, false);
    EXPECT_TRUE (shown.isEquivalentTo (project));
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.emulated.getSetting (0x16) == 200 && setup.emulated.getSetting (0x53) != 99; }));
    EXPECT_EQ (deviceSettings (setup.emulated), pageValues (settings, info.settingsIds));

    // A tree of another family is refused and changes nothing.
    juce::ValueTree foreign ("root");
    foreign.setProperty ("tarvik-0010", 5, nullptr);
    EXPECT_FALSE (setup.device->loadState (foreign));
}
