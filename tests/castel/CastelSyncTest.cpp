/*
 * Drives a keyboard sync by hand in both directions and checks what goes out and how a pass ends.
 * Each poll lets the running pass send at most one message into the recording sender. For a read,
 * the test then plays the keyboard and feeds a reply through the device before the next poll moves
 * on. A pass closes on the poll after its last block, so the final status is read only then. The
 * table has 67 blocks, which is where the loop and poll counts come from.
 */
#include "CastelTestSupport.h"

using namespace Lumenstation;
using namespace CastelTest;

namespace
{
    /** One poll is one 10 ms tick of the sync. */
    struct SyncFixture : KeyboardFixture
    {
        SyncFixture() { device->setStatus (DeviceStatus::DEVICE_READY); }

        void poll (int n = 1)
        {
            for (int i = 0; i < n; ++i)
                runner.pollAll();
        }

        /** Answers the last request with its block: the index and one byte of value per item. */
        void answerLastRequest (int value)
        {
            // Needs at least one sent message. Seven header bytes come first, so byte 7 is the
            // command and byte 8 the index of the block.
            const auto& last = sender.sent.back().message;
            const int command = last.getSysExData()[7], index = last.getSysExData()[8];
            std::vector<int> reply { command, index };
            // The index byte stands for item 0, so the values start at item 1.
            for (auto& b : Castel::blockTable())
                if (b.command == command && b.items[0].number == index)
                    for (size_t j = 1; j < b.items.size(); ++j)
                        reply.push_back (value);
            receive (fromKeyboard (reply));
        }
    };
}

TEST_F (SyncFixture, AReadRequestsEachBlockInTableOrderAndEndsReadyAndSynced)
{
    device->startSyncFromDevice();
    ASSERT_EQ (device->getStatus(), DeviceStatus::DEVICE_BUSY);
    EXPECT_EQ (runner.getTitles(), juce::StringArray ("Syncing..."));
    device->startSendToDevice();   // ignored while the read runs
    EXPECT_EQ (runner.getTitles().size(), 1);

    std::vector<int> commands;
    for (int i = 0; i < 67; ++i)
    {
        poll();
        ASSERT_EQ ((int) sender.sent.size(), i + 1);
        commands.push_back (sender.sent.back().message.getSysExData()[7]);
        EXPECT_EQ (sender.sent.back().message.getSysExDataSize(), 9);   // a request: command and index
        if (i == 1)
        {
            // A reply for another block is stored but does not answer the request.
            receive (fromKeyboard ({ 0x36, 0x05, 0x04 }));
            EXPECT_EQ (value ("Knob6Mode"), 4);
            // The second block is still open, and one more 10 ms tick is too early for a resend,
            // so the count stays at 2.
            poll();
            ASSERT_EQ ((int) sender.sent.size(), i + 1);
        }
        answerLastRequest (1);
    }
    // The 67th answer does not end the pass by itself; it takes one more poll to set the final
    // status.
    poll();

    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_TRUE (device->isSyncedFromDevice());
    EXPECT_EQ (sender.sent[0].description, "Get Knob1Mode");
    EXPECT_EQ (sender.sent[38].description, "Get RibbonMode");
    EXPECT_EQ (sender.sent[66].description, "Get UserMidiChannel");
    // The counts add up to 67. The first four make 9 + 9 + 4 + 16 = 38, so sent[38] is the single
    // 0x3c block.
    std::vector<int> expectedOrder;
    for (auto [command, count] : std::vector<std::pair<int, int>> { { 0x36, 9 }, { 0x37, 9 }, { 0x38, 4 }, { 0x39, 16 }, { 0x3c, 1 },
                                                                    { 0x43, 20 }, { 0x3f, 1 }, { 0x41, 1 }, { 0x40, 1 }, { 0x3e, 1 },
                                                                    { 0x3d, 1 }, { 0x3a, 1 }, { 0x3b, 1 }, { 0x42, 1 } })
        expectedOrder.insert (expectedOrder.end(), (size_t) count, command);
    EXPECT_EQ (commands, expectedOrder);
    EXPECT_EQ (value ("PadLedBrightness"), 1);
}

TEST_F (SyncFixture, ASilentKeyboardIsAskedFiveTimesPerBlockAndReportedNotResponding)
{
    device->startSyncFromDevice();
    // Five requests, 5 polls apart, take 25 polls per block. The last block is first asked at poll
    // 66 * 25 + 1 = 1651 and given up at poll 1676.
    poll (67 * 25 + 1);

    EXPECT_EQ (sender.count ("Resend Request"), 67 * 4);
    EXPECT_EQ ((int) sender.sent.size(), 67 * 5);
    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_NOT_RESPONDING);
    EXPECT_FALSE (device->isSyncedFromDevice());
    EXPECT_EQ (imp->getParamSync().getSkipped(), 67);

    // The resends of one block come 50 ms apart; the next block goes out as the last is given up.
    EXPECT_EQ (sender.sent[5].description, "Get Knob2Mode");
}

TEST_F (SyncFixture, ABlockThatNeverAnswersIsSkippedAndTheUserIsTold)
{
    device->startSyncFromDevice();
    // Ends when pollAll returns false; the poll limit only keeps a pass that never finishes from
    // hanging the test. The 0x42 block comes last, so 66 blocks are answered before it.
    for (int polls = 0; polls < 67 * 30 && runner.pollAll();)
    {
        ++polls;
        const auto& last = sender.sent.back();
        const bool isGlobal = last.message.getSysExData()[7] == 0x42;
        if (! isGlobal && last.description.startsWith ("Get "))
            answerLastRequest (1);
    }

    // One skipped block still ends in DEVICE_READY, unlike a read where all 67 are skipped, but
    // the device does not count as synced.
    EXPECT_EQ (imp->getParamSync().getSkipped(), 1);
    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_FALSE (device->isSyncedFromDevice());
    EXPECT_EQ (dialogs.getMessageBoxes().size(), 1u);
}

TEST_F (SyncFixture, AWriteSendsOneSetPerBlockAndNeverAResend)
{
    device->startSendToDevice();
    EXPECT_EQ (runner.getTitles(), juce::StringArray ("Loading"));
    // A write waits for no answers: 67 polls send one block each and the 68th closes the pass.
    poll (68);

    ASSERT_EQ (sender.sent.size(), 67u);
    EXPECT_EQ (sender.sent[0].description, "Set Knob1Mode");
    // The header and command make 8 bytes and the payload 29, where a request carries only the
    // index.
    EXPECT_EQ (sender.sent[0].message.getSysExDataSize(), 8 + 29);
    EXPECT_EQ (sender.sent[66].description, "Set UserMidiChannel");
    EXPECT_EQ (sender.count ("Resend Request"), 0);
    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_TRUE (device->isSentToDevice());
}

TEST_F (SyncFixture, ACancelledReadKeepsWhatArrivedAndANewReadStartsAfresh)
{
    device->startSyncFromDevice();
    poll();
    answerLastRequest (2);
    runner.cancelAll();
    EXPECT_EQ (device->getStatus(), DeviceStatus::OPERATION_CANCELLED);
    EXPECT_EQ (value ("Knob1Mode"), 2);   // what arrived stays

    // stopSync ends a running pass; the next start begins again from the first block.
    device->startSyncFromDevice();
    device->stopSync();
    EXPECT_EQ (device->getStatus(), DeviceStatus::OPERATION_CANCELLED);
    device->startSyncFromDevice();
    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_BUSY);
    // Knob1Mode was already answered in the first read, so a pass that carried on from there would
    // ask for Knob2Mode.
    poll();
    EXPECT_EQ (sender.sent.back().description, "Get Knob1Mode");
}
