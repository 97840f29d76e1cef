#pragma once

#include <gtest/gtest.h>
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/MidiPortLayer.h"
#include <functional>
#include <vector>

namespace YstrelTest
{

/** Every byte of a message, F0 and F7 included. */
inline std::vector<int> bytesOf (const juce::MidiMessage& m)
{
    const auto* p = m.getRawData();
    return std::vector<int> (p, p + m.getRawDataSize());
}

inline juce::MidiMessage sysEx (std::initializer_list<int> body)
{
    std::vector<juce::uint8> bytes;
    for (auto b : body)
        bytes.push_back ((juce::uint8) b);
    return juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size());
}

/** A message from the keyboard: its header, the command and the payload. */
inline juce::MidiMessage fromKeyboard (std::initializer_list<int> commandAndPayload)
{
    std::vector<juce::uint8> bytes { 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f };
    for (auto b : commandAndPayload)
        bytes.push_back ((juce::uint8) b);
    return juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size());
}

/** The sender: records what goes out and the versions reported; when connected to an emulated
    device through the hub, sends there too and queues the answers into the attached device. */
struct RecordingSender : Lumenstation::AppEnvironment,
                         private juce::MidiInputCallback
{
    struct Sent { juce::MidiMessage message; juce::String description; };

    RecordingSender() = default;
    RecordingSender (Lumenstation::EmulatedMidiHub& hub, const juce::String& identifier) { connect (hub, identifier); }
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
    void resetTimeoutCounter() override { ++timeoutResets; }

    std::vector<juce::String> descriptions() const
    {
        std::vector<juce::String> d;
        for (auto& s : sent)
            d.push_back (s.description);
        return d;
    }

    int count (const juce::String& description) const
    {
        int n = 0;
        for (auto& s : sent)
            n += s.description == description ? 1 : 0;
        return n;
    }

    /** Answers from the emulated device go here (and to onAnswer, when set). */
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

} // namespace YstrelTest
