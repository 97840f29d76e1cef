/*
 * Tests the firmware update at three levels: the transfer stepper against an emulated keyboard,
 * the file check and bootloader request on a recording sender, and whole updates through the
 * device manager, with faults. The test files hold a computed byte pattern, so the image the
 * keyboard collects can be compared byte for byte. Most checks read the trail of statuses the
 * device went through as well as the current one, since a status may last only briefly.
 */
#include "KelpinTestSupport.h"
#include "devices/kelpin/KelpinFirmwareTransfer.h"
#include "devices/core/DeviceStatusMachine.h"

using namespace Lumenstation;
using namespace KelpinTest;

namespace
{
    /** A Kelpin device wired straight to the emulated keyboard's ports: what it sends reaches the
        keyboard, the keyboard's answers are queued into the device and handed over on the
        message thread, where the device's own handler acknowledges the firmware blocks. */
    struct KelpinOnTheHub : AppEnvironment, juce::MidiInputCallback
    {
        KelpinOnTheHub() : emulated (hub.add<EmulatedKelpin>()),
                           device (std::make_unique<KelpinDeviceImpV010100> (this))
        {
            // The input is started last, when the device and the output both exist, because an
            // incoming message can make the device answer through the output.
            input = hub.openInput (emulated.getPortIdentifier(), this);
            output = hub.openOutput (emulated.getPortIdentifier());
            input->start();
        }

        ~KelpinOnTheHub() override
        {
            // Stopped before the members are destroyed, so that no message is delivered to a
            // device that is going away.
            input->stop();
            EXPECT_TRUE (LumenTest::hubDone (hub));
        }

        // The device sends through this override, which keeps each description in sending order,
        // so the first and last entries belong to the first and last messages.
        void sendToMidiOutputs (const juce::MidiMessage& m, const juce::String& d) override
        {
            descriptions.add (d);
            output->sendMessageNow (m);
        }

        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override { device.addMidiMessage (m); }

        /** Polls the stepper a poll interval apart on a clock of the test's, with the keyboard's
            answers to each poll handed over before the next, until it ends; false when it still
            runs after maxPolls or the keyboard was not done. */
        bool run (TaskStepper& stepper, int maxPolls = 2000)
        {
            // Time moves only by the stepper's own poll interval, so the stepper sees the same
            // times on a slow machine as on a fast one.
            double clockMs = 0;
            for (int i = 0; i < maxPolls; ++i)
            {
                if (! stepper.pollAt (clockMs))
                    return true;
                clockMs += stepper.getPollInterval();
                if (! LumenTest::settle (hub))
                    return false;
            }
            return false;
        }

        std::vector<int> blockCommands() const
        {
            std::vector<int> commands;
            for (auto& m : emulated.getReceivedMessages())
            {
                const auto b = EmulatedDevice::sysExBody (m);
                // Picks out the firmware blocks by length. A body of 70 bytes is five header
                // bytes, the command at index 5 and 64 more, the room that 56 bytes of firmware
                // need at seven bits per MIDI data byte (56 * 8 / 7 = 64).
                if (b.size() == 70)
                    commands.push_back (b[5]);
            }
            return commands;
        }

        // The order of these members matters. The hub comes first because the emulated keyboard is
        // a reference into it, and the ports come after the device so that they are closed before
        // the device and the hub are destroyed.
        EmulatedMidiHub hub;
        EmulatedKelpin& emulated;
        TrailKelpinDevice device;
        std::unique_ptr<MidiPortLayer::InputPort> input;
        std::unique_ptr<MidiPortLayer::OutputPort> output;
        juce::StringArray descriptions;
    };

    // The temporary file is deleted along with temp, so temp has to outlive every use of the
    // returned file.
    juce::File firmwareFile (const juce::TemporaryFile& temp, int size)
    {
        juce::MemoryBlock data ((size_t) size);
        // The bytes run 3, 10, 17 and so on, and repeat only after 256. The first zero is at index
        // 219, so in the smaller files zero padding cannot be mistaken for data.
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = (char) (i * 7 + 3);
        temp.getFile().replaceWithData (data.getData(), data.getSize());
        return temp.getFile();
    }
}

TEST (KelpinFirmware, BlocksReachTheBootloaderWhole)
{
    // The image is always whole blocks of 56 bytes. Command 1 starts, 2 carries data and 3 ends.
    // The two smallest files need no data block: 56 bytes fill the start block, 20 bytes leave 36
    // zeros in it, and in both cases an end block of zeros follows, giving 112.
    struct Case { int size; std::vector<int> commands; size_t imageSize; };
    const Case cases[] = {
        { 150, { 1, 2, 3 }, 168 },   // end block: bytes 112 to 149 and 18 zeros
        { 100, { 1, 2, 3 }, 168 },   // data block: bytes 56 to 99 and 12 zeros, then a zero end block
        { 112, { 1, 2, 3 }, 168 },   // a full data block, then a zero end block
        { 56, { 1, 3 }, 112 },
        { 20, { 1, 3 }, 112 },
    };

    for (const auto& c : cases)
    {
        // A new fixture for each case, so that received blocks, descriptions and trail all start
        // empty.
        KelpinOnTheHub k;
        k.emulated.setBootloaderModeInPlace (true);
        juce::TemporaryFile temp (".bin");
        const auto file = firmwareFile (temp, c.size);

        // The transfer is made directly here, so the status that startFirmwareUpdate would set is
        // set by hand. The trail is cleared afterwards to keep that status out of the comparison.
        k.device.setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        k.device.clearTrail();
        auto transfer = makeKelpinFirmwareTransfer (k, k.device, file);
        ASSERT_TRUE (k.run (*transfer)) << c.size;

        EXPECT_EQ (k.blockCommands(), c.commands) << c.size;
        juce::MemoryBlock original;
        file.loadFileAsData (original);
        std::vector<uint8_t> expected ((const uint8_t*) original.getData(), (const uint8_t*) original.getData() + original.getSize());
        // Pads the file's bytes with zeros to whole blocks, as the keyboard should have received
        // them: 150 bytes become 168.
        expected.resize (c.imageSize, 0);
        EXPECT_EQ (k.emulated.getFirmwareImage(), expected) << c.size;
        EXPECT_TRUE (k.emulated.isFirmwareComplete());

        std::vector<int> trail { 11 };
        // Each block after the first adds the pair 10, 12. Three blocks give 11, 10, 12, 10, 12,
        // 13 and two give 11, 10, 12, 13.
        for (size_t i = 1; i < c.commands.size(); ++i)
            trail.insert (trail.end(), { 10, 12 });
        trail.push_back (13);   // the end block's acknowledgement ends the transfer
        EXPECT_EQ (k.device.getTrail(), trail) << c.size;
        EXPECT_EQ (k.descriptions[0], "FW UPDATE START");
        EXPECT_EQ (k.descriptions[k.descriptions.size() - 1], "FW UPDATE END");
        EXPECT_DOUBLE_EQ (transfer->getProgress(), 1.0);
    }
}

TEST (KelpinFirmware, AMissingOrEmptyFileFailsWithNothingSent)
{
    juce::TemporaryFile empty (".bin");
    empty.getFile().create();
    // Three different failures: no path at all, a path to nothing, and a file that exists but has
    // no bytes.
    for (const auto& file : { juce::File(), juce::File ("/nonexistent/kelpin.bin"), empty.getFile() })
    {
        KelpinOnASender k;
        k.device.startFirmwareUpdate (file);
        // The update is only a queued task until it is polled, so the failed status appears after
        // this call.
        k.runner.pollAll();
        EXPECT_EQ (k.device.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED) << file.getFullPathName();
        EXPECT_TRUE (k.sender.sent.empty());
    }
}

TEST (KelpinFirmware, BootloaderRequestAsksAgainUntilTheDeviceConfirms)
{
    KelpinOnASender k;
    auto sentCommands = [&k]
    {
        std::vector<int> commands;
        // getSysExData leaves out the leading 0xf0, so index 5 is the command after five header
        // bytes.
        for (auto& s : k.sender.sent)
            commands.push_back (s.message.getSysExData()[5]);
        return commands;
    };

    k.device.setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    k.device.requestBootloaderMode();
    k.runner.pollAll();                                               // 77
    k.runner.pollAll();                                               // 74, status 8
    EXPECT_EQ (k.device.getStatus(), DeviceStatus::BOOTLOADER_STATUS_REQUESTED);
    k.receive (sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x42, 0x74, 0x00 })); // still the application
    // A value of 0 in the reply to 0x74 puts the status back to requested. The task acts on that
    // only when polled: one poll to return to the request, the next to send 0x77 again.
    EXPECT_EQ (k.device.getStatus(), DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    k.runner.pollAll();                                               // back to the request
    k.runner.pollAll();                                               // 77 again
    k.runner.pollAll();                                               // 74
    k.receive (sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x42, 0x74, 0x01 }));
    k.runner.pollAll();
    k.runner.pollAll();
    EXPECT_EQ (k.device.getStatus(), DeviceStatus::BOOTLOADER_MODE_CONFIRMED);
    // Exactly two rounds: the polls made after the confirmation sent nothing more.
    EXPECT_EQ (sentCommands(), (std::vector<int> { 0x77, 0x74, 0x77, 0x74 }));
    EXPECT_EQ (k.sender.sent[0].description, "Request BootLoader Mode");
    EXPECT_EQ (k.sender.sent[1].description, "Get BootLoader Status");

    // Three unanswered polls: the device does not respond.
    KelpinOnASender silent;
    silent.device.setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    silent.device.requestBootloaderMode();
    // The limit of ten rounds makes a request that never gives up fail the check below instead of
    // looping forever. No manager runs in this fixture, so the loop itself puts the status back
    // after each unanswered question.
    for (int i = 0; i < 10 && silent.device.getStatus() != DeviceStatus::DEVICE_NOT_RESPONDING; ++i)
    {
        silent.runner.pollAll();
        if (silent.device.getStatus() == DeviceStatus::BOOTLOADER_STATUS_REQUESTED)
            silent.device.setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);   // the manager's time-out
    }
    EXPECT_EQ (silent.device.getStatus(), DeviceStatus::DEVICE_NOT_RESPONDING);
}

TEST (KelpinFirmware, UpdateEndToEndThroughTheDeviceManager)
{
    KelpinOnTheDeviceManager m;
    ASSERT_TRUE (m.connectAndSync());
    juce::TemporaryFile temp (".bin");
    const auto file = firmwareFile (temp, 150);

    // The application ignores the first block: the manager asks for the bootloader.
    m.device->clearTrail();
    m.device->startFirmwareUpdate (file);
    // Both conditions are needed: the bootloader state shows where the keyboard is, and the ready
    // status that the device can take the next update.
    ASSERT_TRUE (m.tickUntil ([&m] { return m.device->getBootloaderState() == 1
                                            && m.device->getStatus() == DeviceStatus::DEVICE_READY; }, 60));
    EXPECT_TRUE (m.device->sawStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED));
    EXPECT_TRUE (m.device->sawStatus (DeviceStatus::BOOTLOADER_MODE_CONFIRMED));
    EXPECT_TRUE (m.emulated.isInBootloader());

    // The first call only led to the bootloader; the file is transferred by this second one.
    m.device->startFirmwareUpdate (file);
    ASSERT_TRUE (m.tickUntil ([&m] { return m.device->sawStatus (DeviceStatus::FIRMWARE_UPDATE_DONE); }, 60));
    EXPECT_TRUE (m.emulated.isFirmwareComplete());
    EXPECT_EQ (m.emulated.getFirmwareImage().size(), 168u);
    // The result is not checked here because the assertion that follows reports a missing box.
    m.tickUntil ([&m] { return ! m.dialogs.getMessageBoxes().empty(); }, 5);
    ASSERT_FALSE (m.dialogs.getMessageBoxes().empty());
    EXPECT_EQ (m.dialogs.getMessageBoxes().back().text, "Your Device is Up to date");
}

TEST (KelpinFirmware, AnUnansweredDataBlockFails)
{
    KelpinOnTheDeviceManager m;
    m.emulated.setBootloaderModeInPlace (true);
    // The fault is set before the update starts, and the keyboard is already in its bootloader, so
    // the first update call goes straight to the transfer.
    m.emulated.setBlockFault (1, FamilyEmulatedDevice::BlockFault::noAcknowledgement);
    ASSERT_TRUE (m.tickUntil ([&m] { return m.device->getBootloaderState() == 1
                                            && m.device->getStatus() == DeviceStatus::DEVICE_READY; }));
    juce::TemporaryFile temp (".bin");
    m.device->startFirmwareUpdate (firmwareFile (temp, 150));
    ASSERT_TRUE (m.tickUntil ([&m] { return m.device->sawStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED); }, 60));
    EXPECT_FALSE (m.device->sawStatus (DeviceStatus::FIRMWARE_UPDATE_DONE));
    EXPECT_FALSE (m.emulated.isFirmwareComplete());
}

TEST (KelpinFirmware, AKeyboardUnpluggedMidTransferIsReportedNotUpdated)
{
    KelpinOnTheDeviceManager m;
    m.emulated.setBootloaderModeInPlace (true);
    ASSERT_TRUE (m.tickUntil ([&m] { return m.device->getBootloaderState() == 1
                                            && m.device->getStatus() == DeviceStatus::DEVICE_READY; }));
    juce::TemporaryFile temp (".bin");
    // Set only once the device is ready, so that the messages of the connection do not use up the
    // count. The 300 bytes need six blocks of 56, so the keyboard disappears with most of them
    // still to come.
    m.emulated.unplugAfterMessages (2);   // the start block and one data block arrive
    m.device->startFirmwareUpdate (firmwareFile (temp, 300));
    ASSERT_TRUE (m.tickUntil ([&m]
    {
        // Looks through all the boxes for the title, so that another box shown before or after it
        // does not matter.
        for (auto& box : m.dialogs.getMessageBoxes())
            if (box.title == DeviceStatusMachine::updateFailedTitle)
                return true;
        return false;
    }, 40));
    EXPECT_FALSE (m.device->sawStatus (DeviceStatus::FIRMWARE_UPDATE_DONE));
    EXPECT_FALSE (m.emulated.isFirmwareComplete());
    EXPECT_EQ (m.device->getStatus(), DeviceStatus::DEVICE_INIT);
}
