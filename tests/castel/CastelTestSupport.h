#pragma once

#include <gtest/gtest.h>
#include "support/DeviceTestSupport.h"
#include "devices/castel/CastelDevice.h"
#include "devices/castel/CastelDeviceImpl.h"
#include "devices/castel/CastelParameters.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/ScriptedDialogLayer.h"
#include <functional>
#include <vector>

namespace CastelTest
{

using DeviceTest::bytesOf;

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

/** The sender: records what goes out; connected to an emulated device through the hub, it sends
    there too and hands the answers to the attached device. */
using RecordingSender = DeviceTest::HubSender;

using DeviceTest::pumpUntil;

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
