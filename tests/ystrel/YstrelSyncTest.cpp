#include "KeyboardFixture.h"

using namespace Lumenstation;
using namespace YstrelTest;

namespace
{
    /** One poll is one 20 ms tick of the sync. */
    struct SyncFixture : KeyboardFixture
    {
        SyncFixture() { device->setStatus (DeviceStatus::DEVICE_READY); }

        void poll (int n = 1)
        {
            for (int i = 0; i < n; ++i)
                runner.pollAll();
        }

        /** Answers the last Get with every value of its command set to the given value. */
        void answerLastGet (int value)
        {
            const auto& last = sender.sent.back().message;
            std::vector<int> reply;
            for (int i = 7; i < last.getSysExDataSize(); ++i)
                reply.push_back (last.getSysExData()[i]);
            const auto mapping = Ystrel::sysExMappingFor (Ystrel::buildSyncList()[(size_t) requests++]);
            for (size_t p = 0; p < mapping.parameters.size(); ++p)
                reply.push_back (value);
            std::vector<juce::uint8> body { 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f };
            for (auto b : reply) body.push_back ((juce::uint8) b);
            receive (juce::MidiMessage::createSysExMessage (body.data(), (int) body.size()));
        }

        int requests = 0;
    };
}

TEST_F (SyncFixture, AProductInfoReplyReportsBothVersions)
{
    receive (fromKeyboard ({ 0x00, 0x00, 0x00, 0x01, 0x01, 0x02, 0x03 }));
    receive (fromKeyboard ({ 0x00, 0x00, 0x00, 0x01, 0x01, 0x02 }));   // too short: a plain message
    EXPECT_EQ (sender.versions, (std::vector<std::pair<int, int>> { { 1, 0x010203 } }));
}

TEST_F (SyncFixture, AReadPassAsksEachCommandAndEndsReadyAndSynced)
{
    device->startSyncFromDevice();
    ASSERT_EQ (device->getStatus(), DeviceStatus::DEVICE_BUSY);
    EXPECT_EQ (runner.getTitles(), juce::StringArray ("Syncing..."));

    // A second start while busy does nothing.
    device->startSyncFromDevice();
    EXPECT_EQ (runner.getTitles().size(), 1);

    for (int i = 0; i < 100; ++i)
    {
        poll();
        ASSERT_EQ ((int) sender.sent.size(), i + 1);
        if (i == 1)
        {
            // A reply for another pad index is stored but does not answer the request.
            receive (fromKeyboard ({ 0x40, 0x05, 0x11, 0x00, 0x00 }));
            EXPECT_EQ (imp->getState().getValue (Ystrel::firstPad + 3 * 5), 0x11);
            poll();
            ASSERT_EQ ((int) sender.sent.size(), i + 1);
        }
        answerLastGet (1);
    }
    poll();

    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_TRUE (device->isSyncedFromDevice());
    EXPECT_EQ (sender.sent[0].description, "Get PitchBendRange");
    EXPECT_EQ (sender.sent[99].description, "Get Knob8BankBMax");
    EXPECT_EQ (imp->getState().getValue (Ystrel::knobBank), 1);
}

TEST_F (SyncFixture, ASilentKeyboardIsAskedFourTimesPerCommandAndReportedNotResponding)
{
    device->startSyncFromDevice();
    int polls = 0;
    while (runner.pollAll())
        ++polls;

    // 20 polls (400 ms) per command; the next Get goes out in the poll of the give-up.
    EXPECT_EQ (polls + 1, 100 * 20 + 1);
    EXPECT_EQ (sender.sent.size(), 400u);
    EXPECT_EQ (sender.count ("Resend Request"), 300);
    EXPECT_EQ (sender.sent[1].description, "Resend Request");
    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_NOT_RESPONDING);
    EXPECT_FALSE (device->isSyncedFromDevice());
    EXPECT_EQ (imp->getParamSync().getSkipped(), 100);
}

TEST_F (SyncFixture, AReadWithSomeCommandsUnansweredEndsReadyButNotSynced)
{
    device->startSyncFromDevice();
    for (int i = 0; i < 100; ++i)
    {
        poll();
        if (i == 0)
            poll (20);           // the first command never answers
        else
            answerLastGet (0);
    }
    poll();

    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_FALSE (device->isSyncedFromDevice());
    EXPECT_EQ (imp->getParamSync().getSkipped(), 1);
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
}

TEST_F (SyncFixture, AWritePassSendsEveryCommandWithTheValuesOfTheMoment)
{
    device->startSendToDevice();
    EXPECT_EQ (runner.getTitles(), juce::StringArray ("Loading"));

    // A read asked for meanwhile is ignored.
    imp->startSyncFromDevice();
    EXPECT_EQ (runner.getTitles().size(), 1);

    poll();
    imp->getState().setValue (Ystrel::luminance, 100);   // changed before its Set is built
    while (runner.pollAll()) {}

    ASSERT_EQ (sender.sent.size(), 100u);
    EXPECT_EQ (sender.sent[0].description, "Set PitchBendRange");
    EXPECT_EQ (sender.sent[5].description, "Set Luminance");
    EXPECT_EQ (bytesOf (sender.sent[5].message), (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x4b, 0x00, 0x00, 0x64, 0xf7 }));
    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_TRUE (device->isSentToDevice());
}

TEST_F (SyncFixture, FavouriteAnswersAndReloadNoticesStartAReadEvenWhileBusy)
{
    for (int command : { 0x42, 0x1d })
    {
        runner.cancelAll();
        device->setStatus (DeviceStatus::DEVICE_BUSY);
        const auto before = runner.getTitles().size();

        receive (fromKeyboard ({ command, 0x02 }));
        EXPECT_EQ (runner.getTitles().size(), before + 1) << command;
        EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_BUSY);
        EXPECT_TRUE (imp->getParamSync().isRunning());
    }
}

TEST_F (SyncFixture, CancellingEndsOnlyThePassItBelongsTo)
{
    device->startSyncFromDevice();
    imp->stopSync();
    EXPECT_EQ (device->getStatus(), DeviceStatus::OPERATION_CANCELLED);

    // The window of a finished pass reports its cancel late, after a new pass began.
    device->setStatus (DeviceStatus::DEVICE_READY);
    device->startSendToDevice();
    ASSERT_TRUE (imp->getParamSync().isRunning());
    runner.cancelAll();   // cancels the running (new) pass only
    EXPECT_EQ (device->getStatus(), DeviceStatus::OPERATION_CANCELLED);

    device->setStatus (DeviceStatus::DEVICE_READY);
    device->startSyncFromDevice();
    imp->stopSync();
    imp->stopSync();      // a second cancel finds nothing running
    EXPECT_EQ (device->getStatus(), DeviceStatus::OPERATION_CANCELLED);
}
