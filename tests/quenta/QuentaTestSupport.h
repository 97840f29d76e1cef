#pragma once

#include <gtest/gtest.h>

#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "devices/core/LumenstationComponent.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/quenta/QuentaDevice.h"
#include "devices/quenta/QuentaFirmwareTransfer.h"
#include "emulation/EmulatedMidiHub.h"
#include "emulation/quenta/EmulatedQuenta.h"
#include "platform/MidiDeviceRestarter.h"
#include "platform/ScriptedDialogLayer.h"
#include "support/HubWaits.h"

#include <mutex>

namespace QuentaTest
{

using Bytes = std::vector<juce::uint8>;

inline Bytes bytesOf (const juce::MidiMessage& m)
{
    return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
}

inline juce::String hex (const Bytes& b)
{
    return juce::String::toHexString (b.data(), (int) b.size(), 0).toUpperCase();
}

inline juce::String hex (const juce::MidiMessage& m) { return hex (bytesOf (m)); }

/** The real device manager over an emulated hub with one emulated Quenta; the registry's Quenta
    entry is a QuentaDevice and its bootloader entry the family's bootloader-mode device, whose
    passes and transfers run on a ManualTaskRunner. Nothing runs by itself: the test ticks the
    manager and polls the runner. */
struct QuentaOnTheDeviceManager : ::testing::Test
{
    struct RecordingOwner : Lumenstation::LumenstationComponent::Owner
    {
        void writeToFileLog (const juce::String&) override {}
        void addMidiMonitorRow (const juce::String& direction, const juce::String&, const juce::String& description) override
        {
            const std::lock_guard<std::mutex> g (lock);
            if (direction == "Out")
                outDescriptions.add (description);
        }
        juce::StringArray descriptions() { const std::lock_guard<std::mutex> g (lock); return outDescriptions; }
        void clear() { const std::lock_guard<std::mutex> g (lock); outDescriptions.clear(); }

        std::mutex lock;
        juce::StringArray outDescriptions;
    };

    struct NoRestart : Lumenstation::MidiDeviceRestarter
    {
        bool restartMidiDevices() override { return true; }
    };

    QuentaOnTheDeviceManager()
        : emulated (hub.add<Lumenstation::EmulatedQuenta>())
    {
        using namespace Lumenstation;
        Lumenstation::DialogLayer::set (&dialogs);
        manager = std::make_unique<LumenstationComponent> (&owner, hub, restarter, dialogs, [this] (AppEnvironment& sender)
        {
            return DeviceRegistry::create (sender, [this] (int index, AppEnvironment& s) -> std::unique_ptr<Device>
            {
                const juce::String usbIdPattern (DeviceRegistry::getEntries()[(size_t) index].usbIdPattern);
                if (usbIdPattern == "pid_12ce")
                {
                    auto bootloaderImp = std::make_unique<QuentaBootloaderDeviceImpl> (&s, makeQuentaFirmwareTransfer);
                    bootloaderImp->setTaskRunner (runner);
                    auto bootloaderDevice = std::make_unique<QuentaDeviceBootloader> (std::move (bootloaderImp));
                    bootloader = bootloaderDevice.get();
                    return bootloaderDevice;
                }
                if (usbIdPattern != QuentaDevice::usbId)
                    return nullptr;
                auto imp = std::make_unique<QuentaDeviceImpl> (s);
                imp->setTaskRunners (runner, runner);
                return std::make_unique<QuentaDevice> (std::move (imp));
            });
        });
        manager->stopTimer();
        device = dynamic_cast<QuentaDevice*> (manager->getRegistryDevice (9));
    }

    ~QuentaOnTheDeviceManager() override
    {
        manager.reset();
        EXPECT_TRUE (LumenTest::hubDone (hub));
        Lumenstation::DialogLayer::set (nullptr);
    }

    /** Lets the hub deliver its answers and the message thread hand them over, twice: the
        program's answers to what arrived get theirs too. */
    void pump()
    {
        EXPECT_TRUE (LumenTest::settle (hub));
        EXPECT_TRUE (LumenTest::settle (hub));
    }

    /** One step of every running pass (20 ms of the program's time), then the answers. */
    void poll (int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            runner.pollAll();
            pump();
        }
    }

    /** One tick of the device manager's 500 ms timer. */
    void tick()
    {
        manager->timerCallback();
        manager->stopTimer();
        pump();
    }

    /** Ticks the manager and polls the passes until the condition holds. */
    bool runUntil (std::function<bool()> condition, int maxTicks = 20)
    {
        for (int t = 0; t < maxTicks; ++t)
        {
            for (int i = 0; i < 60; ++i)
            {
                if (condition())
                    return true;
                poll();
            }
            tick();
        }
        return condition();
    }

    int status() const { return device->getStatus(); }

    /** Connects and waits until the first read is done. */
    bool connectAndSync()
    {
        return runUntil ([this] { return device->isSyncedFromDevice() && status() == Lumenstation::DeviceStatus::DEVICE_READY; });
    }

    Lumenstation::QuentaDeviceImpl& imp() { return *device->getImplementation(); }

    Lumenstation::ScriptedDialogLayer dialogs;
    RecordingOwner owner;
    NoRestart restarter;
    Lumenstation::ManualTaskRunner runner;
    Lumenstation::EmulatedMidiHub hub;
    Lumenstation::EmulatedQuenta& emulated;
    std::unique_ptr<Lumenstation::LumenstationComponent> manager;
    Lumenstation::QuentaDevice* device = nullptr;
    Lumenstation::QuentaDeviceBootloader* bootloader = nullptr;
};

} // namespace QuentaTest
