#include "FennickTestSupport.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/bootloader/BootloaderFamily.h"
#include "devices/fennick/FennickFirmware.h"
#include "devices/fennick/FennickProtocol.h"
#include "support/TestClock.h"

using namespace Lumenstation;
using namespace FennickTest;
using Bytes = std::vector<juce::uint8>;

namespace
{
    Bytes rawOf (const juce::MidiMessage& m) { return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()); }

    /** A firmware file of our own: plain content scrambled with the key. */
    juce::File writeFirmware (const juce::String& name, Bytes plain)
    {
        // A name used again overwrites the earlier file, which lets a loop reuse one name. The key
        // is applied in place to the by-value copy, so the caller's plain bytes stay available for
        // comparison.
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumen-fennick-tests").getChildFile (name);
        file.getParentDirectory().createDirectory();
        FennickFirmwareFile::applyKey (plain.data(), plain.size());
        file.replaceWithData (plain.data(), plain.size());
        return file;
    }

    /** Three firmware messages in the Fennick frame, with bytes between them. */
    Bytes threeMessages()
    {
        Bytes plain;
        for (int m = 0; m < 3; ++m)
        {
            // 13 bytes, differing between messages only in the tenth, which holds 0, 1 or 2. A
            // lost, repeated or reordered message therefore shows up in the received image.
            const Bytes message { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x10, (juce::uint8) m, 0x11, 0x22, 0xf7 };
            plain.insert (plain.end(), message.begin(), message.end());
        }
        return plain;
    }

    /** Stands in for the bootloader-mode implementation's part of the hand-shake: an answer with
        command 01, 02 or 03 acknowledges the transfer's last message. */
    struct AnswerHandShake : public Device
    {
        void processIncomingMidi() override
        {
            for (const auto& m : processingMessages)
            {
                // dataOf leaves out the leading 0xf0, so index 5 is the seventh raw byte and index
                // 7 the command. The size is tested first because shorter messages may arrive. The
                // command 0x10 of threeMessages() lies outside 1 to 3 and would release nothing.
                const auto d = dataOf (m);
                if (transfer != nullptr && d.size() >= 8 && d[5] == 0x42 && d[7] >= 1 && d[7] <= 3)
                    transfer->acknowledge();
            }
        }
        // Not owned. Null means answers still arrive but release nothing, which is how tests
        // simulate a missing answer.
        FirmwareTransferStepper* transfer = nullptr;
    };

    /** The emulated Fennick in its bootloader, the stand-in device and a transfer between them. */
    struct BootloaderSetup
    {
        BootloaderSetup() : emulated (hub.add<EmulatedFennick>())
        {
            // Bootloader mode comes first, so that the identifier read below is the one the
            // emulation has in that mode.
            emulated.enterBootloader();
            sender.device = &device;
            sender.connect (hub, emulated.getPortIdentifier());
        }

        ~BootloaderSetup()
        {
            sender.disconnect();
            EXPECT_TRUE (LumenTest::hubDone (hub));
        }

        void start (const juce::File& file, int timeoutMs = 5000)
        {
            transfer = std::make_unique<FennickFirmwareTransfer> (sender, device, file, timeoutMs);
            device.transfer = transfer.get();
        }

        /** One poll at clockMs, then the bootloader's answer (if any) is handed over; the next
            poll comes a poll interval later on that clock, as the program's runner polls. */
        bool poll()
        {
            // The result is what pollAt returned before the answer was handed over. The poll that
            // sends the last message therefore still returns true, although the device may already
            // be done when poll() returns. With a 50 ms interval the polls fall at 0, 50, 100 and
            // so on.
            const bool going = transfer->pollAt (clockMs);
            clockMs += transfer->getPollInterval();
            EXPECT_TRUE (LumenTest::hubDone (hub)) << "the bootloader was not done";
            LumenTest::handOverPostedMessages();
            return going;
        }

        double clockMs = 0;

        // Must stay declared before emulated: members are initialised in declaration order, and
        // emulated is created through hub.
        EmulatedMidiHub hub;
        EmulatedFennick& emulated;
        AnswerHandShake device;
        Sender sender;
        // Declared last so that it is destroyed first, while the sender and device it was given
        // still exist.
        std::unique_ptr<FennickFirmwareTransfer> transfer;
    };
}

TEST (FennickFirmwareFile, MessagesOfTheUnscrambledContent)
{
    struct Case { Bytes plain; std::vector<Bytes> messages; };
    // An empty messages list means the load must fail. In the second case the bytes outside 0xf0
    // to 0xf7 are skipped; in the third, a new 0xf0 drops the message begun before it. In the
    // last, 0x85 inside the second message refuses the whole file, so the complete first message
    // is not returned either.
    const Case cases[] {
        { { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0xf7 }, { { 0xf0, 0x01, 0xf7 }, { 0xf0, 0x02, 0xf7 } } },
        { { 0x11, 0xf0, 0x01, 0xf7, 0x22 }, { { 0xf0, 0x01, 0xf7 } } },
        { { 0xf0, 0x01, 0xf0, 0x02, 0xf7 }, { { 0xf0, 0x02, 0xf7 } } },
        // Refused, giving no message: none in the file, or one that is not MIDI.
        { { 0xf0, 0x01, 0x02 }, {} },
        { { 0xf7, 0x05 }, {} },
        { { 0xf0, 0x01, 0xf7, 0xf0, 0x02, 0x85, 0xf7 }, {} },
    };

    for (const auto& c : cases)
    {
        const auto file = writeFirmware ("case.fw", c.plain);
        // Starts with one message in the list, so an empty result proves that the loader clears
        // old content even when it refuses the file.
        std::vector<juce::MidiMessage> messages { juce::MidiMessage() };
        EXPECT_EQ (FennickFirmwareFile::loadFirmwareMessages (file, messages, BootloaderFamilies::fennick().emptyFirmwareFile).wasOk(),
                   ! c.messages.empty());
        std::vector<Bytes> got;
        for (const auto& m : messages)
            got.push_back (rawOf (m));
        EXPECT_EQ (got, c.messages);
    }

    // The key really scrambles: the stored bytes are not the plain ones.
    juce::MemoryBlock stored;
    writeFirmware ("plain.fw", threeMessages()).loadFileAsData (stored);
    EXPECT_NE (Bytes ((const juce::uint8*) stored.getData(), (const juce::uint8*) stored.getData() + stored.getSize()), threeMessages());

    std::vector<juce::MidiMessage> none { juce::MidiMessage() };
    EXPECT_TRUE (FennickFirmwareFile::loadFirmwareMessages (juce::File ("/nonexistent/firmware.fw"), none,
                                                              BootloaderFamilies::fennick().emptyFirmwareFile).failed());
    EXPECT_TRUE (none.empty());
}

TEST (FennickFirmwareTransfer, OneMessagePerAnswerAndTheImageEqualsTheFile)
{
    BootloaderSetup setup;
    setup.start (writeFirmware ("three.fw", threeMessages()));
    EXPECT_EQ (setup.transfer->getPollInterval(), 50);

    std::vector<double> progress;
    std::vector<bool> done;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE (setup.poll());
        progress.push_back (setup.transfer->getProgress());
        done.push_back (setup.device.getStatus() == DeviceStatus::FIRMWARE_UPDATE_DONE);
    }
    EXPECT_EQ (progress, (std::vector<double> { 1.0 / 3.0, 2.0 / 3.0, 1.0 }));
    EXPECT_EQ (setup.sender.descriptions(), juce::StringArray ({ "FW UPDATE 1/3", "FW UPDATE 2/3", "FW UPDATE 3/3" }));
    EXPECT_EQ (done, (std::vector<bool> { false, false, true })) << "the answer to the last message ends the update";

    // Only the fourth poll reports the end, and it must leave the status set by the last answer
    // unchanged.
    EXPECT_FALSE (setup.poll());
    EXPECT_EQ (setup.device.getStatus(), DeviceStatus::FIRMWARE_UPDATE_DONE);
    EXPECT_EQ (setup.emulated.getFirmwareImage(), threeMessages());
}

TEST (FennickFirmwareTransfer, WithoutAnAnswerTheNextMessageWaits)
{
    BootloaderSetup setup;
    setup.start (writeFirmware ("three.fw", threeMessages()));
    setup.device.transfer = nullptr;   // answers arrive but nobody releases the transfer
    // Five polls cover 0 to 200 ms, far below the 5000 ms time-out, so the transfer must keep
    // waiting rather than fail.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (setup.poll());
    EXPECT_EQ (setup.sender.sent.size(), 1u);
}

TEST (FennickFirmwareTransfer, FailuresEndTheTransfer)
{
    // refused is a zero-based message index, with -1 for none. expectedSent includes the message
    // that failed, since it had already gone out: refusing index 1 gives 2.
    struct Case { const char* what; int refused; int unplugAfter; Bytes content; int expectedSent; };
    const Case cases[] {
        { "second message refused", 1, 0, threeMessages(), 2 },
        { "unplugged after the first message", -1, 2, threeMessages(), 2 },
        { "no message in the file", -1, 0, { 0x11, 0x22 }, 0 },
    };

    for (const auto& c : cases)
    {
        BootloaderSetup setup;
        setup.emulated.refuseFirmwareMessage (c.refused);
        setup.emulated.unplugAfterMessages (c.unplugAfter);
        setup.start (writeFirmware ("fault.fw", c.content), 150);

        // The 150 ms time-out is three poll intervals, so an unanswered message fails within a few
        // rounds. The limit of 100 only keeps a transfer that never ends from hanging the test.
        for (int i = 0; i < 100 && setup.poll(); ++i) {}

        EXPECT_EQ (setup.device.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED) << c.what;
        EXPECT_EQ ((int) setup.sender.sent.size(), c.expectedSent) << c.what;
    }

    BootloaderSetup setup;
    setup.start (writeFirmware ("three.fw", threeMessages()));
    setup.poll();
    // Cancelled with one of three messages sent: the status must tell this apart from a failure.
    setup.transfer->cancelled();
    EXPECT_EQ (setup.device.getStatus(), DeviceStatus::OPERATION_CANCELLED);
}

// The program's runner polls at real time; a test's runner at its own clock, which alone decides
// when an answer's wait runs out, however long the machine takes.
TEST (FennickFirmwareTransfer, TheAnswerTimeOutCountsOnTheRunnersClock)
{
    BootloaderSetup setup;
    setup.start (writeFirmware ("three.fw", threeMessages()));
    setup.device.transfer = nullptr;   // no answer releases the transfer

    ManualTaskRunner runner;
    // The runner owns the transfer from here and setup.transfer is empty, so setup.poll() must not
    // be called any more.
    auto task = runner.start ("Firmware Update", true, std::move (setup.transfer));
    runner.pollDueAt (50);
    ASSERT_EQ (setup.sender.sent.size(), 1u);

    // The message went out at 50, so 5050 is exactly 5000 ms later and still within the wait. The
    // poll at 5100 is the first one beyond it.
    runner.pollDueAt (5050);
    EXPECT_TRUE (task->isRunning()) << "5 s after the message went out, its answer is still awaited";
    EXPECT_NE (setup.device.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);

    runner.pollDueAt (5100);
    EXPECT_FALSE (task->isRunning());
    EXPECT_EQ (setup.device.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_EQ (setup.sender.sent.size(), 1u);
}

TEST (FennickFirmwareTransfer, AFileLargerThanTheKeyboardTakesIsRefusedUnsent)
{
    for (const auto& c : DeviceTest::firmwareFileBoundCases())
    {
        SCOPED_TRACE (c.size);
        DeviceTest::RecordingLogger log;
        auto plain = threeMessages();
        // The zeros follow the last 0xf7 and belong to no message, so padding changes the file's
        // size but not what would be sent. The limit is inclusive: 16777216 bytes pass, one more
        // is refused.
        plain.resize (c.size, 0);
        BootloaderSetup setup;
        setup.start (writeFirmware ("large.fw", plain));
        for (int i = 0; i < 10 && setup.poll(); ++i) {}

        EXPECT_EQ (setup.sender.sent.size(), c.sent);
        EXPECT_EQ (setup.device.getStatus(), c.status);
        EXPECT_EQ (log.contains ("large.fw: it is too large (16777217 bytes, at most 16777216)"), c.sent == 0);
    }
}

TEST (FennickFirmwareTransfer, TheFactoryMakesATransferOfTheFile)
{
    BootloaderSetup setup;
    auto transfer = makeFennickFirmwareTransfer (setup.sender, setup.device, writeFirmware ("three.fw", threeMessages()));
    ASSERT_NE (dynamic_cast<FennickFirmwareTransfer*> (transfer.get()), nullptr);
    // Counted without a single poll, so the messages must already be loaded when the factory
    // returns.
    EXPECT_EQ (dynamic_cast<FennickFirmwareTransfer*> (transfer.get())->getNumMessages(), 3);
}

//==============================================================================
TEST (FennickBootloaderRequest, RepeatsEveryFivePollsAndTheDeviceComesBackAsItsBootloader)
{
    DirectFennick setup;
    const auto file = writeFirmware ("update.fw", threeMessages());
    // No firmware goes out here: the path is kept in fennickFirmwarePath and a runner task starts
    // asking for the bootloader.
    setup.device->startFirmwareUpdate (file);

    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    EXPECT_EQ (fennickFirmwarePath, file.getFullPathName());
    EXPECT_EQ (setup.runner.getTitles(), juce::StringArray ("Fennick Booloader Mode..."));
    EXPECT_TRUE (setup.imp().isBootloaderRequestRunning());

    std::vector<int> sentAfterPoll;
    for (int i = 0; i < 11; ++i)
    {
        setup.runner.pollAll();
        sentAfterPoll.push_back ((int) setup.sender.sent.size());
    }
    // Requests go out on polls 1, 6 and 11.
    EXPECT_EQ (sentAfterPoll, (std::vector<int> { 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3 }));
    EXPECT_EQ (setup.sender.sent[0].description, "RequestFennick  BootLoader Mode");
    EXPECT_EQ (dataOf (setup.sender.sent[0].message), (std::vector<int> { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x03, 0x30 }));

    ASSERT_TRUE (LumenTest::hubDone (setup.hub));
    EXPECT_TRUE (setup.emulated.isInBootloader());
    EXPECT_TRUE (setup.emulated.getPortIdentifier().contains ("PID_1292"));
    // Three requests were sent but only one counts, so repeats must not count again once the
    // device has switched.
    EXPECT_EQ (setup.emulated.getNumBootloaderRequests(), 1);

    // Cancelling ends the attempt as every family's request does: the status machine hears it.
    setup.runner.cancelAll();
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::OPERATION_CANCELLED);
    setup.device->stopFirmwareUpdate();
    EXPECT_FALSE (setup.imp().isBootloaderRequestRunning());
    // This variable outlives the test, so it is emptied to keep the path from reaching later
    // tests.
    fennickFirmwarePath.clear();
}

TEST (FennickEmulatedBootloader, AnswersItsProductInfo)
{
    BootloaderSetup setup;
    setup.sender.sendToMidiOutputs (Fennick::bootloaderProductInfoRequest(), "Product Info Request");
    ASSERT_TRUE (LumenTest::hubDone (setup.hub));
    const auto answers = setup.emulated.getSentMessages();
    ASSERT_EQ (answers.size(), 1u);
    const auto d = dataOf (answers[0]);
    ASSERT_EQ (d.size(), 14u);
    // Command 0 is outside the 1 to 3 that AnswerHandShake accepts, so this answer could not
    // release a transfer.
    EXPECT_EQ (d[7], 0x00);
    EXPECT_EQ ((std::vector<int> (d.begin() + 11, d.end())), (std::vector<int> { 1, 0, 0 }));
    EXPECT_EQ (setup.emulated.getNumFirmwareMessages(), 0);
}
