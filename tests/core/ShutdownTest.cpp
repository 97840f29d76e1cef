#include "DeviceManagerFixture.h"

#include <thread>

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
using Shutdown = DeviceManagerFixture;

/** Stands in for a firmware-version check thread: it keeps touching the side
    panel's flag and the record until it is told to stop. */
struct BusyChecker : juce::Thread
{
    BusyChecker (ConnectedDevice::Ptr r, LumenstationPanel& p, std::atomic<bool>& stoppedFlag)
        : juce::Thread ("checker"), record (std::move (r)), panel (p), stopped (stoppedFlag) {}

    void run() override
    {
        while (! threadShouldExit())
        {
            panel.newFirmwareAvailable = record->device->getModelName().isNotEmpty();
            sleep (1);
        }
        stopped = true;
    }

    ConnectedDevice::Ptr record;
    LumenstationPanel& panel;
    std::atomic<bool>& stopped;
};
}

TEST_F (Shutdown, destructionStopsInputsAndThreadsBeforeDeletingWhatTheyUse)
{
    std::atomic<bool> checkerStopped { false };
    manager->createFirmwareChecker = [&] (ConnectedDevice::Ptr record, LumenstationPanel& panel) -> std::unique_ptr<juce::Thread>
    {
        return std::make_unique<BusyChecker> (record, panel, checkerStopped);
    };

    auto& port = hub.add<TestPortDevice> ("HALVO", usbIdentifier ("128F"));
    settle();
    tick();
    manager->setDeviceFirmwareVersion (1, 0x010400);

    // MIDI keeps arriving from the hub's thread while the manager goes away: a number of
    // messages before and after, however long the machine takes to send them.
    std::atomic<bool> streaming { true };
    std::atomic<int> sent { 0 };
    std::thread streamer ([&]
    {
        while (streaming)
        {
            port.send (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
            ++sent;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
    const auto sends = [&] (int count)
    {
        const int until = sent + count;
        return LumenTest::pumpUntil ([&] { return sent >= until; });
    };
    EXPECT_TRUE (sends (20));

    manager.reset();
    const int logLinesAtDestruction = owner.getFileLog().size();
    EXPECT_TRUE (checkerStopped.load());

    EXPECT_TRUE (sends (20));
    streaming = false;
    streamer.join();
    ASSERT_TRUE (LumenTest::settle (hub));

    // Nothing reached the owner's log once the manager was gone.
    EXPECT_EQ (owner.getFileLog().size(), logLinesAtDestruction);
}
