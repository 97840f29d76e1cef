#pragma once

#include "YstrelTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/ystrel/YstrelDevice.h"
#include "devices/ystrel/YstrelDeviceImpl.h"
#include "platform/ScriptedDialogLayer.h"

namespace YstrelTest
{

/** The keyboard's device and implementation with a recording sender, scripted dialogs and a
    runner the test polls by hand (one poll is one tick of the task's interval). */
struct KeyboardFixture : ::testing::Test
{
    KeyboardFixture()
    {
        auto i = std::make_unique<Lumenstation::YstrelDeviceImpl> (&sender);
        i->setTaskRunner (runner);
        imp = i.get();
        device = std::make_unique<Lumenstation::YstrelDevice> (std::move (i));
    }

    /** Feeds one message from the keyboard through the device. */
    void receive (const juce::MidiMessage& m) { device->receiveMidiMessages ({ m }); }

    Lumenstation::ScriptedDialogLayer dialogs;
    RecordingSender sender;
    Lumenstation::ManualTaskRunner runner;
    Lumenstation::YstrelDeviceImpl* imp = nullptr;
    std::unique_ptr<Lumenstation::YstrelDevice> device;
};

} // namespace YstrelTest
