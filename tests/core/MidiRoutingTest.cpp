/*
 * Drives the device manager with emulated ports and scripted devices, and follows messages in both
 * directions. Incoming bytes are filtered, logged, shown as a monitor row and given to the current
 * device; outgoing ones go to that device's open output. A firmware version report then turns a
 * waiting device into a ready one with pages to show. The tests share the fixture's manager, hub
 * and recorders, so most of them clear the recorders after setup. settle lets pending deliveries
 * arrive, while tick runs the manager's periodic step that connects and selects devices.
 */
#include "DeviceManagerFixture.h"

#include <thread>

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
using MidiRouting = DeviceManagerFixture;

// Builds messages from raw bytes, including broken ones that JUCE's named factory functions would
// not produce.
juce::MidiMessage bytes (std::initializer_list<juce::uint8> b)
{
    std::vector<juce::uint8> v (b);
    return juce::MidiMessage (v.data(), (int) v.size());
}
}

TEST_F (MidiRouting, clockAndActiveSensingAreIgnoredAndANoteOnGivesOneInRow)
{
    // Everything arrives through an emulated port, from the hub's thread.
    auto& port = hub.add<TestPortDevice> ("HALVO", usbIdentifier ("128F"));
    // The order matters: settle makes the new port known, and the tick that follows connects it
    // and selects the device.
    settle();
    tick();
    auto& halvo = *scripted[5];
    halvo.setStatus (DeviceStatus::DEVICE_READY);
    // Drops what connecting the device has logged, so the exact comparisons below see just the
    // three messages sent next.
    owner.clear();

    const auto noteOn = bytes ({ 0x90, 0x3C, 0x64 });
    port.sendRealtime (0xF8);
    port.send (noteOn);
    port.sendRealtime (0xFE);
    settle();

    const auto rows = owner.getRows();
    // 0xF8 is the MIDI clock and 0xFE is active sensing. Both surround the note-on, yet they leave
    // neither a row nor a log line and do not reach the device.
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].direction, "In");
    EXPECT_EQ (rows[0].description, "90 3c 64 ");
    EXPECT_EQ (rows[0].data, noteOn.getDescription() + " ");
    EXPECT_EQ (owner.getFileLog(), juce::StringArray ("In : " + noteOn.getDescription()));
    ASSERT_EQ (halvo.received.size(), 1);
    EXPECT_TRUE (halvo.received[0].isNoteOn());
    EXPECT_TRUE (manager->getSidePanel().inLight.isLit());

    // The light is switched on by the message and goes out on the next tick.
    tick();
    EXPECT_FALSE (manager->getSidePanel().inLight.isLit());
}

TEST_F (MidiRouting, aBatchMakesOneRowAndSysExHasNoHexDescription)
{
    auto& halvo = selectHalvo (DeviceStatus::DEVICE_READY);
    owner.clear();

    const juce::uint8 body[] { 0x00, 0x20, 0x32, 0x01 };
    const auto sysEx = juce::MidiMessage::createSysExMessage (body, 4);
    const auto noteOff = bytes ({ 0x80, 0x3C, 0x00 });
    manager->handleIncomingMidiMessage (nullptr, sysEx);
    manager->handleIncomingMidiMessage (nullptr, noteOff);
    // Both messages are queued before the loop runs, which is why they end up in the same batch
    // and share a row.
    settle();

    const auto rows = owner.getRows();
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].data, sysEx.getDescription() + " " + noteOff.getDescription() + " ");
    // The SysEx message appears in the data text but adds nothing to the hex text, so the note-off
    // stands there alone.
    EXPECT_EQ (rows[0].description, "80 3c 00 ");
    EXPECT_EQ (halvo.received.size(), 2);
}

TEST_F (MidiRouting, malformedMessagesAreLoggedAndGoNowhere)
{
    auto& halvo = selectHalvo (DeviceStatus::DEVICE_READY);
    owner.clear();

    // Each message breaks the length or form its first byte calls for: 0x90 and 0xB0 need two data
    // bytes, as does 0xF2; 0xF7 ends a SysEx that never began; 0xF0 begins one without an end;
    // 0x3C is a data byte with no status before it.
    for (auto& m : { bytes ({ 0x90 }), bytes ({ 0x90, 0x3C }), bytes ({ 0xB0, 0x07 }), bytes ({ 0xF7 }),
                     bytes ({ 0x3C, 0x64 }), bytes ({ 0xF0 }), bytes ({ 0xF2, 0x01 }) })
        manager->handleIncomingMidiMessage (nullptr, m);
    settle();

    EXPECT_TRUE (owner.getRows().empty());
    EXPECT_TRUE (halvo.received.isEmpty());
    const auto log = owner.getFileLog();
    // One log line for each of the seven messages; none is dropped silently.
    ASSERT_EQ (log.size(), 7);
    for (auto& line : log)
        EXPECT_TRUE (line.startsWith ("LumenstationComponent::handleIncomingMidiMessage : malformed message")) << line;
}

TEST_F (MidiRouting, sendGoesOnlyToTheCurrentDevicesOpenOutput)
{
    // No current record: dropped without a trace.
    manager->sendToMidiOutputs (bytes ({ 0x90, 0x3C, 0x64 }), "none");
    EXPECT_TRUE (owner.getRows().empty());

    addPreset ("Brisel");
    selectHalvo (DeviceStatus::DEVICE_READY);   // two devices: the click below makes Halvo current
    manager->selectDevice ("Brisel");
    manager->selectDevice ("HALVO");
    // The hub numbers its ports in the order they were added, so Brisel is 0 and Halvo is 1.
    auto* halvoPort = hub.getDevice (1);
    auto* briselPort = hub.getDevice (0);
    halvoPort->clearMessageLog();
    briselPort->clearMessageLog();
    owner.clear();

    const auto message = bytes ({ 0xB0, 0x07, 0x40 });
    manager->sendToMidiOutputs (message, "Volume");
    settle();

    EXPECT_EQ (halvoPort->getNumReceived(), 1);
    EXPECT_EQ (briselPort->getNumReceived(), 0);
    EXPECT_EQ (owner.getFileLog(), juce::StringArray ("LumenstationComponent::sendToMidiOutputs : " + message.getDescription()));
    const auto rows = owner.getRows();
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].direction, "Out");
    EXPECT_EQ (rows[0].data, message.getDescription());
    // The text passed along with an outgoing message becomes the row's description, in the place
    // where incoming rows carry hex bytes.
    EXPECT_EQ (rows[0].description, "Volume");
    EXPECT_TRUE (manager->getSidePanel().outLight.isLit());

    // A worker thread that does not hold the message-manager lock sends nothing.
    std::thread worker ([&] { manager->sendToMidiOutputs (message, "unlocked"); });
    worker.join();
    settle();
    // The count stays at 1, from the send on the message thread above.
    EXPECT_EQ (halvoPort->getNumReceived(), 1);

    // One that holds it does.
    std::thread lockedWorker ([&]
    {
        const juce::MessageManagerLock mml;
        manager->sendToMidiOutputs (message, "locked");
    });
    // The loop has to keep running here. MessageManagerLock is granted by the message thread while
    // it dispatches, so joining the worker first would leave both threads waiting for each other.
    while (halvoPort->getNumReceived() < 2)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    lockedWorker.join();
}

TEST_F (MidiRouting, firmwareVersionReportRunsItsSequenceOncePerModelCheck)
{
    int checkersMade = 0;
    // Stands in for the real checker: it counts the requests and returns an empty pointer, so no
    // thread starts.
    manager->createFirmwareChecker = [&] (ConnectedDevice::Ptr, LumenstationPanel&) -> std::unique_ptr<juce::Thread>
    {
        ++checkersMade;
        return {};
    };

    auto& halvo = selectHalvo();
    logger.clear();
    // Product version first, firmware version second. Versions hold one byte per part: 0x010800 is
    // shown as v1.8.0.
    manager->setDeviceFirmwareVersion (0x000102, 0x010800);

    // The order is part of the contract: the device knows both versions before it is reset and
    // synchronised. The numbers are logged in hex without leading zeros, so 0x000102 reads 102.
    EXPECT_EQ (halvo.calls, juce::StringArray ({ "setFirmwareVersion 10800", "setProductVersion 102", "resetToDefaults",
                                                 "startSyncFromDevice" }));
    EXPECT_EQ (halvo.getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (manager->getCurrentPage(), &halvo.pages[0]);
    EXPECT_EQ (manager->getCurrentPage()->getBounds(), manager->getContentArea());
    EXPECT_FALSE (manager->getNoDevicePage().isVisible());
    EXPECT_EQ (manager->getCurrentDevice()->firmwareVersion, 0x010800);
    EXPECT_EQ (manager->getCurrentDevice()->productVersion, 0x000102);
    EXPECT_EQ (manager->getSidePanel().getFirmwareText(), "Firmware: v1.8.0");
    EXPECT_EQ (manager->getSidePanel().getNumPageButtons(), 2);
    EXPECT_EQ (logger.getLines(), juce::StringArray ({ "LumenstationComponent::setDeviceFirmwareVersion",
                                                       "[MainComponent] change device done" }));
    EXPECT_EQ (checkersMade, 1);

    // A late duplicate answer outside WAITING_FIRMWARE_VERSION only logs.
    halvo.calls.clear();
    manager->setDeviceFirmwareVersion (0x000102, 0x010800);
    EXPECT_TRUE (halvo.calls.isEmpty());

    // A reconnection reports again: no second check for the model.
    halvo.setStatus (DeviceStatus::WAITING_FIRMWARE_VERSION);
    // Each byte is shown in decimal: 0A, 0B and 0C give 10.11.12.
    manager->setDeviceFirmwareVersion (0x000102, 0x0A0B0C);
    EXPECT_EQ (manager->getSidePanel().getFirmwareText(), "Firmware: v10.11.12");
    EXPECT_EQ (checkersMade, 1);
}

TEST_F (MidiRouting, emulatedDeviceAnswersProductInfoAndBecomesReady)
{
    scripted[5]->productInfoTag = 0x40;
    auto& port = addPreset ("HalvoProductInfo");
    // The versions must be set before the first tick, since that tick already asks for them.
    dynamic_cast<ProductInfoDevice&> (port).setVersions (0x000203, 0x010400);

    tick();   // connect, select, request product info
    // The answer comes back through the emulated port and needs an unknown number of rounds. The
    // limit of 50 makes a missing answer fail the checks below instead of looping forever.
    for (int i = 0; i < 50 && scripted[5]->getStatus() != DeviceStatus::DEVICE_READY; ++i)
        settle();

    EXPECT_EQ (scripted[5]->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (manager->getCurrentDevice()->firmwareVersion, 0x010400);
    EXPECT_EQ (manager->getCurrentDevice()->productVersion, 0x000203);
    EXPECT_EQ (manager->getSidePanel().getFirmwareText(), "Firmware: v1.4.0");

    // Other rows may be present as well, so the test searches for the request instead of comparing
    // the whole list.
    bool sawRequestRow = false;
    for (auto& row : owner.getRows())
        sawRequestRow = sawRequestRow || (row.direction == "Out" && row.description == "Product Info Request");
    EXPECT_TRUE (sawRequestRow);
}

TEST_F (MidiRouting, pageButtonsShowTheDevicesPagesInTheContentArea)
{
    auto& halvo = selectHalvo();
    // The page buttons are filled by the version report, so it has to come before they are used.
    manager->setDeviceFirmwareVersion (1, 0x010400);
    ASSERT_EQ (manager->getSidePanel().getNumPageButtons(), 2);
    EXPECT_EQ (manager->getSidePanel().getPageButton (1)->getButtonText(), "Page 1");

    manager->getSidePanel().getPageButton (1)->triggerClick();
    settle();
    EXPECT_EQ (manager->getCurrentPage(), &halvo.pages[1]);
    EXPECT_EQ (halvo.pages[1].getParentComponent(), manager.get());
    // The page shown before is taken out of the manager when the next one goes in, so one page at
    // a time is its child.
    EXPECT_EQ (halvo.pages[0].getParentComponent(), nullptr);
    EXPECT_EQ (halvo.pages[1].getBounds(), manager->getContentArea());

    // Dropping the device takes its page out of the manager; the device keeps it.
    hub.getDevice (0)->unplug();
    settle();
    tick();
    EXPECT_EQ (manager->getCurrentPage(), nullptr);
    EXPECT_EQ (halvo.pages[1].getParentComponent(), nullptr);
}

TEST_F (MidiRouting, aShownPageThatItsDeviceDeletesIsForgotten)
{
    auto& halvo = selectHalvo();
    // This page takes the place of page 0, and the test can delete it while it is on show.
    halvo.ownedPage = std::make_unique<juce::Component>();
    manager->setDeviceFirmwareVersion (1, 0x010400);
    manager->showPage (0);
    ASSERT_EQ (manager->getCurrentPage(), halvo.ownedPage.get());

    halvo.ownedPage.reset();   // a new firmware version replaced the implementation and its pages
    EXPECT_EQ (manager->getCurrentPage(), nullptr);
    // Laying out again after the deletion shows that the manager keeps no dangling pointer to the
    // page.
    manager->setSize (600, 400);
    manager->resized();
    manager->showPage (1);
    EXPECT_EQ (manager->getCurrentPage(), &halvo.pages[1]);
}
