/*
 * Exercises the path from the MIDI thread to the device: handleIncomingMidiMessage queues, and
 * handOver moves a bounded share of the queue to the host's device and shows it as one monitor
 * row. What is left over follows through the JUCE message loop, so the tests either call handOver
 * directly to look at a single step or run the loop to drain the rest. A fake host keeps the rows
 * and a fake device keeps the batches, which lets order, limits, locking and shutdown be compared
 * afterwards.
 */
#include <gtest/gtest.h>
#include "support/HangBound.h"
#include "devices/core/Device.h"
#include "devices/core/MidiRouter.h"

#include <future>
#include <thread>

using namespace Lumenstation;

namespace
{
/** Keeps everything the router shows and the device it hands over to. */
struct RouterHost : MidiRouter::Host
{
    struct Row { juce::String direction, data, description; };

    void writeToFileLog (const juce::String&) override {}
    void addMonitorRow (const juce::String& direction, const juce::String& data, const juce::String& description) override
    {
        rows.push_back ({ direction, data, description });
    }
    Device* getReceivingDevice() override { return device; }
    void showActivity (bool incoming) override { incomingActivity += incoming ? 1 : 0; }

    // Not owned. It stays null in the hex description test, where the router still has to write
    // its row without a device to hand over to.
    Device* device = nullptr;
    std::vector<Row> rows;
    int incomingActivity = 0;
};

/** Keeps each batch it is given; a test can run code while a batch is worked on. */
struct BatchDevice : Device
{
    // Takes no lock of its own, so the hook runs under just those locks that the caller holds; the
    // locking test depends on this.
    void processIncomingMidi() override
    {
        batches.emplace_back (processingMessages.begin(), processingMessages.end());
        if (duringProcessing)
            std::exchange (duringProcessing, nullptr)();
    }

    int numReceived() const
    {
        int n = 0;
        for (auto& b : batches)
            n += (int) b.size();
        return n;
    }

    std::vector<std::vector<juce::MidiMessage>> batches;
    std::function<void()> duringProcessing;
};

// Writes the index into the first two body bytes, seven bits each, because SysEx data bytes must
// stay below 0x80. Index 300 becomes 44 and 2. The body needs at least two bytes; F0 and F7 are
// added around it, so 198 body bytes make a message of 200.
juce::MidiMessage sysEx (int index, int bodySize)
{
    std::vector<juce::uint8> body ((size_t) bodySize, 0x11);
    body[0] = (juce::uint8) (index & 0x7f);
    body[1] = (juce::uint8) ((index >> 7) & 0x7f);
    return juce::MidiMessage::createSysExMessage (body.data(), bodySize);
}

// Reverses sysEx: 44 | (2 << 7) is 300. Fourteen bits reach 16383, so the 4,000 messages of the
// flood keep distinct indices.
int indexOf (const juce::MidiMessage& m) { return m.getSysExData()[0] | (m.getSysExData()[1] << 7); }
}

TEST (MidiRouter, aFloodIsHandedOverInBoundedStepsWithCappedRowsAndNothingLostOrReordered)
{
    RouterHost host;
    BatchDevice device;
    host.device = &device;
    MidiRouter router (host);

    // 4,000 SysEx messages of 200 bytes, as a device in a flood sends them.
    constexpr int total = 4000;
    std::thread midiThread ([&]
    {
        for (int i = 0; i < total; ++i)
            router.handleIncomingMidiMessage (nullptr, sysEx (i, 198));
    });
    // Joining first makes the queue count exact. The message loop has not run yet, so nothing has
    // been handed over at this point.
    midiThread.join();
    ASSERT_EQ (router.getNumQueued(), total);

    // One hand-over takes a bounded share and makes one row of bounded length.
    router.handOver();
    ASSERT_EQ (device.batches.size(), 1u);
    EXPECT_EQ ((int) device.batches[0].size(), MidiRouter::maxMessagesPerHandOver);
    ASSERT_EQ (host.rows.size(), 1u);
    EXPECT_EQ (host.rows[0].direction, "In");
    // The three extra characters are the "..." that marks a shortened text; the limit itself
    // applies to the text before it.
    EXPECT_EQ (host.rows[0].data.length(), MidiRouter::maxRowTextLength + 3);
    EXPECT_TRUE (host.rows[0].data.endsWith ("..."));
    EXPECT_TRUE (host.rows[0].data.startsWith (sysEx (0, 198).getDescription() + " "));
    EXPECT_EQ (host.rows[0].description, "");

    // The rest follows through the message loop, each hand-over bounded, in arrival order.
    for (int i = 0; i < 200 && device.numReceived() < total; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    EXPECT_EQ (device.numReceived(), total);
    EXPECT_EQ (router.getNumQueued(), 0);
    // Runs on across the batches, so a message that is lost, repeated or moved between two batches
    // breaks the sequence at that spot.
    int expected = 0;
    for (auto& batch : device.batches)
    {
        EXPECT_LE ((int) batch.size(), MidiRouter::maxMessagesPerHandOver);
        for (auto& m : batch)
            ASSERT_EQ (indexOf (m), expected++);
    }
    // One row for each hand-over, however many messages it carried.
    EXPECT_EQ (host.rows.size(), device.batches.size());
    for (auto& row : host.rows)
        EXPECT_LE (row.data.length(), MidiRouter::maxRowTextLength + 3);
}

TEST (MidiRouter, hexDescriptionIsCappedLikeTheData)
{
    RouterHost host;
    MidiRouter router (host);

    for (int i = 0; i < MidiRouter::maxMessagesPerHandOver; ++i)
        router.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    router.handOver();

    ASSERT_EQ (host.rows.size(), 1u);
    // Each note-on adds nine characters, "90 3c 64 ", so a full hand-over of them exceeds the row
    // limit and the hex text is cut.
    EXPECT_TRUE (host.rows[0].description.startsWith ("90 3c 64 90 3c 64 "));
    EXPECT_EQ (host.rows[0].description.length(), MidiRouter::maxRowTextLength + 3);
    // Activity is reported once for the whole hand-over, not once per message.
    EXPECT_EQ (host.incomingActivity, 1);
}

TEST (MidiRouter, theDeviceWorksOnABatchWithNoLockOfTheRoadOrTheDeviceHeld)
{
    RouterHost host;
    BatchDevice device;
    host.device = &device;
    MidiRouter router (host);

    // While the device works on its batch, the MIDI thread queues another message
    // and a port adds one to the device's own queue; neither may wait for the other.
    bool otherThreadFinished = false;
    // The two calls need a second thread. A re-entrant lock lets its own thread in again, so
    // making them from here would succeed even with a lock held.
    device.duringProcessing = [&]
    {
        auto other = std::async (std::launch::async, [&]
        {
            router.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOff (1, 61));
            device.addMidiMessage (juce::MidiMessage::noteOff (1, 62));
        });
        otherThreadFinished = other.wait_for (std::chrono::milliseconds (LumenTest::hangMs)) == std::future_status::ready;
    };

    router.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1));
    router.handOver();
    EXPECT_TRUE (otherThreadFinished);
    // Just note 61 counts here. Note 62 went straight into the device's own queue, which the
    // router does not count.
    EXPECT_EQ (router.getNumQueued(), 1);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // Note 60 came from the direct hand-over; the loop then delivers 61 from the router's queue
    // and 62 from the device's.
    ASSERT_EQ (device.numReceived(), 3);
    EXPECT_EQ (device.batches[0][0].getNoteNumber(), 60);
}

TEST (MidiRouter, afterShutDownNothingIsQueuedOrHandedOver)
{
    RouterHost host;
    BatchDevice device;
    host.device = &device;
    MidiRouter router (host);

    router.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1));
    // One message is waiting when the router shuts down and another arrives afterwards. The first
    // must be discarded and the second refused, and a hand-over still pending in the loop must
    // find nothing to do.
    router.shutDown();
    router.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 61, (juce::uint8) 1));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (router.getNumQueued(), 0);
    EXPECT_TRUE (device.batches.empty());
    EXPECT_TRUE (host.rows.empty());
}
