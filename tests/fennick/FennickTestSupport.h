#pragma once

#include <gtest/gtest.h>
#include "support/DeviceTestSupport.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/LumenstationComponent.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/fennick/FennickDevice.h"
#include "devices/fennick/FennickDeviceImpl.h"
#include "emulation/EmulatedMidiHub.h"
#include "emulation/fennick/EmulatedFennick.h"
#include "platform/MidiDeviceRestarter.h"
#include "platform/ScriptedDialogLayer.h"

namespace FennickTest
{

using DeviceTest::pumpUntil;

inline std::vector<int> dataOf (const juce::MidiMessage& m)
{
    return m.isSysEx() ? std::vector<int> (m.getSysExData(), m.getSysExData() + m.getSysExDataSize()) : std::vector<int>();
}

/** The sender of a Fennick device outside the device manager. */
using Sender = DeviceTest::HubSender;

/** A Fennick device with its implementation on a test sender and a hand-polled task runner,
    optionally talking to an emulated Fennick on a hub. */
struct DirectFennick
{
    explicit DirectFennick (bool connected = true)
        : emulated (hub.add<Lumenstation::EmulatedFennick>())
    {
        auto impl = std::make_unique<Lumenstation::FennickDeviceImpl> (&sender);
        impl->setTaskRunner (runner);
        device = std::make_unique<Lumenstation::FennickDevice> (std::move (impl));
        sender.device = device.get();
        if (connected)
            sender.connect (hub, emulated.getPortIdentifier());
    }

    ~DirectFennick()
    {
        sender.disconnect();
        device.reset();
        EXPECT_TRUE (LumenTest::hubDone (hub));
    }

    Lumenstation::FennickDeviceImpl& imp() { return *static_cast<Lumenstation::FennickDeviceImpl*> (device->getImplementation()); }
    Lumenstation::ParameterState& state()  { return imp().getState(); }

    /** Polls the running tasks and lets answers arrive until the condition holds. */
    bool pollUntil (const std::function<bool()>& condition, int maxPolls = 2000)
    {
        for (int i = 0; i < maxPolls; ++i)
        {
            if (condition())
                return true;
            runner.pollAll();
            if (! LumenTest::settle (hub))
            {
                ADD_FAILURE() << "the emulated Fennick was not done";
                return false;
            }
        }
        return condition();
    }

    /** Hands a Fennick message (data without F0/F7) to the device as if it had arrived. */
    void receive (std::vector<juce::uint8> data)
    {
        device->receiveMidiMessages ({ juce::MidiMessage::createSysExMessage (data.data(), (int) data.size()) });
    }

    Lumenstation::ScriptedDialogLayer dialogs;
    Lumenstation::EmulatedMidiHub hub;
    Lumenstation::EmulatedFennick& emulated;
    Lumenstation::ManualTaskRunner runner;
    Sender sender;
    std::unique_ptr<Lumenstation::FennickDevice> device;
};

/** The real device manager over an emulated hub with an emulated Fennick; the registry's
    application-mode Fennick entry is the Fennick device. The manager's timer is stopped; the test
    ticks it. */
struct FennickOnManager
{
    using QuietOwner = DeviceTest::QuietOwner;
    using NoRestart = DeviceTest::NoRestart;

    FennickOnManager() : emulated (hub.add<Lumenstation::EmulatedFennick>())
    {
        using namespace Lumenstation;
        manager = std::make_unique<LumenstationComponent> (&owner, hub, restarter, dialogs, [] (AppEnvironment& sender)
        {
            return DeviceRegistry::create (sender, [] (int index, AppEnvironment& s) -> std::unique_ptr<Device>
            {
                const auto& entry = DeviceRegistry::getEntries()[(size_t) index];
                if (juce::String (entry.modelName) == "Fennick" && juce::String (entry.usbIdPattern) == "pid_1293")
                    return std::make_unique<FennickDevice> (std::make_unique<FennickDeviceImpl> (&s));
                return nullptr;
            });
        });
        manager->stopTimer();
        device = manager->getRegistryDevice (17);
        // The device's answers, the polls of its tasks and the manager's ticks count on the test's
        // clock, so no outcome depends on how busy the machine is.
        clock.start();
        imp().setTaskRunner (clock.tasks);
    }

    ~FennickOnManager()
    {
        manager.reset();
        EXPECT_TRUE (LumenTest::hubDone (hub));
    }

    Lumenstation::FennickDeviceImpl& imp()
    {
        return *static_cast<Lumenstation::FennickDeviceImpl*> (static_cast<Lumenstation::FennickDevice*> (device)->getImplementation());
    }

    /** Ticks the state machine and lets messages and threads run until the condition holds. */
    bool tickUntil (const std::function<bool()>& condition, int maxTicks = 60)
    {
        return DeviceTest::tickManagerUntil (*manager, condition, maxTicks, clock);
    }

    bool connectAndSync()
    {
        return tickUntil ([this] { return device->isSyncedFromDevice() && device->getStatus() == Lumenstation::DeviceStatus::DEVICE_READY; });
    }

    Lumenstation::ScriptedDialogLayer dialogs;
    QuietOwner owner;
    NoRestart restarter;
    Lumenstation::EmulatedMidiHub hub;
    Lumenstation::EmulatedFennick& emulated;
    LumenTest::TestClock clock { hub };
    std::unique_ptr<Lumenstation::LumenstationComponent> manager;
    Lumenstation::Device* device = nullptr;
};

} // namespace FennickTest
