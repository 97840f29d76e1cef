/*
 * Exercises an emulated MIDI hub, which carries messages between opened ports and emulated devices
 * on its own thread. The fixture plugs in two devices that echo what they get; a test opens ports
 * by identifier, starts the input, sends, waits with hubDone and only then takes what the callback
 * collected, since answers come from another thread. Timing tests measure real time or step the
 * hub's clock by hand to just before and onto the moment something is due. The rest covers
 * unplugging, bootloader switches, faults, restarts, held answers and ports that outlive their
 * hub.
 */
#include <gtest/gtest.h>

#include "EmulationTestSupport.h"
#include "emulation/EmulatedMidiDeviceRestarter.h"
#include "emulation/EmulatedMidiHub.h"
#include "support/HubWaits.h"

using namespace Lumenstation;

namespace
{
    /** Answers every message with the same message; a note-on answers twice. */
    struct EchoDevice : EmulatedDevice
    {
        using EmulatedDevice::EmulatedDevice;
        // Runs off the test's thread while the test reads and sets the flags, hence the atomics.
        // The thread flag is only ever raised here, so one call on the message thread stays
        // visible whatever follows.
        void handleMessage (const juce::MidiMessage& m) override
        {
            send (m);
            // exchange clears the request as it reads it, so one setting causes one switch.
            if (switchOnNextMessage.exchange (false))
                enterBootloader();
            answeredOnMessageThread = answeredOnMessageThread
                                      || juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
        void modeChanged() override { ++modeChanges; }
        std::atomic<bool> answeredOnMessageThread { false };
        std::atomic<int> modeChanges { 0 };
        std::atomic<bool> switchOnNextMessage { false };
    };

    // Eight raw bytes, six of them data between 0xf0 and 0xf7; the length checks in FaultSwitches
    // count from those six.
    const auto sysEx = messageOf ({ 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x00, 0xf7 });

    struct HubFixture : ::testing::Test
    {
        // Must be declared before a and b: they refer to devices made by its add, and members are
        // initialised in the order of declaration.
        EmulatedMidiHub hub;
        EchoDevice& a = hub.add<EchoDevice> ("HALVO", "usb#VID_0483&PID_128F#1");
        EchoDevice& b = hub.add<EchoDevice> ("Dalvester Tarvik", "usb#VID_0483&PID_7004#2");
        CollectingCallback callback;

        /** Opens both ports of a device and sends one message through them. */
        std::vector<juce::MidiMessage> roundTrip (const juce::String& identifier, const juce::MidiMessage& m)
        {
            // The ports live until the function returns, so the answers are taken before they
            // close. A port that cannot be opened gives an empty list, which the caller sees as a
            // missing answer.
            auto in = hub.openInput (identifier, &callback);
            auto out = hub.openOutput (identifier);
            if (in == nullptr || out == nullptr)
                return {};
            in->start();
            out->sendMessageNow (m);
            EXPECT_TRUE (LumenTest::hubDone (hub));
            return callback.take();
        }
    };
}

TEST_F (HubFixture, ListsPluggedDevicesInOrderWithSharedNameAndIdentifier)
{
    for (auto ports : { hub.getInputs(), hub.getOutputs() })
    {
        ASSERT_EQ (ports.size(), 2);
        EXPECT_EQ (ports[0].name, "HALVO");
        EXPECT_EQ (ports[0].identifier, "usb#VID_0483&PID_128F#1");
        EXPECT_EQ (ports[1].name, "Dalvester Tarvik");
    }

    a.unplug();
    ASSERT_EQ (hub.getInputs().size(), 1);
    EXPECT_EQ (hub.getInputs()[0].name, "Dalvester Tarvik");
    a.replug();
    EXPECT_EQ (hub.getOutputs().size(), 2);
}

TEST_F (HubFixture, AnswersArriveFromTheHubThreadAndReachOnlyTheDevicesOwnInput)
{
    // A second listener, on the other device, would show an answer delivered to the wrong input.
    CollectingCallback other;
    auto otherIn = hub.openInput (b.getPortIdentifier(), &other);
    otherIn->start();

    const auto got = roundTrip (a.getPortIdentifier(), sysEx);
    ASSERT_EQ (got.size(), 1u);
    EXPECT_EQ (bytesOf (got[0]), bytesOf (sysEx));
    EXPECT_FALSE (callback.onMessageThread);
    EXPECT_FALSE (a.answeredOnMessageThread);
    EXPECT_TRUE (other.take().empty());

    ASSERT_EQ (a.getReceivedMessages().size(), 1u);
    EXPECT_EQ (bytesOf (a.getReceivedMessages()[0]), bytesOf (sysEx));
    EXPECT_EQ (b.getNumReceived(), 0);
}

TEST_F (HubFixture, PortsThatCannotBeOpened)
{
    a.setBusy (true);
    EXPECT_EQ (hub.openInput (a.getPortIdentifier(), &callback), nullptr);
    EXPECT_EQ (hub.openOutput (a.getPortIdentifier()), nullptr);
    EXPECT_EQ (hub.getInputs().size(), 2) << "a busy port is still listed";
    // Cleared so that the refusals below have a cause of their own and the last line can show that
    // this device opens again.
    a.setBusy (false);

    EXPECT_EQ (hub.openInput ("no such port", &callback), nullptr);
    EXPECT_EQ (hub.openInput (a.getPortIdentifier(), nullptr), nullptr);
    b.unplug();
    EXPECT_EQ (hub.openOutput (b.getPortIdentifier()), nullptr);
    EXPECT_NE (hub.openOutput (a.getPortIdentifier()), nullptr);
}

TEST_F (HubFixture, AStoppedInputGetsNothingAndPortsOfAReplugedDeviceAreDead)
{
    auto in = hub.openInput (a.getPortIdentifier(), &callback);
    auto out = hub.openOutput (a.getPortIdentifier());
    in->start();
    in->stop();
    out->sendMessageNow (sysEx);
    ASSERT_TRUE (LumenTest::hubDone (hub));
    EXPECT_TRUE (callback.take().empty());
    EXPECT_EQ (a.getNumReceived(), 1) << "the device still got the message";

    // The old input runs again, so the silence that follows is due to the unplug and not to the
    // stop.
    in->start();
    a.unplug();
    a.replug();
    out->sendMessageNow (sysEx);
    a.sendRealtime (0xfe);
    ASSERT_TRUE (LumenTest::hubDone (hub));
    EXPECT_EQ (a.getNumReceived(), 1) << "a port opened before the unplug stays dead";
    EXPECT_TRUE (callback.take().empty());

    // The old input still shares this callback, so exactly one answer also shows that it got no
    // copy.
    EXPECT_EQ (roundTrip (a.getPortIdentifier(), sysEx).size(), 1u) << "ports opened again work";
}

TEST_F (HubFixture, BootloaderSwitchDropsThePortsAndReturnsUnderTheBootloaderIdentity)
{
    a.setBootloaderIdentity ("HALVO", "usb#VID_0483&PID_128E#1");
    a.setReconnectDelayMs (300);
    auto oldIn = hub.openInput (a.getPortIdentifier(), &callback);
    oldIn->start();
    // From here the hub's time moves only through advanceClock, so the test can stand at 299 ms
    // and then at 300 ms of the reconnect delay.
    hub.driveClockByHand();

    a.enterBootloader();
    // The mode changes at once; it is the ports that stay away for the delay.
    EXPECT_TRUE (a.isInBootloader());
    EXPECT_EQ (a.modeChanges, 1);
    ASSERT_TRUE (hub.advanceClock (299, LumenTest::hangMs));
    EXPECT_EQ (hub.getInputs().size(), 1) << "gone until the reconnect delay has passed";
    ASSERT_TRUE (hub.advanceClock (1, LumenTest::hangMs));
    auto ports = hub.getInputs();
    ASSERT_EQ (ports.size(), 2);
    EXPECT_EQ (ports[0].name, "HALVO");
    EXPECT_EQ (ports[0].identifier, "usb#VID_0483&PID_128E#1");

    a.sendRealtime (0xf8);
    ASSERT_TRUE (LumenTest::hubDone (hub));
    EXPECT_TRUE (callback.take().empty()) << "the application-mode port is dead";
    EXPECT_EQ (roundTrip ("usb#VID_0483&PID_128E#1", sysEx).size(), 1u);

    a.setReconnectDelayMs (0);
    a.leaveBootloader();
    EXPECT_EQ (hub.getInputs()[0].identifier, "usb#VID_0483&PID_128F#1") << "with no delay the switch is immediate";
    EXPECT_EQ (a.modeChanges, 2);
}

TEST_F (HubFixture, FaultSwitches)
{
    auto in = hub.openInput (a.getPortIdentifier(), &callback);
    auto out = hub.openOutput (a.getPortIdentifier());
    in->start();

    // The same two ports serve each step, so exchanges differ only in the fault switched on, and
    // each fault is switched off before the next is tried.
    auto exchange = [&] { out->sendMessageNow (sysEx); EXPECT_TRUE (LumenTest::hubDone (hub)); return callback.take(); };

    a.setSilent (true);
    EXPECT_TRUE (exchange().empty());
    a.setSilent (false);

    // The error is added to the six data bytes of the answer: 6 - 1 = 5 here, and 6 + 2 = 8 below.
    a.setAnswerLengthError (-1);
    auto got = exchange();
    ASSERT_EQ (got.size(), 1u);
    EXPECT_EQ (got[0].getSysExDataSize(), 5);
    a.setAnswerLengthError (2);
    got = exchange();
    ASSERT_EQ (got.size(), 1u);
    EXPECT_EQ (got[0].getSysExDataSize(), 8);
    a.setAnswerLengthError (0);

    // Clock and active sensing arrive as messages of their own ahead of the answer, so code that
    // took the first message for the answer would get the clock.
    a.setInterleaveRealtime (true);
    got = exchange();
    ASSERT_EQ (got.size(), 3u);
    EXPECT_TRUE (got[0].isMidiClock());
    EXPECT_TRUE (got[1].isActiveSense());
    EXPECT_TRUE (got[2].isSysEx());
    a.setInterleaveRealtime (false);

    a.setAnswerDelayMs (150);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    got = exchange();
    EXPECT_EQ (got.size(), 1u);
    // The limit leaves 10 ms for imprecise timers.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 140.0);
    a.setAnswerDelayMs (0);

    // The count starts at this call, whatever was received before: the next message is still
    // answered, the one after it unplugs the device.
    a.unplugAfterMessages (2);
    EXPECT_EQ (exchange().size(), 1u);
    EXPECT_TRUE (exchange().empty()) << "unplugged on the second message, before answering";
    EXPECT_FALSE (a.isPlugged());
    EXPECT_EQ (hub.getInputs().size(), 1);
}

TEST_F (HubFixture, OnAClockDrivenByHandDelaysWaitForTheClockNotForRealTime)
{
    auto in = hub.openInput (a.getPortIdentifier(), &callback);
    auto out = hub.openOutput (a.getPortIdentifier());
    in->start();
    hub.driveClockByHand();

    // An undelayed answer still comes at once.
    out->sendMessageNow (sysEx);
    ASSERT_TRUE (LumenTest::hubDone (hub));
    EXPECT_EQ (callback.take().size(), 1u);

    // A late answer waits for the clock, however much real time passes.
    a.setAnswerDelayMs (300);
    out->sendMessageNow (sysEx);
    // Real time runs past the 300 ms delay while the hub's clock stands still.
    juce::Thread::sleep (400);
    ASSERT_TRUE (hub.advanceClock (299, LumenTest::hangMs));
    EXPECT_TRUE (callback.take().empty()) << "not due before 300 ms of the hub's clock";
    ASSERT_TRUE (hub.advanceClock (1, LumenTest::hangMs));
    EXPECT_EQ (callback.take().size(), 1u);

    // A switch the device makes as it handles a message waits for the answer delay, and its
    // ports come back after the reconnect delay counted from then: one move of the clock past
    // both runs the one and then the other, each at its time.
    a.setReconnectDelayMs (500);
    a.switchOnNextMessage = true;
    out->sendMessageNow (sysEx);
    // The clock moves without a wait for the message to be taken. The checks therefore need
    // advanceClock to handle what was already sent at the old time; otherwise the switch would
    // fall due 300 ms after this move instead of 1 ms.
    ASSERT_TRUE (hub.advanceClock (299, LumenTest::hangMs));
    EXPECT_TRUE (a.isPlugged());
    EXPECT_FALSE (a.isInBootloader());
    // The clock stands 299 ms after the send. The next step ends at 799, past the switch at 300
    // and 1 ms short of the return at 800.
    const double before = hub.nowMs();
    ASSERT_TRUE (hub.advanceClock (500, LumenTest::hangMs));
    EXPECT_TRUE (a.isInBootloader());
    EXPECT_FALSE (a.isPlugged()) << "switched at 300 ms, not back before 800 ms";
    ASSERT_TRUE (hub.advanceClock (1, LumenTest::hangMs));
    EXPECT_TRUE (a.isPlugged());
    EXPECT_DOUBLE_EQ (hub.nowMs(), before + 501);
}

TEST_F (HubFixture, RestarterDropsAndReaddsEveryPort)
{
    // Unplugged before the restart, so the restarter has to tell a device it dropped itself from
    // one that was already away.
    b.unplug();
    EmulatedMidiDeviceRestarter restarter (hub, 300);
    EXPECT_TRUE (restarter.restartMidiDevices());
    EXPECT_EQ (restarter.getNumCalls(), 1);
    EXPECT_TRUE (hub.getInputs().isEmpty());
    ASSERT_TRUE (LumenTest::hubDone (hub));
    ASSERT_EQ (hub.getInputs().size(), 1) << "a device that was unplugged stays unplugged";
    EXPECT_EQ (hub.getInputs()[0].name, "HALVO");
}

namespace
{
    /** Context switches so far of this process's threads of that name; -1 where the system
        does not tell. */
    long long threadSwitches (const juce::String& name)
    {
        // Stays -1 if no thread of that name is found, which includes systems without /proc.
        long long total = -1;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            // Linux keeps 15 characters of a thread name, which EmulatedMidiHub just fills; a
            // longer name would be cut and not match. The file ends in a newline, hence the trim.
            if (task.getChildFile ("comm").loadFileAsString().trim() != name)
                continue;

            total = juce::jmax (total, 0LL);
            // Matches the voluntary and the nonvoluntary count alike, and adds both.
            for (const auto& line : juce::StringArray::fromLines (task.getChildFile ("status").loadFileAsString()))
                if (line.contains ("ctxt_switches:"))
                    total += line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        }
        return total;
    }
}

TEST_F (HubFixture, AnIdleHubSleepsUntilWorkArrivesAndDelayedWorkStillComesOnTime)
{
    // One exchange first, so the hub's thread is running and past its first work when the count is
    // read.
    ASSERT_EQ (roundTrip (a.getPortIdentifier(), sysEx).size(), 1u);

    const auto before = threadSwitches ("EmulatedMidiHub");
    if (before < 0)
    {
        GTEST_SKIP() << "no per-thread switch counts on this system";
    }

    juce::Thread::sleep (1000);
    // A thread polling every 5 ms would switch about 200 times in this second; the limit of two
    // leaves room for a stray wake-up.
    EXPECT_LE (threadSwitches ("EmulatedMidiHub") - before, 2) << "the hub thread woke up with nothing to do";

    // A sleeping hub still keeps a delayed answer's time.
    a.setAnswerDelayMs (300);
    auto in = hub.openInput (a.getPortIdentifier(), &callback);
    auto out = hub.openOutput (a.getPortIdentifier());
    in->start();
    const auto sent = juce::Time::getMillisecondCounterHiRes();
    out->sendMessageNow (sysEx);
    ASSERT_TRUE (LumenTest::hubDone (hub)) << "the hub woke up for the answer";
    const auto waited = juce::Time::getMillisecondCounterHiRes() - sent;
    EXPECT_EQ (callback.take().size(), 1u);
    EXPECT_GE (waited, 290.0);
}

TEST (EmulatedMidiHub, PortsLeftOpenWhenTheHubGoesAreHarmless)
{
    CollectingCallback callback;
    std::unique_ptr<MidiPortLayer::InputPort> in;
    std::unique_ptr<MidiPortLayer::OutputPort> out;
    {
        EmulatedMidiHub hub;
        auto& d = hub.add<EchoDevice> ("X", "id");
        d.setAnswerDelayMs (1000); // an answer still queued at destruction, on a clock that stands still
        hub.driveClockByHand();
        in = hub.openInput ("id", &callback);
        out = hub.openOutput ("id");
        in->start();
        out->sendMessageNow (sysEx);
        // hubDone returns although an answer is queued, because that answer is not due until the
        // clock is moved. Its success shows that the device took the message, so an answer really
        // is waiting when the hub is destroyed.
        ASSERT_TRUE (LumenTest::hubDone (hub)) << "the device never took the message";
    }
    // Sending and stopping must do nothing without a hub, and the queued answer must not have been
    // delivered as the hub went away.
    out->sendMessageNow (sysEx);
    in->stop();
    EXPECT_TRUE (callback.take().empty());
}

// While the hold file exists the answers wait, those of every device and those given after the
// first, and once it is gone they all arrive in the order they were given.
TEST_F (HubFixture, AnswersWaitWhileTheHoldFileExistsAndThenArriveInOrder)
{
    const juce::TemporaryFile hold;
    // TemporaryFile only picks a name, so the file has to be created for the hold to apply.
    ASSERT_TRUE (hold.getFile().create().wasOk());
    hub.setHoldFile (hold.getFile());

    // Both inputs feed one callback, which makes the order of answers across the two devices
    // visible.
    auto inA = hub.openInput (a.getPortIdentifier(), &callback);
    auto outA = hub.openOutput (a.getPortIdentifier());
    auto inB = hub.openInput (b.getPortIdentifier(), &callback);
    auto outB = hub.openOutput (b.getPortIdentifier());
    inA->start();
    inB->start();

    const auto first = messageOf ({ 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x01, 0xf7 });
    const auto second = messageOf ({ 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x02, 0xf7 });
    const auto third = messageOf ({ 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x03, 0xf7 });
    outA->sendMessageNow (first);
    outB->sendMessageNow (second);
    outA->sendMessageNow (third);

    const auto until = [] (auto condition)
    {
        // Polls until the condition holds or hangMs has passed. The condition runs once more for
        // the result, so it must bear being repeated after it has come true.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) LumenTest::hangMs;
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);
        return condition();
    };
    // A count of 3 proves that the answers were given and kept back, which an empty callback alone
    // would not.
    ASSERT_TRUE (until ([&] { return hub.getNumHeldAnswers() == 3; }));
    EXPECT_TRUE (callback.take().empty());

    ASSERT_TRUE (hold.getFile().deleteFile());
    std::vector<juce::MidiMessage> got;
    // take empties the callback, so each poll adds what it finds to got; the answers may come in
    // several batches.
    ASSERT_TRUE (until ([&] { for (auto& m : callback.take()) got.push_back (m); return got.size() >= 3; }));
    EXPECT_EQ (bytesOf (got[0]), bytesOf (first));
    EXPECT_EQ (bytesOf (got[1]), bytesOf (second));
    EXPECT_EQ (bytesOf (got[2]), bytesOf (third));
    EXPECT_EQ (hub.getNumHeldAnswers(), 0);

    // With the file gone, answers go out at once again.
    outA->sendMessageNow (sysEx);
    EXPECT_TRUE (LumenTest::hubDone (hub));
    EXPECT_EQ (callback.take().size(), 1u);
}

// A hold file whose text names the first bytes of an answer lets the answers before it through,
// and holds it and those after it until the file goes; text that is no such bytes holds them all.
TEST_F (HubFixture, HoldFileTextNamesTheAnswerToHoldFrom)
{
    // The second and third share their first seven bytes and then go on with 0xf7 and 0x05, so a
    // text ending in 02 fits both and one ending in 02 05 only the third.
    const std::vector<juce::MidiMessage> sent {
        messageOf ({ 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x01, 0xf7 }),
        messageOf ({ 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x02, 0xf7 }),
        messageOf ({ 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x02, 0x05, 0xf7 }),
    };
    // The second field is the number of answers let through before the first match. With a text
    // ending in 02 that is one: the second answer matches, and the third waits behind it. With 02
    // 05 the second passes too, as it has 0xf7 at that place. Letter case and a line break at the
    // end make no difference.
    const struct { const char* text; size_t passing; } rows[] {
        { "",                             0 },
        { "f0 00 20 32 01 4f 02\n",       1 },
        { "F0 00 20 32 01 4F 02 05",      2 },
        { "f0 00 20 32 01 4f 03",         3 },   // no answer begins so: none is held
        { "f0 00 20 32 01 4f 01 f7 00 00", 3 },  // longer than any answer
        { "f0 0x 20",                     0 },   // not bytes in hex
    };

    auto in = hub.openInput (a.getPortIdentifier(), &callback);
    auto out = hub.openOutput (a.getPortIdentifier());
    in->start();

    const auto until = [] (auto condition)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) LumenTest::hangMs;
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);
        return condition();
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        const juce::TemporaryFile hold;
        // Written before the hub is told of the file, so no answer of this row meets the file
        // without its text.
        ASSERT_TRUE (hold.getFile().replaceWithText (row.text));
        hub.setHoldFile (hold.getFile());

        for (const auto& m : sent)
            out->sendMessageNow (m);
        std::vector<juce::MidiMessage> got;
        const auto take = [&] { for (auto& m : callback.take()) got.push_back (m); };
        // Waits for both parts, which together make three: for the text ending in 02 05, two
        // received and one held.
        ASSERT_TRUE (until ([&] { take(); return got.size() >= row.passing
                                                  && hub.getNumHeldAnswers() == (int) (sent.size() - row.passing); }));
        ASSERT_EQ (got.size(), row.passing);

        ASSERT_TRUE (hold.getFile().deleteFile());
        ASSERT_TRUE (until ([&] { take(); return got.size() >= sent.size(); }));
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ (bytesOf (got[i]), bytesOf (sent[i]));
        EXPECT_EQ (hub.getNumHeldAnswers(), 0);
    }
}
