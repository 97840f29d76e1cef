#pragma once

#include <gtest/gtest.h>
#include "support/DeviceTestSupport.h"
#include "devices/core/Device.h"
#include "emulation/EmulatedMidiHub.h"
#include <functional>
#include <vector>

namespace YstrelTest
{

using DeviceTest::bytesOf;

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

/** The sender: records what goes out; connected to an emulated device through the hub, it sends
    there too and hands the answers to the attached device. */
using RecordingSender = DeviceTest::HubSender;

using DeviceTest::pumpUntil;

} // namespace YstrelTest
