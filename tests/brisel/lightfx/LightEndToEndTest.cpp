/*
 * Runs a pad press through the whole path: the emulated device sends MIDI, the sender passes it to
 * the project, the track's chain paints and moves the signal, and the result comes back as LED
 * data. Messages arrive through the message loop while light output waits for a manual clock, so
 * each press is first pumped in and then followed by a clock advance.
 */
#include "brisel/BriselTestSupport.h"
#include "LightTestSupport.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/ShapeOperations.h"

using namespace LightTest;
using Lumenstation::EmulatedBrisel;

TEST (LightEndToEnd, PadPressOnTheDeviceLightsTheChainsLed)
{
    Lumenstation::EmulatedMidiHub hub;
    auto& device = hub.add<EmulatedBrisel>();
    BriselTest::Sender sender;
    sender.connect (hub, device.getPortIdentifier());

    Project project (&sender, std::make_unique<ManualLightClock>());
    auto& clock = static_cast<ManualLightClock&> (project.scheduler.getClock());
    int padMessages = 0;
    sender.onAnswer = [&] (const juce::MidiMessage& m) { padMessages += handleDevicePadMessage (project, m) ? 1 : 0; };

    auto* track = project.addTrack ("Track 1");
    track->chain->add (std::make_unique<Paint> (Color (63, 0, 0)));
    track->chain->add (std::make_unique<Move> (CopyOffset (1, 0, false, 5, 5)));

    auto pressAndRender = [&] (int velocity)
    {
        // Counted before the press, so that the pump waits for this message and not an earlier
        // one. Velocity 0 is the release.
        const int before = padMessages;
        device.pressKey (44, velocity);
        ASSERT_TRUE (BriselTest::Sender::pumpUntil ([&] { return padMessages > before; }));
        clock.advanceBy (30);
        EXPECT_TRUE (LumenTest::hubDone (hub));
    };

    // Pad 44 (row 4, column 4) moved one column right is pad 45, LED 39, painted red.
    pressAndRender (100);
    // The full 63 of a colour channel reaches the LED as 127. LED 38, the pressed pad's own, stays
    // dark because the signal was moved, not copied.
    EXPECT_EQ (device.getLed (39), (EmulatedBrisel::LedState { 3, 127, 0, 0 }));
    EXPECT_EQ (device.getLed (38), EmulatedBrisel::LedState {});
    EXPECT_EQ (sender.getSent().size(), 1u);
    EXPECT_EQ (sender.getSent()[0].description, "Light FX");

    pressAndRender (0);
    EXPECT_EQ (device.getLed (39), (EmulatedBrisel::LedState { 3, 0, 0, 0 }));
    EXPECT_EQ (device.getNumBadFrames(), 0);
    sender.detach();
    ASSERT_TRUE (LumenTest::hubDone (hub));
}
