#pragma once

#include <gtest/gtest.h>
#include "support/DeviceTestSupport.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/LumenstationComponent.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/kelpin/KelpinDevice.h"
#include "devices/kelpin/KelpinDeviceImpV010100.h"
#include "emulation/EmulatedMidiHub.h"
#include "emulation/kelpin/EmulatedKelpin.h"
#include "platform/MidiDeviceRestarter.h"
#include "platform/ScriptedDialogLayer.h"
#include <functional>

namespace KelpinTest
{

using DeviceTest::bytesOf;

/** A SysEx message from its data bytes (without F0 and F7). */
inline juce::MidiMessage sysEx (std::vector<int> data)
{
    std::vector<juce::uint8> bytes (data.begin(), data.end());
    bytes.reserve (1);   // a valid pointer for an empty message too
    return juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size());
}

/** A Kelpin message from its command and the bytes after it. */
inline juce::MidiMessage kelpin (std::vector<int> tail)
{
    std::vector<int> data { 0x00, 0x20, 0x32, 0x7f, 0x42 };
    data.insert (data.end(), tail.begin(), tail.end());
    return sysEx (data);
}

/** Records what is sent and the versions reported. */
struct RecordingSender : Lumenstation::AppEnvironment
{
    struct Sent { juce::MidiMessage message; juce::String description; };

    void sendToMidiOutputs (const juce::MidiMessage& m, const juce::String& d) override { sent.push_back ({ m, d }); }
    void setDeviceFirmwareVersion (int product, int firmware) override
    {
        versions.push_back ({ product, firmware });
        if (onVersions)
            onVersions (firmware);
    }

    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> versions;
    std::function<void (int)> onVersions;
};

/** A Kelpin device that remembers every status it was given, in order. */
struct TrailKelpinDevice : Lumenstation::KelpinDevice
{
    using KelpinDevice::KelpinDevice;

    void setStatus (int status) override
    {
        {
            const juce::ScopedLock sl (trailLock);
            if (trail.empty() || trail.back() != status)
                trail.push_back (status);
        }
        KelpinDevice::setStatus (status);
    }

    std::vector<int> getTrail() const { const juce::ScopedLock sl (trailLock); return trail; }
    void clearTrail()                 { const juce::ScopedLock sl (trailLock); trail.clear(); }
    bool sawStatus (int status) const
    {
        const auto t = getTrail();
        return std::find (t.begin(), t.end(), status) != t.end();
    }

    juce::CriticalSection trailLock;
    std::vector<int> trail;
};

/** A Kelpin device on a recording sender, its tasks polled by hand. */
struct KelpinOnASender
{
    KelpinOnASender() : device (std::make_unique<Lumenstation::KelpinDeviceImpV010100> (&sender))
    {
        device.setTaskRunner (runner);
    }

    Lumenstation::KelpinDeviceImpV010100& imp()
    {
        return dynamic_cast<Lumenstation::KelpinDeviceImpV010100&> (device.getImplementation());
    }

    /** Hands one message to the device as the message thread would. */
    void receive (const juce::MidiMessage& m) { device.receiveMidiMessages ({ m }); }

    RecordingSender sender;
    Lumenstation::ManualTaskRunner runner;
    TrailKelpinDevice device;
};

/** The real device manager over an emulated hub holding one emulated Kelpin; the registry's
    Kelpin entry is a KelpinDevice, the others are empty. The manager's timer is stopped; the
    test ticks it at the manager's own period on the test's clock, which the device's answers and
    the polls of its tasks count on too (LumenTest::TestClock). */
struct KelpinOnTheDeviceManager
{
    using QuietOwner = DeviceTest::QuietOwner;
    using NoRestart = DeviceTest::NoRestart;

    KelpinOnTheDeviceManager() : emulated (hub.add<Lumenstation::EmulatedKelpin>())
    {
        using namespace Lumenstation;
        manager = std::make_unique<LumenstationComponent> (&owner, hub, restarter, dialogs, [] (AppEnvironment& sender)
        {
            return DeviceRegistry::create (sender, [] (int index, AppEnvironment& s) -> std::unique_ptr<Device>
            {
                if (juce::String (DeviceRegistry::getEntries()[(size_t) index].modelName) == "Kelpin")
                    return std::make_unique<TrailKelpinDevice> (std::make_unique<KelpinDeviceImpV010100> (&s));
                return nullptr;
            });
        });
        manager->stopTimer();
        device = dynamic_cast<TrailKelpinDevice*> (manager->getRegistryDevice (manager->findRegistryIndex ("Kelpin")));
        clock.start();
        if (device != nullptr)
            device->setTaskRunner (clock.tasks);
    }

    ~KelpinOnTheDeviceManager()
    {
        manager.reset();
        EXPECT_TRUE (LumenTest::hubDone (hub));
    }

    Lumenstation::KelpinDeviceImpV010100& imp()
    {
        return dynamic_cast<Lumenstation::KelpinDeviceImpV010100&> (device->getImplementation());
    }

    /** Ticks the state machine and lets messages and tasks run until the condition holds. */
    bool tickUntil (std::function<bool()> condition, int maxTicks = 80)
    {
        return DeviceTest::tickManagerUntil (*manager, condition, maxTicks, clock);
    }

    bool connectAndSync()
    {
        return device != nullptr
            && tickUntil ([this] { return device->isSyncedFromDevice()
                                          && device->getStatus() == Lumenstation::DeviceStatus::DEVICE_READY; });
    }

    /** The data bytes of the SysEx messages the emulated device received, from index `from` on. */
    std::vector<std::vector<uint8_t>> received (size_t from = 0) const
    {
        std::vector<std::vector<uint8_t>> out;
        const auto all = emulated.getReceivedMessages();
        for (size_t i = from; i < all.size(); ++i)
            out.push_back (Lumenstation::EmulatedDevice::sysExBody (all[i]));
        return out;
    }

    Lumenstation::ScriptedDialogLayer dialogs;
    QuietOwner owner;
    NoRestart restarter;
    Lumenstation::EmulatedMidiHub hub;
    Lumenstation::EmulatedKelpin& emulated;
    LumenTest::TestClock clock { hub };
    std::unique_ptr<Lumenstation::LumenstationComponent> manager;
    TrailKelpinDevice* device = nullptr;
};

} // namespace KelpinTest
