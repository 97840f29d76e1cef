#pragma once

#include "VersionedTestSupport.h"
#include "devices/core/Device.h"
#include "emulation/EmulatedMidiHub.h"
#include "emulation/EmulatedDevice.h"
#include "support/TestClock.h"

namespace LumenTest
{

/** Connects one device to one emulated device through the emulated port layer, as the device
    manager would: sends go to the emulated device's output port, its answers arrive on the hub's
    thread and are queued into the device, which hands them over on the message thread. */
struct HubConnection : public RecordingAppEnvironment,
                       private juce::MidiInputCallback
{
    HubConnection (Lumenstation::EmulatedMidiHub& hubToUse, Lumenstation::EmulatedDevice& emulated)
        : hub (hubToUse), identifier (emulated.getPortIdentifier())
    {
        reopen();
    }

    ~HubConnection() override { detach(); }

    /** Stops the input: nothing reaches the device after this returns. */
    void detach()
    {
        if (input != nullptr)
            input->stop();
        input.reset();
    }

    void attach (Lumenstation::Device& d) { device = &d; }

    /** Opens the ports again (after the emulated device switched identity). */
    void reopen()
    {
        if (input != nullptr)
            input->stop();
        input = hub.openInput (identifier, this);
        output = hub.openOutput (identifier);
        if (input != nullptr)
            input->start();
    }

    void sendToMidiOutputs (const juce::MidiMessage& message, const juce::String& description) override
    {
        RecordingAppEnvironment::sendToMidiOutputs (message, description);
        if (output != nullptr)
            output->sendMessageNow (message);
    }

    /** Runs the message loop until the condition holds (LumenTest::pumpUntil). */
    [[nodiscard]] static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = LumenTest::hangMs)
    {
        return LumenTest::pumpUntil (condition, timeoutMs);
    }

    Lumenstation::EmulatedMidiHub& hub;
    juce::String identifier;
    Lumenstation::Device* device = nullptr;
    std::unique_ptr<Lumenstation::MidiPortLayer::InputPort> input;
    std::unique_ptr<Lumenstation::MidiPortLayer::OutputPort> output;

private:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        if (device != nullptr)
            device->addMidiMessage (message);
    }
};

} // namespace LumenTest
