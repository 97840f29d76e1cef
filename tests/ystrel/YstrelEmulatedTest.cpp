#include "YstrelTestSupport.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/LumenstationComponent.h"
#include "devices/ystrel/YstrelDevice.h"
#include "devices/ystrel/YstrelDeviceImpl.h"
#include "devices/ystrel/YstrelDeviceSettings.h"
#include "emulation/EmulatedDevices.h"
#include "emulation/ystrel/EmulatedYstrel.h"
#include "platform/MidiDeviceRestarter.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;
using namespace YstrelTest;

namespace
{
    /** The real device manager over an emulated hub with one emulated keyboard, its registry
        entry holding the keyboard's device, on the test's clock. */
    struct KeyboardOnTheDeviceManager : ::testing::Test, DeviceTest::OneDeviceOnTheManager<EmulatedYstrel>
    {
        KeyboardOnTheDeviceManager()
            : OneDeviceOnTheManager ("pid_129A", [] (AppEnvironment& sender, TaskRunner& runner) -> std::unique_ptr<Device>
              {
                  auto imp = std::make_unique<YstrelDeviceImpl> (&sender);
                  imp->setTaskRunner (runner);
                  return std::make_unique<YstrelDevice> (std::move (imp));
              })
        {
        }

        YstrelDeviceImpl& imp() { return *static_cast<YstrelDeviceImpl*> (device->getImplementation()); }

        bool synced()
        {
            return device->isSyncedFromDevice() && device->getStatus() == DeviceStatus::DEVICE_READY;
        }

        /** Every mapped parameter of the state against the emulated keyboard's memory. */
        void expectStateEqualsKeyboard()
        {
            for (const auto& mapping : Ystrel::commandMap())
                for (size_t p = 0; p < mapping.parameters.size(); ++p)
                {
                    const int index = mapping.prefix.empty() ? -1 : mapping.prefix[0];
                    EXPECT_EQ (imp().getState().getValue (mapping.parameters[p]), keyboard.getValue (mapping.command, index, p))
                        << Ystrel::parameterTable()[mapping.parameters[p]].key;
                }
        }

        EmulatedYstrel& keyboard { emulated };
        YstrelDevice* device { dynamic_cast<YstrelDevice*> (registryDevice) };
    };
}

TEST_F (KeyboardOnTheDeviceManager, IsRecognisedAskedForItsVersionsAndRead)
{
    ASSERT_NE (device, nullptr);
    keyboard.setVersions (1, 0x010203);
    keyboard.setValue (0x40, 9, 1, 99);    // Pad2BankBCC
    keyboard.setValue (0x41, 1, 0, 2);     // JoystickYMode

    ASSERT_TRUE (tickUntil ([this] { return synced(); }));

    ASSERT_NE (manager->getCurrentDevice(), nullptr);
    EXPECT_EQ (manager->getCurrentDevice()->device, device);
    EXPECT_EQ (manager->getCurrentDevice()->firmwareVersion, 0x010203);
    EXPECT_EQ (manager->getCurrentDevice()->productVersion, 1);
    EXPECT_EQ (imp().getFirmwareVersion(), 0x010203);
    expectStateEqualsKeyboard();
    EXPECT_EQ (imp().getState().getValue (Ystrel::arpTempo), 120);   // a wide value, as the keyboard keeps it
}

TEST_F (KeyboardOnTheDeviceManager, AWritePassPutsTheStateOnTheKeyboard)
{
    ASSERT_TRUE (tickUntil ([this] { return synced(); }));

    auto& state = imp().getState();
    for (int i = 0; i < Ystrel::numProjectParameters; ++i)
        state.setValue (i, Ystrel::parameterTable()[i].maximum - i % 2);

    device->startSendToDevice();
    ASSERT_TRUE (tickUntil ([this] { return device->isSentToDevice() && device->getStatus() == DeviceStatus::DEVICE_READY; }));
    EXPECT_EQ (keyboard.getValue (0x16), 300);
    EXPECT_EQ (keyboard.getValue (0x4b), 254);
    expectStateEqualsKeyboard();
}

// The keyboard's own values are kept as it reports them, in range or not: DIN to DOUT 5 has no
// item in its OFF/ON box, which then shows nothing, and the Set of command 4A that a change of
// DIN to USB sends carries 5 back; a tempo of 10 (below the slider's 20) goes back as 10 with a
// whole write.
TEST_F (KeyboardOnTheDeviceManager, KeyboardValuesAreKeptAsSentAndGoBackUnchanged)
{
    keyboard.setValue (0x4a, -1, 1, 5);    // Din2Dout
    keyboard.setValue (0x16, -1, 0, 10);   // ArpTempo, a wide value
    ASSERT_TRUE (tickUntil ([this] { return synced(); }));

    auto& state = imp().getState();
    EXPECT_EQ (state.getValue (3), 5);
    EXPECT_EQ (state.getValue (Ystrel::arpTempo), 10);

    auto* page = dynamic_cast<YstrelDeviceSettings*> (device->getPage (0));
    ASSERT_NE (page, nullptr);
    auto combo = [page] (int parameter) -> juce::ComboBox*
    {
        for (int tab = 0; page->getSection (tab) != nullptr; ++tab)
            for (auto* child : page->getSection (tab)->getChildren())
                if (child->getComponentID() == juce::String (parameter))
                    return dynamic_cast<juce::ComboBox*> (child);
        return nullptr;
    };
    ASSERT_NE (combo (3), nullptr);
    EXPECT_EQ (combo (3)->getSelectedId(), 0);
    EXPECT_EQ (combo (3)->getText(), "");

    combo (2)->setSelectedItemIndex (1, juce::sendNotificationSync);   // Din2Usb ON
    ASSERT_TRUE (LumenTest::hubDone (hub));
    EXPECT_EQ (keyboard.getValue (0x4a, -1, 0), 1);
    EXPECT_EQ (keyboard.getValue (0x4a, -1, 1), 5);
    EXPECT_EQ (state.getValue (3), 5);

    device->startSendToDevice();
    ASSERT_TRUE (tickUntil ([this] { return device->isSentToDevice() && device->getStatus() == DeviceStatus::DEVICE_READY; }));
    ASSERT_TRUE (LumenTest::hubDone (hub));
    EXPECT_EQ (keyboard.getValue (0x16), 10);
    expectStateEqualsKeyboard();
}

TEST_F (KeyboardOnTheDeviceManager, AFavouriteReadMakesTheProgramReadTheKeyboardAgain)
{
    ASSERT_TRUE (tickUntil ([this] { return synced(); }));
    keyboard.setValue (0x1a, -1, 0, 7);    // the recalled favourite's octave

    keyboard.sendToProgram (juce::MidiMessage::createSysExMessage (
        std::vector<juce::uint8> { 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x42, 0x02 }.data(), 9));
    ASSERT_TRUE (tickUntil ([this] { return device->getStatus() == DeviceStatus::DEVICE_BUSY; }));
    ASSERT_TRUE (tickUntil ([this] { return synced(); }));
    EXPECT_EQ (imp().getState().getValue (12), 7);
}

TEST_F (KeyboardOnTheDeviceManager, AFirmwareUpdateAsksTheKeyboardIntoItsBootloaderUntilItLeaves)
{
    ASSERT_TRUE (tickUntil ([this] { return synced(); }));
    const auto bootloaderEntry = DeviceRegistry::getEntries()[12];
    ASSERT_EQ (juce::String (bootloaderEntry.usbIdPattern), "pid_1299");

    const auto firmware = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumen-ystrel-update.bin");
    firmware.replaceWithText ("firmware");
    device->startFirmwareUpdate (firmware);
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    EXPECT_TRUE (imp().isBootloaderRequestRunning());

    // The request restarts the keyboard as its bootloader: the application device is lost (which
    // stops the request) and the bootloader's registry entry is connected instead.
    ASSERT_TRUE (tickUntil ([this] { return keyboard.isInBootloader(); }));
    ASSERT_TRUE (tickUntil ([this] { return manager->getCurrentDevice() != nullptr
                                            && manager->getCurrentDevice()->device == manager->getRegistryDevice (12); }));
    EXPECT_FALSE (imp().isBootloaderRequestRunning());
    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_INIT);
    EXPECT_EQ (ystrelFirmwarePath, firmware.getFullPathName());
}
