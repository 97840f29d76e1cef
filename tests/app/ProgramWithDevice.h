#pragma once

#include "AppTestHome.h"
#include "app/MainComponent.h"
#include "app/MidiPortSetup.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/bootloader/BootloaderDevice.h"
#include "devices/core/bootloader/BootloaderDisplayComponent.h"
#include "devices/kelpin/KelpinDevice.h"
#include "devices/versioned/core/VersionedDevice.h"
#include "devices/versioned/core/VersionedStandardImp.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/ScriptedDialogLayer.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace Lumenstation::test
{

/** The program as the user runs it with one emulated device (--emulate-devices=<preset>): the
    real registry and device manager, its ticks given by hand, its dialogs scripted.

    By default each tick follows a tenth of a second of real time. A test whose devices answer
    late, restart or reconnect after a delay runs on the test's clock instead (runOnTestClock):
    the devices' delays, the polls of the syncs and transfers and the manager's ticks then all
    count on one clock that only the test moves, so the outcome does not depend on how fast the
    machine is. */
struct ProgramWithDevice
{
    explicit ProgramWithDevice (const char* preset)
    {
        StartupOptions options;
        options.emulatedDevices = preset;
        main = std::make_unique<MainComponent> (settings.get(), options);
        manager().stopTimer();
        clock = std::make_unique<LumenTest::TestClock> (hub());
    }

    ~ProgramWithDevice()
    {
        main.reset();
    }

    LumenstationComponent& manager() { return *main->getDeviceManager(); }
    EmulatedMidiHub& hub() { return *main->getMidiPortSetup().getEmulatedHub(); }
    /** The emulated device of that position in the preset list. */
    EmulatedDevice& emulated (int index = 0) { return *main->getMidiPortSetup().getEmulatedHub()->getDevice (index); }

    Device* current()
    {
        auto record = manager().getCurrentDevice();
        return record != nullptr ? record->device : nullptr;
    }

    /** Makes the connected device on the emulated device's ports the current one, as its header
        button does. */
    void select (EmulatedDevice& device)
    {
        for (auto* record : manager().getConnectedDevices())
            if (record->inputs.getFirst()->deviceInfo.identifier == device.getPortIdentifier())
                manager().selectDevice (record->device->getModelName());
    }

    /** With two emulated devices: once both are connected, the first becomes the current one and
        is synced. */
    bool selectFirstOfTwo()
    {
        if (! tickUntil ([this] { return manager().getConnectedDevices().size() == 2; }, 20))
            return false;
        select (emulated (0));
        return connectAndSync();
    }

    /** When the next box or chooser is shown (while it is open): the first of two emulated devices
        is unplugged and the second one becomes the current, synced device, with its message log
        cleared; then `then` runs. otherBecameCurrent tells whether that happened. */
    void unplugFirstWhenShown (bool& otherBecameCurrent, std::function<void()> then = {})
    {
        auto* lost = current();
        dialogs.setWhileShown ([this, lost, &otherBecameCurrent, then]
        {
            dialogs.setWhileShown (nullptr);
            emulated (0).unplug();
            otherBecameCurrent = connectAndSync() && manager().getConnectedDevices().size() == 1 && current() != lost;
            emulated (1).clearMessageLog();
            if (then)
                then();
        });
    }

    /** Shows the current device's page of that name, as its side-panel button does, and gives
        it (null when the device has no such page). A page that asks first is answered with OK. */
    juce::Component* showPage (const juce::String& name)
    {
        auto& panel = manager().getSidePanel();
        for (int i = 0; i < panel.getNumPageButtons(); ++i)
            if (panel.getPageButton (i)->getButtonText() == name)
            {
                dialogs.addOkCancelAnswer (true);
                panel.getPageButton (i)->triggerClick();
                connectAndSync();   // a page may read the device when it is shown
                dialogs.clear();
                return manager().getCurrentPage();
            }
        return nullptr;
    }

    /** A file's text, or "(none)" where there is no file. */
    static juce::String contentsOf (const juce::File& file)
    {
        return file.existsAsFile() ? file.loadFileAsString() : juce::String ("(none)");
    }

    /** Runs a menu command as the menu does. */
    bool invoke (juce::CommandID id)
    {
        main->getCommandManager().commandStatusChanged();
        return main->getCommandManager().invokeDirectly (id, false);
    }

    /** Every sync, bootloader request and firmware transfer that the connected devices start
        from now on runs on the test clock's runner, which the test polls, instead of on threads of
        its own: each device that runs them (a family's bootloader-mode device, the versioned and
        Kelpin devices, whose bootloaders answer on their own ports) is handed it. A device that
        replaces its implementation later goes back to the program's runner. */
    void pollTasksByHand()
    {
        for (int i = 0; i < manager().getNumRegistryDevices(); ++i)
        {
            auto* device = manager().getRegistryDevice (i);
            if (auto* boot = dynamic_cast<BootloaderDevice*> (device))
                boot->getImplementation().setTaskRunner (tasks());
            else if (auto* kelpin = dynamic_cast<KelpinDevice*> (device))
                kelpin->setTaskRunner (tasks());
            else if (auto* versioned = dynamic_cast<VersionedDevice*> (device))
                if (auto* standard = dynamic_cast<VersionedStandardImp*> (versioned->getImplementation()))
                    standard->setTaskRunner (tasks());
        }
    }

    ManualTaskRunner& tasks() { return clock->tasks; }

    /** From now on the test's clock is the only clock of the emulated devices, the tasks and the
        manager (LumenTest::TestClock), and each tick is the manager's own period on it. Call it
        once the device is connected. */
    void runOnTestClock()
    {
        clock->start();
        pollTasksByHand();
        tickMs = LumenTest::TestClock::tickMs;
    }

    /** One tick of the device manager, after tickMs: of the test's clock (the manager's own
        500 ms) once the test runs on it, otherwise of real time for the device, the worker threads
        and the message loop (a tenth of a second unless a test gives them the manager's own). */
    void tick()
    {
        ++ticks;
        if (clock->isRunning())
            clock->advance (tickMs);
        else
            juce::MessageManager::getInstance()->runDispatchLoopUntil (tickMs);
        manager().timerCallback();
        manager().stopTimer();   // some steps restart it
    }

    /** Ticks until the condition holds, at most maxTicks times; returns whether it held. */
    bool tickUntil (const std::function<bool()>& condition, int maxTicks)
    {
        for (int i = 0; i < maxTicks; ++i)
        {
            tick();
            if (condition())
                return true;
        }
        return false;
    }

    /** Ticks until the device is selected, has reported its versions and its first sync is over.
        The sync steps at the family's own pace (one request a tenth of a second), so a family with
        many settings takes a while: the wait is bounded by time, not by a count of ticks. */
    bool connectAndSync()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 120000;
        int readyTicks = 0;
        while (readyTicks < 6 && juce::Time::getMillisecondCounter() < deadline)
        {
            tick();
            readyTicks = current() != nullptr && current()->getStatus() == DeviceStatus::DEVICE_READY ? readyTicks + 1 : 0;
        }
        return readyTicks >= 6;
    }

    /** Runs the update as the user does: where the family's bootloader shows its own display,
        its Update button is pressed. Ends at the first box (the update's result, or whatever
        else the user is told). eachTick, when given, runs after every tick. */
    void runUntilResult (const std::function<void()>& eachTick = {})
    {
        bool pressed = false;
        for (int i = 0; i < 900; ++i)
        {
            tick();
            if (eachTick)
                eachTick();
            if (! dialogs.getMessageBoxes().empty())
                return;
            pressUpdateOnce (pressed);
        }
    }

    /** Presses Update once, as the user does, when the current device shows its bootloader's page
        and is ready; pressed tells whether it was pressed already. */
    void pressUpdateOnce (bool& pressed)
    {
        auto* display = dynamic_cast<BootloaderDisplayComponent*> (manager().getCurrentPage());
        if (! pressed && display != nullptr && current() != nullptr
            && current()->getStatus() == DeviceStatus::DEVICE_READY)
        {
            pressed = true;
            display->getUpdateButton().onClick();
        }
    }

    /** The ticks given so far. */
    int ticks = 0;
    /** How long the device, the worker threads and the message loop run before each tick. */
    int tickMs = 100;

    AppTestHome home;
    std::unique_ptr<juce::PropertiesFile> settings = openSettings();
    ScriptedDialogLayer dialogs;
    std::unique_ptr<MainComponent> main;
    /** Made with the program, whose hub it drives; the program goes first. */
    std::unique_ptr<LumenTest::TestClock> clock;
};

} // namespace Lumenstation::test
