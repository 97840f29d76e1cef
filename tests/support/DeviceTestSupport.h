#pragma once

#include <gtest/gtest.h>
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/LumenstationComponent.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/MidiDeviceRestarter.h"
#include "platform/MidiPortLayer.h"
#include "platform/ScriptedDialogLayer.h"
#include "support/TestClock.h"
#include <functional>
#include <mutex>
#include <memory>
#include <vector>

/** Helpers the device family tests share: running the message loop, a sender that records what
    the program sends (and can talk to an emulated device on a hub), and the pieces of a real
    device manager over a hub. */
namespace DeviceTest
{

/** Installed as the framework's logger while it lives: collects the log lines. */
struct RecordingLogger : juce::Logger
{
    RecordingLogger()  { juce::Logger::setCurrentLogger (this); }
    ~RecordingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> g (lock);
        lines.add (message);
    }

    juce::StringArray getLines() { const std::lock_guard<std::mutex> g (lock); return lines; }
    void clear()                 { const std::lock_guard<std::mutex> g (lock); lines.clear(); }

    /** Whether a line holds the text. */
    bool contains (const juce::String& text)
    {
        const std::lock_guard<std::mutex> g (lock);
        for (auto& line : lines)
            if (line.contains (text))
                return true;
        return false;
    }

    std::mutex lock;
    juce::StringArray lines;
};

/** The two file sizes around the firmware-file bound (16 MiB) with what the transfer of a file
    of that size (three firmware messages, padded with bytes outside any message) ends with: at
    the bound the three messages go out and the update is done; one byte over it the file is
    refused, nothing is sent and the update fails. */
struct FirmwareFileBoundCase { size_t size; size_t sent; int status; };
inline std::vector<FirmwareFileBoundCase> firmwareFileBoundCases()
{
    constexpr size_t bound = (size_t) 16 << 20;
    return { { bound, 3, Lumenstation::DeviceStatus::FIRMWARE_UPDATE_DONE },
             { bound + 1, 0, Lumenstation::DeviceStatus::FIRMWARE_UPDATE_FAILED } };
}

using LumenTest::pumpUntil;

/** Every byte of a message, F0 and F7 included. */
inline std::vector<int> bytesOf (const juce::MidiMessage& m)
{
    const auto* p = m.getRawData();
    return std::vector<int> (p, p + m.getRawDataSize());
}

/** The sender: records what goes out, the versions reported and the timeout resets; connected to
    an emulated device through the hub, it sends there too and hands the answers to the attached
    device (and to onAnswer, when set), on the hub's input callback. */
struct HubSender : Lumenstation::AppEnvironment,
                   private juce::MidiInputCallback
{
    struct Sent { juce::MidiMessage message; juce::String description; };

    HubSender() = default;
    HubSender (Lumenstation::EmulatedMidiHub& hub, const juce::String& identifier) { connect (hub, identifier); }
    ~HubSender() override { disconnect(); }

    void connect (Lumenstation::EmulatedMidiHub& hub, const juce::String& identifier)
    {
        disconnect();
        input = hub.openInput (identifier, this);
        output = hub.openOutput (identifier);
        if (input != nullptr)
            input->start();
    }

    void disconnect()
    {
        if (input != nullptr)
            input->stop();
        input.reset();
        output.reset();
    }

    void sendToMidiOutputs (const juce::MidiMessage& message, const juce::String& description) override
    {
        sent.push_back ({ message, description });
        if (output != nullptr)
            output->sendMessageNow (message);
    }

    void setDeviceFirmwareVersion (int product, int firmware) override { versions.push_back ({ product, firmware }); }
    void resetTimeoutCounter() override                               { ++timeoutResets; }

    juce::StringArray descriptions() const
    {
        juce::StringArray d;
        for (auto& s : sent)
            d.add (s.description);
        return d;
    }

    /** How many messages went out with this description. */
    int count (const juce::String& description) const
    {
        int n = 0;
        for (auto& s : sent)
            n += s.description == description ? 1 : 0;
        return n;
    }

    Lumenstation::Device* device = nullptr;
    std::function<void (const juce::MidiMessage&)> onAnswer;
    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> versions;
    int timeoutResets = 0;

private:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        if (device != nullptr)
            device->addMidiMessage (message);
        if (onAnswer)
            onAnswer (message);
    }

    std::unique_ptr<Lumenstation::MidiPortLayer::InputPort> input;
    std::unique_ptr<Lumenstation::MidiPortLayer::OutputPort> output;
};

/** A device manager owner that keeps no log; it keeps the descriptions of outgoing monitor rows. */
struct QuietOwner : Lumenstation::LumenstationComponent::Owner
{
    void writeToFileLog (const juce::String&) override {}
    void addMidiMonitorRow (const juce::String& direction, const juce::String&, const juce::String& description) override
    {
        if (direction == "Out")
            out.add (description);
    }
    juce::StringArray out;
};

/** A restarter that restarts nothing and reports success. */
struct NoRestart : Lumenstation::MidiDeviceRestarter
{
    bool restartMidiDevices() override { return true; }
};

/** Ticks a device manager whose timer is stopped, moving the test's clock by the manager's own
    period after each tick, until the condition holds or maxTicks ticks have passed. */
inline bool tickManagerUntil (Lumenstation::LumenstationComponent& manager, const std::function<bool()>& condition,
                              int maxTicks, LumenTest::TestClock& clock)
{
    jassert (clock.isRunning());
    for (int i = 0; i < maxTicks; ++i)
    {
        if (condition())
            return true;
        manager.timerCallback();
        manager.stopTimer();
        clock.advance (LumenTest::TestClock::tickMs);
        manager.stopTimer();
    }
    return condition();
}

/** The real device manager over an emulated hub holding one emulated device: the registry entry
    of that USB id pattern holds the device that makeDevice makes, the others stay empty. The
    emulated device's delays, the polls of the device's tasks (makeDevice hands it the clock's
    runner) and the manager's ticks, which the test gives, all count on the test's clock, so no
    outcome depends on how busy the machine is. */
template <typename Emulated>
struct OneDeviceOnTheManager
{
    using MakeDevice = std::function<std::unique_ptr<Lumenstation::Device> (Lumenstation::AppEnvironment&, Lumenstation::TaskRunner&)>;

    OneDeviceOnTheManager (const juce::String& usbIdPattern, MakeDevice makeDevice)
        : emulated (hub.add<Emulated>())
    {
        using namespace Lumenstation;
        clock.start();
        manager = std::make_unique<LumenstationComponent> (&owner, hub, restarter, dialogs, [this, usbIdPattern, makeDevice] (AppEnvironment& sender)
        {
            return DeviceRegistry::create (sender, [this, usbIdPattern, makeDevice] (int index, AppEnvironment& s) -> std::unique_ptr<Device>
            {
                if (juce::String (DeviceRegistry::getEntries()[(size_t) index].usbIdPattern) != usbIdPattern)
                    return nullptr;
                return makeDevice (s, clock.tasks);
            });
        });
        manager->stopTimer();
        const auto& entries = DeviceRegistry::getEntries();
        for (size_t i = 0; i < entries.size() && registryDevice == nullptr; ++i)
            if (juce::String (entries[i].usbIdPattern) == usbIdPattern)
                registryDevice = manager->getRegistryDevice ((int) i);
    }

    ~OneDeviceOnTheManager()
    {
        manager.reset();
        EXPECT_TRUE (LumenTest::hubDone (hub));
    }

    /** Ticks the manager on the test's clock until the condition holds, at most maxTicks times. */
    bool tickUntil (const std::function<bool()>& condition, int maxTicks = 80)
    {
        return tickManagerUntil (*manager, condition, maxTicks, clock);
    }

    Lumenstation::ScriptedDialogLayer dialogs;
    QuietOwner owner;
    NoRestart restarter;
    Lumenstation::EmulatedMidiHub hub;
    Emulated& emulated;
    LumenTest::TestClock clock { hub };
    std::unique_ptr<Lumenstation::LumenstationComponent> manager;
    /** What makeDevice made for the entry of the USB id pattern. */
    Lumenstation::Device* registryDevice = nullptr;
};

} // namespace DeviceTest
