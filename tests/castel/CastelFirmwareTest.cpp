/*
 * Exercises the keyboard's firmware update from raw file bytes to a finished transfer, with an
 * emulated keyboard in place of the hardware. Byte lists become a temporary file, the transfer
 * stepper reads it and sends its messages through the recording sender, and the bootloader's
 * answers come back over the message thread. The tests poll the transfer by hand, mostly through a
 * fixture that settles the hub after each poll, so the order of message, answer and next message
 * is fixed. The last two tests cover the step before a transfer, the request that restarts the
 * keyboard in its bootloader.
 */
#include "CastelTestSupport.h"
#include "devices/castel/CastelFirmware.h"
#include "devices/castel/CastelProtocol.h"
#include "devices/core/bootloader/BootloaderFamily.h"
#include "emulation/castel/EmulatedCastel.h"

using namespace Lumenstation;
using namespace CastelTest;

namespace
{
    std::vector<std::vector<int>> split (std::vector<int> bytes)
    {
        std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
        std::vector<std::vector<int>> result;
        for (auto& m : castelSplitFirmware (raw.data(), raw.size()))
            result.push_back (bytesOf (m));
        return result;
    }

    // Puts F0, seven header bytes and the command in front of the data and F7 behind it. Command
    // 0x11 with data { 4 } gives 11 bytes: F0 00 20 32 00 01 6B 00 11 04 F7. The data is not
    // checked, so a test can pass bytes above 0x7F to get a message that must be refused.
    std::vector<int> firmwareMessage (int command, std::vector<int> data)
    {
        std::vector<int> m { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, command };
        m.insert (m.end(), data.begin(), data.end());
        m.push_back (0xf7);
        return m;
    }

    /** A firmware file in a temporary folder. */
    struct FirmwareFile
    {
        explicit FirmwareFile (const std::vector<int>& bytes)
        {
            std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
            // JUCE's replaceWithData deletes the target when it is given no bytes, so an empty
            // list leaves a path without a file behind it.
            file.replaceWithData (raw.data(), raw.size());
        }
        ~FirmwareFile() { file.deleteFile(); }
        juce::File file { juce::File::createTempFile (".syx") };
    };

    /** The emulated keyboard in its bootloader on the hub; the transfer is polled by hand, and
        the bootloader's answers reach it on the message thread as the bootloader-mode device
        would hand them over. */
    struct TransferFixture : KeyboardFixture
    {
        TransferFixture()
        {
            // The keyboard has to be in its bootloader, and the hub done with that change, before
            // the port identifier is read below, because the bootloader uses an identifier of its
            // own.
            keyboard.enterBootloader();
            EXPECT_TRUE (LumenTest::hubDone (hub));
            sender.connect (hub, keyboard.getPortIdentifier());
            sender.onAnswer = [this] (const juce::MidiMessage& m)
            {
                // The pointer is tested when the callback runs, not when the answer is queued:
                // there is no transfer before start(), and a later start() replaces it.
                juce::MessageManager::callAsync ([this, m] { if (transfer != nullptr) transfer->handleDeviceAnswer (m); });
            };
            device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        }

        ~TransferFixture() override
        {
            // Queued callbacks hold a pointer to this fixture, so new answers are cut off first
            // and the hub is settled while the members still exist.
            sender.disconnect();
            EXPECT_TRUE (LumenTest::settle (hub));
        }

        void start (const std::vector<int>& bytes)
        {
            file = std::make_unique<FirmwareFile> (bytes);
            transfer = makeCastelFirmwareTransfer (sender, *device, file->file);
        }

        /** One poll, then whatever the bootloader answers to what it sent is handed to the
            transfer before the next one, however long the bootloader takes. */
        bool poll()
        {
            const bool going = transfer->poll();
            EXPECT_TRUE (LumenTest::settle (hub)) << "the bootloader was not done";
            return going;
        }

        /** Polls until the transfer ends. */
        bool runToEnd (int maxPolls = 2000)
        {
            for (int i = 0; i < maxPolls; ++i)
            {
                const auto sentBefore = sender.sent.size();
                if (! poll())
                    return true;
                // Noted after the answer has been handled, and just for polls that sent something.
                // The poll that ends the transfer returns earlier and adds no entry.
                if (sender.sent.size() != sentBefore)
                    progress.push_back (transfer->getProgress());
            }
            return false;
        }

        EmulatedMidiHub hub;
        EmulatedCastel& keyboard { hub.add<EmulatedCastel>() };
        std::unique_ptr<FirmwareFile> file;
        std::unique_ptr<FirmwareTransferStepper> transfer;
        std::vector<double> progress;
    };

    // Three valid messages back to back, 13 + 11 + 10 = 34 bytes. The last has a command and no
    // data, which is the shortest form that may be sent.
    std::vector<int> threeMessages()
    {
        auto all = firmwareMessage (0x10, { 1, 2, 3 });
        for (auto& m : { firmwareMessage (0x11, { 4 }), firmwareMessage (0x12, {}) })
            all.insert (all.end(), m.begin(), m.end());
        return all;
    }
}

TEST (CastelFirmwareFile, CompleteMessagesAreSplitOutAndEverythingElseIgnored)
{
    using M = std::vector<std::vector<int>>;
    // The 0x55 between two messages is dropped. In the cases below, a second F0 discards the
    // unfinished message before it, a message without F7 yields nothing, and F0 directly followed
    // by F7 still counts as complete.
    EXPECT_EQ (split ({ 0xf0, 0x01, 0x02, 0xf7, 0x55, 0xf0, 0x03, 0xf7 }), (M { { 0xf0, 0x01, 0x02, 0xf7 }, { 0xf0, 0x03, 0xf7 } }));
    EXPECT_EQ (split ({ 0xf0, 0x01, 0xf0, 0x02, 0xf7 }), (M { { 0xf0, 0x02, 0xf7 } }));
    EXPECT_EQ (split ({ 0xf0, 0x01, 0x02 }), M {});
    EXPECT_EQ (split ({ 0xf7, 0x01, 0xf0, 0xf7 }), (M { { 0xf0, 0xf7 } }));
    // Starts with one entry, so the check for an empty list proves that a failed read clears it
    // instead of leaving it as it was.
    std::vector<juce::MidiMessage> none { juce::MidiMessage() };
    EXPECT_TRUE (castelReadFirmwareFile (juce::File::getCurrentWorkingDirectory().getChildFile ("no-such.syx"), none,
                                         BootloaderFamilies::castel().emptyFirmwareFile).failed());
    EXPECT_TRUE (none.empty());
}

TEST (CastelFirmwareFile, OnlyTheKeyboardsOwnSevenBitMessagesMayBeSent)
{
    auto check = [] (std::vector<int> bytes)
    {
        std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
        return castelFirmwareIsSendable (castelSplitFirmware (raw.data(), raw.size()));
    };
    EXPECT_TRUE (check (threeMessages()));
    EXPECT_FALSE (check ({ 0xf0, 0x01, 0x02, 0xf7 }));
    EXPECT_FALSE (check (firmwareMessage (0x10, { 1, 0x80, 3 })));
    EXPECT_FALSE (check ({ 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x77, 0xf7 }));   // another model
    EXPECT_FALSE (check ({ 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0xf7 }));         // no command
}

TEST_F (TransferFixture, EachMessageGoesOutAsStoredAfterTheAnswerToTheLastAndDoneFollowsTheLastAnswer)
{
    start (threeMessages());
    ASSERT_TRUE (runToEnd());

    ASSERT_EQ (sender.sent.size(), 3u);
    EXPECT_EQ (sender.sent[0].description, "FW UPDATE 1/3");
    EXPECT_EQ (sender.sent[2].description, "FW UPDATE 3/3");
    EXPECT_EQ (bytesOf (sender.sent[1].message), firmwareMessage (0x11, { 4 }));
    EXPECT_EQ (progress, (std::vector<double> { 1.0 / 3.0, 2.0 / 3.0, 1.0 }));
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_UPDATE_DONE);
    EXPECT_EQ (keyboard.getFirmwareMessages().size(), 3u);
}

TEST_F (TransferFixture, TheStatusStaysReadyUntilTheLastMessageIsAnswered)
{
    // Counted from 0, message 2 is the last of the three: the polls below send one message each
    // and the third stays unanswered.
    keyboard.setMessageFault (2, EmulatedCastel::MessageFault::noAnswer);
    start (threeMessages());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (poll());
    EXPECT_EQ (sender.sent.size(), 3u);
    EXPECT_TRUE (transfer->waitingForAnswer.load());
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);

    // A product-info reply from the bootloader also answers the last message.
    receive (fromKeyboard ({ 0x09, 0x00, 0x01, 0x00, 0x00 }));
    // This reply was not sent by the emulated keyboard, so the sender's answer callback does not
    // pass it on and the transfer is given it by hand.
    transfer->handleDeviceAnswer (fromKeyboard ({ 0x09, 0x00, 0x01, 0x00, 0x00 }));
    EXPECT_FALSE (transfer->poll());
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_UPDATE_DONE);
    EXPECT_EQ (sender.versions, (std::vector<std::pair<int, int>> { { 0x010000, 0x010000 } }));
}

TEST_F (TransferFixture, ARefusalOrASilentBootloaderFailsTheUpdate)
{
    keyboard.setMessageFault (1, EmulatedCastel::MessageFault::refuse);
    start (threeMessages());
    ASSERT_TRUE (runToEnd());
    EXPECT_EQ (sender.sent.size(), 2u);
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);

    sender.sent.clear();
    device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    keyboard.setMessageFault (1, EmulatedCastel::MessageFault::none);
    keyboard.setMessageFault (3, EmulatedCastel::MessageFault::noAnswer);   // the first message of this transfer
    start (threeMessages());
    // Polled directly instead of through the fixture, so the hub is not settled in between and the
    // wait is measured in polls, however fast the loop runs.
    ASSERT_TRUE (transfer->poll());
    int polls = 1;
    while (transfer->poll())
        ++polls;
    // The poll that sent the message is counted, the one that gave up is not.
    EXPECT_EQ (polls, CastelFirmwareUpdateThread::answerTimeoutMs / CastelFirmwareUpdateThread::pollMs);
    EXPECT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
}

TEST_F (TransferFixture, AFileWithNothingToSendOrForeignMessagesFailsWithoutSending)
{
    for (const auto& bytes : { std::vector<int> {}, std::vector<int> { 0xf0, 0x01, 0x02 },
                               firmwareMessage (0x10, { 0x01, 0x90 }),
                               std::vector<int> { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 } })
    {
        device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        start (bytes);
        EXPECT_FALSE (transfer->poll());
        EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
        EXPECT_EQ (transfer->getProgress(), 0.0);
    }
    EXPECT_TRUE (sender.sent.empty());

    transfer.reset (new CastelFirmwareUpdateThread (sender, *device, juce::File ("/no/such/firmware.syx")));
    device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    EXPECT_FALSE (transfer->poll());
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
}

TEST_F (TransferFixture, AFileLargerThanTheKeyboardTakesIsRefusedUnsent)
{
    for (const auto& c : DeviceTest::firmwareFileBoundCases())
    {
        SCOPED_TRACE (c.size);
        DeviceTest::RecordingLogger log;
        const auto messages = threeMessages();
        // Zero-filled, with the three messages at the front. The zeros after the last F7 belong to
        // no message, so the padding changes the size of the file but not what it holds to send. A
        // case needs at least the 34 bytes written here.
        juce::MemoryBlock bytes (c.size, true);
        for (size_t i = 0; i < messages.size(); ++i)
            bytes[i] = (char) messages[i];
        FirmwareFile large ({});
        ASSERT_TRUE (large.file.replaceWithData (bytes.getData(), bytes.getSize()));

        sender.sent.clear();
        device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        transfer = makeCastelFirmwareTransfer (sender, *device, large.file);
        EXPECT_TRUE (runToEnd());

        EXPECT_EQ (sender.sent.size(), c.sent);
        EXPECT_EQ (device->getStatus(), c.status);
        EXPECT_EQ (log.contains ("it is too large (16777217 bytes, at most 16777216)"), c.sent == 0);
    }
}

//==============================================================================
TEST_F (KeyboardFixture, TheBootloaderRequestGoesOutEveryFivePollsUntilStopped)
{
    device->setStatus (DeviceStatus::DEVICE_READY);
    device->startFirmwareUpdate (juce::File ("/tmp/first.syx"));
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    EXPECT_EQ (castelFirmwarePath, "/tmp/first.syx");
    EXPECT_EQ (runner.getTitles(), juce::StringArray ("Castel Booloader Mode..."));

    // With five polls from one request to the next, three requests fit into eleven polls only if
    // the first does not wait for five polls to pass.
    for (int i = 0; i < 11; ++i)
        runner.pollAll();
    ASSERT_EQ (sender.sent.size(), 3u);
    EXPECT_EQ (sender.sent[0].description, "RequestCastel  BootLoader Mode");
    EXPECT_EQ (bytesOf (sender.sent[0].message), (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0x03, 0x30, 0xf7 }));

    // A second start replaces the request and the path; a cancel gives the device back.
    device->startFirmwareUpdate (juce::File ("/tmp/second.syx"));
    EXPECT_EQ (castelFirmwarePath, "/tmp/second.syx");
    EXPECT_TRUE (imp->isBootloaderRequestRunning());
    runner.cancelAll();
    EXPECT_EQ (device->getStatus(), DeviceStatus::OPERATION_CANCELLED);
    device->stopFirmwareUpdate();
    EXPECT_FALSE (imp->isBootloaderRequestRunning());
    castelFirmwarePath = {};
}

TEST (CastelEmulation, TheBootloaderRequestRestartsTheKeyboardUnderItsBootloaderId)
{
    EmulatedMidiHub hub;
    auto& keyboard = hub.add<EmulatedCastel>();
    RecordingSender sender;
    sender.connect (hub, keyboard.getPortIdentifier());
    sender.sendToMidiOutputs (Castel::castelBootloaderModeRequest(), {});
    ASSERT_TRUE (LumenTest::hubDone (hub));
    sender.disconnect();
    EXPECT_TRUE (keyboard.isInBootloader());
    // The port name checked below is also the one the device class gives for normal use, so the
    // identifier is what tells the two modes apart: 12DA here, 12DB for the running keyboard.
    EXPECT_TRUE (keyboard.getPortIdentifier().containsIgnoreCase ("12DA"));
    EXPECT_EQ (keyboard.getPortName(), "VARLOWE Castel");
}
