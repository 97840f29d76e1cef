/*
 * Drives real device objects and their worker threads against emulated hardware, covering sync,
 * the bootloader request, firmware transfer and thread replacement. EmulatedSetup joins one such
 * pair: the device's implementation sends through HubConnection, and what the emulated unit
 * answers shows up as a change of the device's status or values. As the threads run on their own,
 * a test starts an action, pumps until a status or flag shows the result, and then compares the
 * recorded messages or the emulated unit's state with fixed expectations. BlockMessageCounts is
 * plain arithmetic and needs no setup.
 */
#include <gtest/gtest.h>
#include "support/HubConnection.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/DovrinDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "devices/versioned/core/DovrinDeviceImpV010000.h"
#include "devices/versioned/threads/VersionedFirmwareStepper.h"
#include "emulation/versioned/EmulatedTarvik.h"
#include "emulation/versioned/EmulatedDovrin.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    /** A family's device connected to its emulated device through the emulated ports; the
        threads run for real (without windows: the tests have no display). */
    template <typename Dev, typename Imp, typename Emulated>
    struct EmulatedSetup
    {
        EmulatedSetup()
            : emulated (hub.add<Emulated>()),
              connection (hub, emulated),
              device (std::make_unique<Dev> (std::make_unique<Imp> (&connection)))
        {
            connection.attach (*device);
            device->getPage (0);
        }

        ~EmulatedSetup()
        {
            // The connection lets go of the device first, so that it is never left attached to a
            // deleted object.
            connection.detach();
            device.reset();
        }

        Imp& imp() { return *static_cast<Imp*> (device->getImplementation()); }

        std::vector<juce::String> descriptions() const
        {
            std::vector<juce::String> d;
            for (auto& s : connection.sent)
                d.push_back (s.description);
            return d;
        }

        // The order of these members matters: emulated refers to an object obtained from hub,
        // connection uses both, and the device's implementation holds a pointer to connection.
        // Construction follows this order and destruction reverses it, so each user goes before
        // what it uses.
        EmulatedMidiHub hub;
        Emulated& emulated;
        HubConnection connection;
        std::unique_ptr<Dev> device;
    };

    using TarvikSetup = EmulatedSetup<TarvikDevice, TarvikDeviceImpV010000, EmulatedTarvik>;

    // Byte i is i * 7 + 0x81 cut to eight bits: 0x81, 0x88, up to 0xff at i = 18, then 0x06. Bytes
    // with and without the top bit both occur, which the seven-bit packing must carry, and the
    // pattern repeats only after 256 bytes, so swapped blocks would show.
    juce::File writeFirmware (const juce::String& name, int size)
    {
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumen-versioned-tests").getChildFile (name);
        file.getParentDirectory().createDirectory();
        juce::MemoryBlock data;
        for (int i = 0; i < size; ++i)
            data.append (std::vector<juce::uint8> { (juce::uint8) (i * 7 + 0x81) }.data(), 1);
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }
}

TEST (VersionedEmulated, TarvikSyncReadsTheDevicesValuesIntoThePage)
{
    TarvikSetup setup;
    setup.emulated.setSetting (0x22, 74);
    setup.emulated.setSetting (0x2a, 64);
    setup.device->setStatus (DeviceStatus::DEVICE_READY);

    setup.device->startSyncFromDevice();
    ASSERT_TRUE (HubConnection::pumpUntil ([&] { return setup.device->isSyncedFromDevice(); }));

    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ ((int) setup.device->getParameterValue (0, 0x22), 74);
    EXPECT_EQ ((int) setup.device->getParameterValue (0, 0x2a), 64);

    // One status request, then the 27 gets in order (set messages the page echoes may follow
    // each reported value).
    std::vector<int> gets;
    // Six data bytes mean a request without a value: five header bytes, then the command at index
    // 5. A set message carries a value as well and is passed over.
    for (auto& s : setup.connection.sent)
        if (s.message.getSysExDataSize() == 6)
            gets.push_back (s.message.getSysExData()[5]);
    ASSERT_EQ (gets.size(), 28u);
    EXPECT_EQ (gets.front(), 0x74);
    EXPECT_EQ (gets[1], 0x10);
    EXPECT_EQ (gets.back(), 0x2a);
}

TEST (VersionedEmulated, BootloaderRequestCycle)
{
    struct Row { int ignoredRequests; std::vector<int> commands; };
    // An ignored request costs a whole extra round: with 1 ignored, both 0x77 and 0x74 are sent
    // again before the device confirms.
    for (const auto& row : { Row { 0, { 0x77, 0x74 } }, Row { 1, { 0x77, 0x74, 0x77, 0x74 } } })
    {
        TarvikSetup setup;
        setup.emulated.ignoreBootloaderRequests (row.ignoredRequests);
        setup.device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
        setup.device->requestBootloaderMode();

        ASSERT_TRUE (HubConnection::pumpUntil ([&] { return setup.device->getStatus() == DeviceStatus::BOOTLOADER_MODE_CONFIRMED; }));
        EXPECT_EQ (setup.connection.commands(), row.commands);
        EXPECT_EQ (setup.descriptions()[0], "RequestTarvik  BootLoader Mode");
        EXPECT_EQ (setup.descriptions()[1], "Get Tarvik BootLoader Status");
        EXPECT_TRUE (setup.emulated.isInBootloader());
    }
}

TEST (VersionedEmulated, FirmwareBlocksAndTheReassembledImage)
{
    struct Row { int size; std::vector<int> blocks; int imageSize; };
    // Blocks hold 56 bytes and go out as a start (1), middles (2) and an end (3). 30 bytes fit in
    // one block yet need both start and end, giving 2 * 56 = 112; 112 bytes fill two blocks and a
    // third still follows, giving 168; 224 bytes fill four and get nothing extra.
    const Row tarvikRows[] = { { 100, { 1, 2, 3 }, 168 }, { 112, { 1, 2, 3 }, 168 }, { 168, { 1, 2, 3 }, 168 },
                               { 30, { 1, 3 }, 112 }, { 224, { 1, 2, 2, 3 }, 224 } };

    for (const auto& row : tarvikRows)
    {
        TarvikSetup setup;
        setup.emulated.setBootloaderModeInPlace (true);
        const auto file = writeFirmware ("tarvik" + juce::String (row.size) + ".bin", row.size);
        setup.device->startFirmwareUpdate (file);

        ASSERT_TRUE (HubConnection::pumpUntil ([&] { return setup.device->getStatus() == DeviceStatus::FIRMWARE_UPDATE_DONE; })) << row.size;
        EXPECT_EQ (setup.connection.commands(), row.blocks) << row.size;
        EXPECT_EQ (setup.descriptions().front(), "FW UPDATE START");
        EXPECT_EQ (setup.descriptions().back(), "FW UPDATE END");
        // Six bytes of header and command plus 64, the packed length of 56 bytes. A short last
        // block is padded, so its message is just as long.
        for (auto& s : setup.connection.sent)
            EXPECT_EQ (s.message.getSysExDataSize(), 70);

        juce::MemoryBlock data;
        file.loadFileAsData (data);
        std::vector<uint8_t> expected ((const uint8_t*) data.getData(), (const uint8_t*) data.getData() + data.getSize());
        // The device receives whole blocks, so the file's bytes are extended with zeros before
        // comparing: 100 bytes gain 68 to reach 168.
        expected.resize ((size_t) row.imageSize, 0);
        EXPECT_EQ (setup.emulated.getFirmwareImage(), expected) << row.size;
    }

    EmulatedSetup<DovrinDevice, DovrinDeviceImpV010000, EmulatedDovrin> dovrin;
    dovrin.emulated.setBootloaderModeInPlace (true);
    const auto file = writeFirmware ("dovrin224.bin", 224);
    dovrin.device->startFirmwareUpdate (file);
    ASSERT_TRUE (HubConnection::pumpUntil ([&] { return dovrin.device->getStatus() == DeviceStatus::FIRMWARE_UPDATE_DONE; }));
    EXPECT_EQ (dovrin.connection.commands(), (std::vector<int> { 1, 2, 3 }));
    // Here a block holds 112 bytes, which pack to 128, and 6 more make 134. The 224 bytes fill two
    // blocks and a third follows, hence 3 * 112 = 336 below.
    for (auto& s : dovrin.connection.sent)
        EXPECT_EQ (s.message.getSysExDataSize(), 134);
    EXPECT_EQ (dovrin.emulated.getFirmwareImage().size(), 336u);
}

TEST (VersionedEmulated, FirmwareFileProblemsFailTheUpdateAndAMissingAcknowledgementWaits)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumen-versioned-tests");
    folder.createDirectory();
    const auto empty = folder.getChildFile ("empty.bin");
    empty.replaceWithData ("", 0);

    for (const auto& file : { folder.getChildFile ("missing.bin"), empty, folder })
    {
        TarvikSetup setup;
        setup.emulated.setBootloaderModeInPlace (true);
        setup.device->startFirmwareUpdate (file);
        ASSERT_TRUE (HubConnection::pumpUntil ([&] { return setup.device->getStatus() == DeviceStatus::FIRMWARE_UPDATE_FAILED; }))
            << file.getFullPathName();
        EXPECT_TRUE (setup.connection.sent.empty());
    }

    // The second block gets no acknowledgement: the transfer waits in 12 for the device
    // manager's response time-out.
    TarvikSetup setup;
    setup.emulated.setBootloaderModeInPlace (true);
    setup.emulated.setBlockFault (1, VersionedEmulatedDevice::BlockFault::noAcknowledgement);
    setup.device->startFirmwareUpdate (writeFirmware ("noack.bin", 168));
    // Both conditions are needed: the count shows that the second block arrived, while the status
    // alone could already match during the wait for the first.
    ASSERT_TRUE (HubConnection::pumpUntil ([&] { return setup.emulated.getNumReceived() >= 2
                                                       && setup.device->getStatus() == DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE; }));
    // Once the hub has finished, the status must still hold and no 3 may have followed.
    ASSERT_TRUE (LumenTest::hubDone (setup.hub));
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    EXPECT_EQ (setup.connection.commands(), (std::vector<int> { 1, 2 }));
}

TEST (VersionedFirmware, BlockMessageCounts)
{
    struct Row { juce::int64 size; int blockSize; int messages; };
    // One or two blocks of data take one message more than their number, three or more take
    // exactly their number: 57 bytes give 3, 168 also give 3, and 224 give 4.
    const Row rows[] = { { 0, 56, 0 }, { 10, 56, 2 }, { 56, 56, 2 }, { 57, 56, 3 }, { 100, 56, 3 }, { 112, 56, 3 },
                         { 168, 56, 3 }, { 224, 56, 4 }, { 224, 112, 3 }, { 1000, 512, 3 }, { 512, 512, 2 } };
    for (const auto& row : rows)
        EXPECT_EQ (VersionedFirmwareStepper::countBlockMessages (row.size, row.blockSize), row.messages) << row.size;
}

TEST (VersionedThreads, ThreadsAreReplacedAndStoppedWithinTheirBounds)
{
    TarvikSetup setup;
    // A silent device keeps the sync from completing, so its thread is still running when the next
    // start replaces it.
    setup.emulated.setSilent (true);
    auto& imp = setup.imp();

    setup.device->setStatus (DeviceStatus::DEVICE_READY);
    setup.device->startSyncFromDevice();
    auto* first = imp.getSyncThread();
    ASSERT_NE (first, nullptr);
    ASSERT_TRUE (HubConnection::pumpUntil ([&] { return first->isRunning(); }));

    auto titleOf = [] (VersionedTask* task) { return dynamic_cast<juce::Thread&> (*task).getThreadName(); };
    EXPECT_EQ (titleOf (first), "Syncing...");

    // A direct start replaces the running thread.
    imp.startSendToDevice();
    // The thread is fetched anew from here on, since first points to the one that was replaced.
    EXPECT_EQ (titleOf (imp.getSyncThread()), "Loading");
    EXPECT_NE (imp.getSyncThread(), nullptr);
    EXPECT_TRUE (imp.getSyncThread()->isRunning());

    setup.device->stopSync();
    EXPECT_EQ (imp.getSyncThread(), nullptr);

    // Destroying the device while a thread runs stops it first.
    setup.device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    setup.device->requestBootloaderMode();
    EXPECT_EQ (titleOf (imp.getBootloaderThread()), "Tarvik Booloader Mode...");
    ASSERT_TRUE (HubConnection::pumpUntil ([&] { return setup.device->getStatus() == DeviceStatus::BOOTLOADER_STATUS_REQUESTED; }));
    // The fixture's destructor repeats these two steps at the end of the test, so detach has to
    // accept a second call; reset on an empty pointer does nothing.
    setup.connection.detach();
    setup.device.reset();

    // Stops without a thread do nothing.
    TarvikSetup idle;
    idle.device->stopSync();
    idle.device->stopBootloaderRequest();
    idle.device->stopFirmwareUpdate();
}
