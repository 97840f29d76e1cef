/*
 * Checks how the periodic scan turns ports into connected-device records and drops them again. A
 * port is matched to a registry entry by name and, for some entries, by USB identifier;
 * checkDevices does just this scan, while tick also selects a lone device, opens its ports and
 * steps its setup. Tests that need the state between scan and selection therefore call
 * checkDevices directly. After a port is added, removed or changed, settle must run first so that
 * the scan sees the new list.
 */
#include "DeviceManagerFixture.h"

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
using PortScan = DeviceManagerFixture;

// Keeps the order of the records, so a comparison also catches a second, unexpected connection.
juce::StringArray connectedModels (LumenstationComponent& manager)
{
    juce::StringArray names;
    for (auto* record : manager.getConnectedDevices())
        names.add (record->device->getModelName());
    return names;
}

// True for exactly one input and one output, both with an opened JUCE device behind them. A record
// can exist with its ports still closed, which is the case between the scan and the selection.
bool portsOpen (const ConnectedDevice& record)
{
    return record.inputs.size() == 1 && record.outputs.size() == 1
        && record.inputs[0]->inDevice != nullptr && record.outputs[0]->outDevice != nullptr;
}
}

TEST_F (PortScan, namesMatchCaseSensitivelyAndIdentifiersIgnoringCase)
{
    // A null model means that the port must not connect. "Dalvester Tarvik 2" connects as Tarvik
    // whatever its identifier, so a name may have extra text around the match, whereas HALVO also
    // needs the right pid in its identifier.
    struct Case { const char* portName; juce::String identifier; const char* connectedModel; };
    const Case cases[] {
        { "HALVO",                  "usb#vid_0483&pid_128f&mi_00", "HALVO" },
        { "HALVO",                  "USB#VID_0483&PID_128F&MI_00", "HALVO" },
        { "Halvo",                  "usb#vid_0483&pid_128f&mi_00", nullptr },
        { "HALVO",                  "usb#vid_0483&pid_1111&mi_00", nullptr },
        { "Dalvester Tarvik 2",     "anything at all",             "Tarvik" },
        { "dalvester tarvik",       "anything at all",             nullptr },
        { "Dalvester Quenta",       usbIdentifier ("12CF"),        "Dalvester Quenta" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.portName + juce::String (" / ") + c.identifier);
        auto& device = hub.add<TestPortDevice> (c.portName, c.identifier);
        settle();
        manager->checkDevices();
        EXPECT_EQ (connectedModels (*manager), c.connectedModel != nullptr ? juce::StringArray (c.connectedModel)
                                                                           : juce::StringArray());
        // Each port is removed and its record dropped before the next row, so a result cannot come
        // from an earlier port.
        device.unplug();
        settle();
        manager->checkDevices();
        EXPECT_TRUE (manager->getConnectedDevices().isEmpty());
    }
}

TEST_F (PortScan, twoUnitsOfOneModelMakeOneRecordOnTheFirstUnitsPorts)
{
    addPreset ("HalvoProductInfo", 1);
    addPreset ("HalvoProductInfo", 2);
    tick();
    // The second tick gives the second unit another chance to connect; it must still be passed
    // over, because a record of that model exists.
    tick();

    ASSERT_EQ (manager->getConnectedDevices().size(), 1);
    auto* record = manager->getConnectedDevices()[0].get();
    EXPECT_EQ (record->device, manager->getRegistryDevice (5));
    EXPECT_EQ (record->inputs[0]->deviceInfo.identifier, usbIdentifier ("128F", 1));
    EXPECT_EQ (record->outputs[0]->deviceInfo.identifier, usbIdentifier ("128F", 1));
    EXPECT_EQ (manager->getHeader().getNumDeviceButtons(), 1);
}

TEST_F (PortScan, switchToBootloaderWithinOneScanDropsOneEntryAndConnectsTheOther)
{
    auto& device = addPreset ("HalvoProductInfo");
    tick();
    ASSERT_EQ (manager->getCurrentDevice()->device, manager->getRegistryDevice (5));

    // The application port disappears and the bootloader port appears between two scans, so a
    // single checkDevices has to handle both.
    device.enterBootloader();
    settle();
    manager->checkDevices();

    ASSERT_EQ (manager->getConnectedDevices().size(), 1);
    EXPECT_EQ (manager->getConnectedDevices()[0]->device, manager->getRegistryDevice (6));
    EXPECT_EQ (manager->getRegistryDevice (5)->getStatus(), DeviceStatus::DEVICE_INIT);
    // Dropping a record clears the selection, and checkDevices alone does not choose a new one.
    EXPECT_EQ (manager->getCurrentIndex(), -1);
    EXPECT_EQ (manager->getHeader().getNumDeviceButtons(), 1);
    // The bootloader entry shows the same name as the application entry, so the button text cannot
    // tell them apart; the registry index does.
    EXPECT_EQ (manager->getHeader().getDeviceButton (0)->getButtonText(), "HALVO");

    // The next tick selects the bootloader entry and opens its ports.
    tick();
    ASSERT_NE (manager->getCurrentDevice(), nullptr);
    EXPECT_EQ (manager->getCurrentDevice()->device, manager->getRegistryDevice (6));
    EXPECT_TRUE (portsOpen (*manager->getCurrentDevice()));

    // Back to application mode: the application entry finds the record of the same
    // model and waits; the bootloader entry drops it; the next scan connects it.
    device.leaveBootloader();
    settle();
    manager->checkDevices();
    EXPECT_TRUE (manager->getConnectedDevices().isEmpty());
    manager->checkDevices();
    ASSERT_EQ (manager->getConnectedDevices().size(), 1);
    EXPECT_EQ (manager->getConnectedDevices()[0]->device, manager->getRegistryDevice (5));
}

TEST_F (PortScan, busyPortShowsTheOccupiedBoxAndStillSetsUp)
{
    auto& device = hub.addDevice (EmulatedDevices::createPreset ("HalvoProductInfo"));
    // Set before the first tick, so the very first attempt to open the ports fails.
    device.setBusy (true);
    settle();
    tick();

    const auto boxes = dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].icon, DialogLayer::Icon::warning);
    EXPECT_EQ (boxes[0].title, "HALVO");
    EXPECT_EQ (boxes[0].text, "Midi device maybe has been occupied by other applications. \n Quit other applications and restart lumenStation.");
    EXPECT_EQ (boxes[0].button, "Got it");
    // DEVICE_SETUP was set and stepped in the same tick.
    EXPECT_EQ (scripted[5]->getStatus(), DeviceStatus::WAITING_FIRMWARE_VERSION);
    EXPECT_EQ (scripted[5]->count ("requestProductInfo"), 1);
}

TEST_F (PortScan, vanishedDeviceIsDroppedAndComesBackAsANewRecord)
{
    auto& device = addPreset ("HalvoProductInfo");
    tick();
    ASSERT_EQ (manager->getConnectedDevices().size(), 1);
    // Holding the old record keeps its memory in use. A new record therefore cannot get the same
    // address, which the last comparison of this test depends on.
    ConnectedDevice::Ptr first = manager->getConnectedDevices()[0];

    device.unplug();
    settle();
    tick();
    EXPECT_TRUE (manager->getConnectedDevices().isEmpty());
    EXPECT_EQ (manager->getCurrentDevice(), nullptr);
    EXPECT_EQ (manager->getHeader().getNumDeviceButtons(), 0);
    EXPECT_FALSE (manager->getSidePanel().isVisible());
    EXPECT_EQ (scripted[5]->getStatus(), DeviceStatus::DEVICE_INIT);
    // The drop also stops the device's synchronisation, once.
    EXPECT_EQ (scripted[5]->count ("stopSync"), 1);
    EXPECT_EQ (first->getReferenceCount(), 1);   // only this test still holds the dropped record

    device.replug();
    settle();
    tick();
    ASSERT_EQ (manager->getConnectedDevices().size(), 1);
    EXPECT_NE (manager->getConnectedDevices()[0].get(), first.get());
}

TEST_F (PortScan, twoDevicesWaitForAClickOnTheDeviceList)
{
    addPreset ("HalvoProductInfo");
    addPreset ("Brisel");
    tick();
    // A lone device is selected by the tick itself; with two of them the choice is left to the
    // user and the index stays at -1.
    EXPECT_EQ (manager->getCurrentIndex(), -1);
    ASSERT_EQ (manager->getHeader().getNumDeviceButtons(), 2);

    manager->getHeader().getDeviceButton (1)->triggerClick();
    settle();
    ASSERT_NE (manager->getCurrentDevice(), nullptr);
    EXPECT_EQ (manager->getCurrentDevice()->device->getModelName(), "Brisel");
    EXPECT_EQ (manager->getCurrentIndex(), 1);
    EXPECT_TRUE (portsOpen (*manager->getCurrentDevice()));
    // The click sets DEVICE_SETUP, and no tick has followed to step it further.
    EXPECT_EQ (scripted[15]->getStatus(), DeviceStatus::DEVICE_SETUP);
}

TEST_F (PortScan, reselectedRecordOpensClosedPortsWhateverTheStatus)
{
    auto& device = addPreset ("HalvoProductInfo");
    tick();

    device.unplug();
    settle();
    tick();
    // A worker of the device moves its status on after the drop.
    scripted[5]->setStatus (DeviceStatus::DEVICE_BUSY);

    device.replug();
    settle();
    tick();
    ASSERT_NE (manager->getCurrentDevice(), nullptr);
    EXPECT_TRUE (portsOpen (*manager->getCurrentDevice()));
    // DEVICE_BUSY did not hold the device back: the tick selected it, opened its ports and took it
    // through setup to the version request.
    EXPECT_EQ (scripted[5]->getStatus(), DeviceStatus::WAITING_FIRMWARE_VERSION);
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());

    // Selecting it again with its ports open neither reopens them nor complains.
    auto* input = manager->getCurrentDevice()->inputs[0]->inDevice.get();
    scripted[5]->setStatus (DeviceStatus::DEVICE_READY);
    manager->selectDevice ("HALVO");
    EXPECT_EQ (manager->getCurrentDevice()->inputs[0]->inDevice.get(), input);
    // Selecting starts the setup again even for a ready device; just the opening of ports is
    // skipped.
    EXPECT_EQ (scripted[5]->getStatus(), DeviceStatus::DEVICE_SETUP);
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());
}

TEST_F (PortScan, losingAnotherDeviceAlsoClearsTheSelection)
{
    auto& brisel = addPreset ("Brisel");
    addPreset ("HalvoProductInfo");
    tick();
    manager->selectDevice ("HALVO");
    ASSERT_NE (manager->getCurrentDevice(), nullptr);

    brisel.unplug();
    settle();
    // Scans without a tick, because a tick would select the remaining device at once and hide that
    // the selection had been cleared.
    manager->checkDevices();
    EXPECT_EQ (manager->getCurrentDevice(), nullptr);
    EXPECT_EQ (manager->getCurrentIndex(), -1);

    // With one device left, the next tick selects it and sets it up again.
    scripted[5]->calls.clear();
    tick();
    ASSERT_NE (manager->getCurrentDevice(), nullptr);
    EXPECT_EQ (manager->getCurrentDevice()->device, manager->getRegistryDevice (5));
    EXPECT_EQ (scripted[5]->count ("requestProductInfo"), 1);
}

TEST_F (PortScan, losingADeviceDuringAnUpdateReportsWhatBecameOfTheUpdate)
{
    // The status the device had when it vanished, and the title of the box expected for it; null
    // means that no box may appear.
    struct Case { int status; const char* box; };
    const Case cases[] {
        { DeviceStatus::FIRMWARE_UPDATING_READY, nullptr },   // restarting into its bootloader
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, "Cannot Update Firmware" },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE, "Cannot Update Firmware" },
        { DeviceStatus::FIRMWARE_UPDATE_DONE, "Device Update Result" },
        { DeviceStatus::FIRMWARE_UPDATE_FAILED, "Cannot Update Firmware" },   // failed, not yet told
    };

    int unit = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.status);
        // Each case plugs in a unit with its own number, so it begins with a fresh connection and
        // selection.
        auto& device = addPreset ("HalvoProductInfo", unit++);
        tick();
        ASSERT_NE (manager->getCurrentDevice(), nullptr);
        scripted[5]->setStatus (c.status);
        // Boxes from earlier cases stay in the list, so the test compares its growth and looks at
        // the last entry.
        const auto before = dialogs.getMessageBoxes().size();

        device.unplug();
        settle();
        tick();

        const auto boxes = dialogs.getMessageBoxes();
        if (c.box == nullptr)
        {
            EXPECT_EQ (boxes.size(), before);
        }
        else
        {
            ASSERT_EQ (boxes.size(), before + 1);
            EXPECT_EQ (boxes.back().title, c.box);
        }
        // Whatever was reported, the drop ends in DEVICE_INIT, so the next case does not inherit
        // an update status.
        EXPECT_EQ (scripted[5]->getStatus(), DeviceStatus::DEVICE_INIT);
    }
}
