/*
 * Pins down the device base class and the small value types around it, without a port or a window.
 * Messages go in through addMidiMessage and come out in processingMessages once the JUCE message
 * loop runs, so the queue tests add first, pump the loop, and then look at the batches a recording
 * subclass kept. The remaining tests compare fixed answers: base class defaults, environment
 * results, status names, and the model, extension and port texts.
 */
#include <gtest/gtest.h>
#include "devices/core/Device.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/AppEnvironment.h"

using namespace Lumenstation;

namespace
{
// Copies the batch out of processingMessages, so a test can still compare the first batch after a
// later one has been processed.
struct RecordingDevice : Device
{
    std::vector<std::vector<juce::MidiMessage>> batches;
    std::function<void()> duringProcessing;

    void processIncomingMidi() override
    {
        // The lock is still held when the hook below runs. juce::CriticalSection is re-entrant, so
        // a hook that calls addMidiMessage from this same thread does not block on it.
        const juce::ScopedLock sl (queueLock);
        batches.emplace_back (processingMessages.begin(), processingMessages.end());
        // std::exchange empties the hook before calling it, so the batch that the hook itself
        // causes does not run it again.
        if (duringProcessing)
            std::exchange (duringProcessing, nullptr)();
    }
};

void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }
}

TEST (Device, queuedMessagesArriveInOneBatchInOrderAndLateOnesInTheNext)
{
    RecordingDevice device;
    for (int note : { 60, 61, 62 })
        device.addMidiMessage (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));

    // Note 70 is added while notes 60 to 62 are being worked on, so it must wait for a second
    // batch instead of growing the first.
    device.duringProcessing = [&] { device.addMidiMessage (juce::MidiMessage::noteOff (1, 70)); };
    pumpMessages();

    ASSERT_EQ (device.batches.size(), 2u);
    ASSERT_EQ (device.batches[0].size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (device.batches[0][(size_t) i].getNoteNumber(), 60 + i);
    ASSERT_EQ (device.batches[1].size(), 1u);
    EXPECT_EQ (device.batches[1][0].getNoteNumber(), 70);
}

TEST (Device, baseDefaultsAreNeutral)
{
    Device device;
    EXPECT_EQ (device.getModelName(), "");
    EXPECT_EQ (device.getNumPages(), 0);
    EXPECT_EQ (device.getPage (0), nullptr);
    EXPECT_EQ (device.getPictureMode(), 0);
    EXPECT_EQ (device.getStatus(), 0);
    EXPECT_EQ (device.getBootloaderState(), 0);
    EXPECT_EQ (device.getProjectFileExtension(), ".json");
    EXPECT_EQ (device.getFirmwareFileFilter(), "*.bin");
    EXPECT_EQ (device.getImplementationVersion(), -1);
    EXPECT_EQ (device.getResponseTimeout(), 5000);
    EXPECT_EQ (device.getFirstResponseTimeout(), 5000);
    EXPECT_FALSE (device.loadState ({}));

    for (int kind : { 0, 1, 2, 3, -1 })
    {
        // Starts at 99 so that the check for 0 proves getPicture writes the size even when it
        // returns no picture.
        int size = 99;
        EXPECT_EQ (device.getPicture (kind, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    for (int scope : { -1, 0, 5 })
    {
        // A new device already reads 0, which is DEVICE_INIT, so the status is moved away first;
        // otherwise an initialise that did nothing would pass.
        device.setStatus (DeviceStatus::DEVICE_READY);
        device.initialise (scope);
        EXPECT_EQ (device.getStatus(), DeviceStatus::DEVICE_INIT);
    }
}

TEST (Device, destroyingWithAPendingHandOverIsSafe)
{
    auto device = std::make_unique<RecordingDevice>();
    device->addMidiMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1));
    // The device goes away before the loop has run, so the hand-over is still pending when
    // pumpMessages starts and must not reach the deleted object.
    device.reset();
    pumpMessages();
}

TEST (AppEnvironment, interfaceBodiesGiveFixedResults)
{
    AppEnvironment env;
    EXPECT_EQ (env.reservedOperation1(), 0);
    EXPECT_EQ (env.reservedOperation10(), -1);
    EXPECT_EQ (env.reservedOperation11(), -1);
    EXPECT_EQ (env.getStringList (0), nullptr);
}

TEST (DeviceStatus, namesCoverTheEighteenValues)
{
    EXPECT_EQ (DeviceStatus::getName (0), "DEVICE_INIT");
    EXPECT_EQ (DeviceStatus::getName (7), "FIRMWARE_BOOLOADER_REQUESTED");
    EXPECT_EQ (DeviceStatus::getName (17), "DEVICE_NOT_RESPONDING");
    // 17 is the last named value; its neighbour 18 and the negative -1 both give empty text.
    EXPECT_EQ (DeviceStatus::getName (18), "");
    EXPECT_EQ (DeviceStatus::getName (-1), "");
}

TEST (DeviceIdentity, familyTextsAndPortTexts)
{
    // The fifth text is the model and the extension joined by a bar. The comparison is
    // case-sensitive: ".Kelpin" has a capital letter, the other four extensions do not.
    const std::vector<std::tuple<juce::String, juce::String, juce::String, juce::String, juce::String>> families {
        { tarvikModelText, tarvikFileExtension, tarvikInputPortText, tarvikOutputPortText, "Tarvik|.tarvik" },
        { dovrinModelText, dovrinFileExtension, dovrinInputPortText, dovrinOutputPortText, "Dovrin|.dovrin" },
        { zorvinModelText, zorvinFileExtension, zorvinInputPortText, zorvinOutputPortText, "Zorvin|.zorvin" },
        { orvaneModelText, orvaneFileExtension, orvaneInputPortText, orvaneOutputPortText, "Orvane|.orvane" },
        { kelpinModelText, kelpinFileExtension, kelpinInputPortText, kelpinOutputPortText, "Kelpin|.Kelpin" },
    };
    for (auto& [model, extension, in, out, expected] : families)
    {
        EXPECT_EQ (model + "|" + extension, expected);
        EXPECT_EQ (in, "Dalvester " + model);
        EXPECT_EQ (in, out);
    }
    EXPECT_EQ (settingsTabColour.getARGB(), 0xFF222020u);
}
