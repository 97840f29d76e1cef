#pragma once

#include "AppTestHome.h"
#include "app/MainComponent.h"
#include "app/MidiPortSetup.h"
#include "devices/core/DeviceStatus.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/castel/CastelDevice.h"
#include "devices/castel/CastelDeviceImpl.h"
#include "devices/core/bootloader/BootloaderDevice.h"
#include "devices/core/bootloader/BootloaderDisplayComponent.h"
#include "devices/fennick/FennickDevice.h"
#include "devices/fennick/FennickDeviceImpl.h"
#include "devices/kelpin/KelpinDevice.h"
#include "devices/quenta/QuentaDevice.h"
#include "devices/versioned/core/VersionedDevice.h"
#include "devices/ystrel/YstrelDevice.h"
#include "devices/ystrel/YstrelDeviceImpl.h"
#include "emulation/EmulatedMidiHub.h"
#include "emulation/FamilyEmulatedDevice.h"
#include "emulation/fennick/EmulatedFennick.h"
#include "emulation/quenta/EmulatedQuenta.h"
#include "platform/ScriptedDialogLayer.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace Lumenstation::test
{

/** A device's page as the class it is (a failure where it is not). */
template <typename Page>
Page& as (juce::Component& page)
{
    auto* typed = dynamic_cast<Page*> (&page);
    EXPECT_NE (typed, nullptr);
    return *typed;
}

/** The program as the user runs it with one emulated device (--emulate-devices=<preset>): the
    real registry and device manager, its ticks given by hand, its dialogs scripted.

    By default the program runs on the test's clock (runOnTestClock): the devices' delays, the
    polls of the syncs and transfers and the manager's ticks all count on one clock that only the
    test moves, so the outcome does not depend on how fast the machine is. A test of a part of the
    program that times itself with the wall clock runs on real time instead, each tick following a
    tenth of a second of it. */
struct ProgramWithDevice
{
    enum class Timing { testClock, realTime };

    explicit ProgramWithDevice (const char* preset, Timing timing = Timing::testClock)
    {
        StartupOptions options;
        options.emulatedDevices = preset;
        main = std::make_unique<MainComponent> (settings.get(), options);
        manager().stopTimer();
        clock = std::make_unique<LumenTest::TestClock> (hub());
        if (timing == Timing::testClock)
            runOnTestClock();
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

    /** The current device answers with another firmware version, as one that was plugged in
        again with other firmware does: the program replaces its implementation, and with it
        the pages it owns. True once `page` (one of them) is gone. */
    bool replacePagesOfCurrent (const juce::Component::SafePointer<juce::Component>& page)
    {
        const auto version = manager().getCurrentDevice()->firmwareVersion + 1;
        auto& device = emulated();
        if (auto* family = dynamic_cast<FamilyEmulatedDevice*> (&device))
            family->setVersions (1, version);
        else if (auto* quenta = dynamic_cast<EmulatedQuenta*> (&device))
            quenta->setVersions (1, version);
        else if (auto* fennick = dynamic_cast<EmulatedFennick*> (&device))
            fennick->setFirmwareVersion (version);
        else
            ADD_FAILURE() << "no way to change this device's firmware version";

        manager().selectDevice (current()->getModelName());
        return tickUntil ([&page] { return page == nullptr; }, 100);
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

    /** Every sync, bootloader request and firmware transfer that the devices start from now on
        runs on the test clock's runner, which the test polls, instead of on threads of their own:
        each registry device is handed it (handTasksOf). */
    void pollTasksByHand()
    {
        for (int i = 0; i < manager().getNumRegistryDevices(); ++i)
            handTasksOf (*manager().getRegistryDevice (i), tasks());
    }

    /** The tasks that the device starts from now on run on that runner, which must outlive it:
        the device of every family that runs tasks is handed it, and those that replace their
        implementation (Kelpin, Brisel, Quenta, the versioned families) hand it on to the next. */
    static void handTasksOf (Device& device, TaskRunner& runner)
    {
        if (auto* boot = dynamic_cast<BootloaderDevice*> (&device))
            boot->getImplementation().setTaskRunner (runner);
        else if (auto* kelpin = dynamic_cast<KelpinDevice*> (&device))
            kelpin->setTaskRunner (runner);
        else if (auto* brisel = dynamic_cast<BriselDevice*> (&device))
            brisel->setTaskRunner (runner);
        else if (auto* versioned = dynamic_cast<VersionedDevice*> (&device))
            versioned->setTaskRunner (runner);
        else if (auto* quenta = dynamic_cast<QuentaDevice*> (&device))
            quenta->getImplementation()->setTaskRunners (runner, runner);
        else if (auto* ystrel = implementationOf<YstrelDevice, YstrelDeviceImpl> (device))
            ystrel->setTaskRunner (runner);
        else if (auto* castel = implementationOf<CastelDevice, CastelDeviceImpl> (device))
            castel->setTaskRunner (runner);
        else if (auto* fennick = implementationOf<FennickDevice, FennickDeviceImpl> (device))
            fennick->setTaskRunner (runner);
    }

    /** The implementation of a device of that facade, when it is of that class. */
    template <typename Facade, typename Implementation>
    static Implementation* implementationOf (Device& device)
    {
        auto* facade = dynamic_cast<Facade*> (&device);
        return facade != nullptr ? dynamic_cast<Implementation*> (facade->getImplementation()) : nullptr;
    }

    ManualTaskRunner& tasks() { return clock->tasks; }

    /** From now on the test's clock is the only clock of the emulated devices, the tasks and the
        manager (LumenTest::TestClock), and each tick is the manager's own period on it. The program
        runs on it from its start unless it was made to run on real time. */
    void runOnTestClock()
    {
        if (clock->isRunning())
            return;
        clock->start();
        pollTasksByHand();
        tickMs = LumenTest::TestClock::tickMs;
    }

    /** One tick of the device manager, after tickMs: of the test's clock (the manager's own
        500 ms) once the test runs on it, otherwise of real time for the worker threads and the
        message loop (a tenth of a second unless a test gives them the manager's own), with
        whatever the devices answered meanwhile handed over first, however long they took. */
    void tick()
    {
        ++ticks;
        if (clock->isRunning())
        {
            clock->advance (tickMs);
        }
        else
        {
            EXPECT_TRUE (LumenTest::settle (hub())) << "the emulated devices were not done";
            juce::MessageManager::getInstance()->runDispatchLoopUntil (tickMs);
        }
        manager().timerCallback();
        manager().stopTimer();   // some steps restart it
    }

    /** Ticks until the condition holds, at most maxTicks times on the test's clock; returns
        whether it held. On real time a count of ticks is a count of tenths of a second, which a
        busy machine can use up before the program is done, so there the ticks go on until the
        condition holds or only a hang can have kept it from holding. */
    bool tickUntil (const std::function<bool()>& condition, int maxTicks)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) LumenTest::hangMs;
        for (int i = 0; clock->isRunning() ? i < maxTicks : juce::Time::getMillisecondCounter() < deadline; ++i)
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
