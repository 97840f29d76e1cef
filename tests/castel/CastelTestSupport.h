#pragma once

#include <gtest/gtest.h>
#include "devices/castel/CastelDevice.h"
#include "devices/castel/CastelDeviceImpl.h"
#include "devices/castel/CastelParameters.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/MidiPortLayer.h"
#include "platform/ScriptedDialogLayer.h"
#include <functional>
#include <vector>

namespace CastelTest
{

/** Every byte of a message, F0 and F7 included. */
inline std::vector<int> bytesOf (const juce::MidiMessage& m)
{
    const auto* p = m.getRawData();
    return std::vector<int> (p, p + m.getRawDataSize());
}

inline juce::MidiMessage sysEx (std::vector<int> body)
{
    std::vector<juce::uint8> bytes (body.begin(), body.end());
    return juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size());
}

/** A message from the keyboard: its header, then the command and payload. */
inline juce::MidiMessage fromKeyboard (std::vector<int> commandAndPayload)
{
    std::vector<int> body { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00 };
    body.insert (body.end(), commandAndPayload.begin(), commandAndPayload.end());
    return sysEx (body);
}

inline int indexOf (const char* name) { return Lumenstation::Castel::parameterTable().indexOfKey (name); }

/** The sender: records what goes out and the versions reported; connected to an emulated device
    through the hub, it sends there too and hands the answers to the attached device. */
struct RecordingSender : Lumenstation::AppEnvironment,
                         private juce::MidiInputCallback
{
    struct Sent { juce::MidiMessage message; juce::String description; };

    ~RecordingSender() override { disconnect(); }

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

/** Runs the message loop until the condition holds or the time is up. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

/** The keyboard's device and implementation with a recording sender, scripted dialogs and a
    runner the test polls by hand (one poll is one tick of the task's interval). */
struct KeyboardFixture : ::testing::Test
{
    KeyboardFixture()
    {
        auto i = std::make_unique<Lumenstation::CastelDeviceImpl> (&sender);
        i->setTaskRunner (runner);
        imp = i.get();
        device = std::make_unique<Lumenstation::CastelDevice> (std::move (i));
    }

    /** Feeds one message from the keyboard through the device. */
    void receive (const juce::MidiMessage& m) { device->receiveMidiMessages ({ m }); }

    Lumenstation::ParameterState& state() { return imp->getState(); }
    int value (const char* name) { return state().getValue (indexOf (name)); }

    Lumenstation::ScriptedDialogLayer dialogs;
    RecordingSender sender;
    Lumenstation::ManualTaskRunner runner;
    Lumenstation::CastelDeviceImpl* imp = nullptr;
    std::unique_ptr<Lumenstation::CastelDevice> device;
};

/** Counts the announcements of a state. */
struct CountingListener : Lumenstation::ParameterState::Listener
{
    void parameterChanged (int index, int value) override { changes.push_back ({ index, value }); }
    std::vector<std::pair<int, int>> changes;
};

} // namespace CastelTest
