#pragma once

#include <gtest/gtest.h>
#include "support/DeviceTestSupport.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/brisel/BriselDeviceImpl.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/LumenstationComponent.h"
#include "emulation/EmulatedMidiHub.h"
#include "emulation/brisel/EmulatedBrisel.h"
#include "platform/MidiDeviceRestarter.h"
#include "platform/ScriptedDialogLayer.h"

#include <functional>
#include <mutex>
#include <vector>

namespace BriselTest
{

using Bytes = std::vector<int>;

/** The data bytes of a message between F0 and F7 (all bytes for other messages). */
inline Bytes dataOf (const juce::MidiMessage& m)
{
    Bytes b;
    if (m.isSysEx())
        for (int i = 0; i < m.getSysExDataSize(); ++i)
            b.push_back (m.getSysExData()[i]);
    else
        for (int i = 0; i < m.getRawDataSize(); ++i)
            b.push_back (m.getRawData()[i]);
    return b;
}

/** A left-button mouse event at p on the component, for calling its mouse handlers directly. */
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> p)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys::leftButtonModifier,
             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p.toFloat(),
             juce::Time::getCurrentTime(), 1, false };
}

/** The whole message, F0 and F7 included. */
inline Bytes rawOf (const juce::MidiMessage& m) { return DeviceTest::bytesOf (m); }

inline juce::MidiMessage sysex (std::initializer_list<int> data)
{
    std::vector<juce::uint8> b;
    for (int v : data)
        b.push_back ((juce::uint8) v);
    return juce::MidiMessage::createSysExMessage (b.data(), (int) b.size());
}

/** A sender that records what the program sends, and optionally passes it on to an emulated
    device's ports, whose answers it hands to a device (or to a handler) as the device manager's
    router would. */
struct Sender : Lumenstation::AppEnvironment, private juce::MidiInputCallback
{
    struct Sent { juce::MidiMessage message; juce::String description; };

    Sender() = default;
    ~Sender() override { detach(); }

    void connect (Lumenstation::EmulatedMidiHub& hub, const juce::String& identifier)
    {
        detach();
        input = hub.openInput (identifier, this);
        output = hub.openOutput (identifier);
        if (input != nullptr)
            input->start();
    }

    void detach()
    {
        if (input != nullptr)
            input->stop();
        input.reset();
        output.reset();
    }

    void sendToMidiOutputs (const juce::MidiMessage& message, const juce::String& description) override
    {
        {
            const std::lock_guard<std::mutex> g (lock);
            sent.push_back ({ message, description });
        }
        if (output != nullptr)
            output->sendMessageNow (message);
    }

    void setDeviceFirmwareVersion (int product, int firmware) override { versions.push_back ({ product, firmware }); }
    void resetTimeoutCounter() override { ++timeoutResets; }

    std::vector<Sent> getSent() { const std::lock_guard<std::mutex> g (lock); return sent; }
    void clear() { const std::lock_guard<std::mutex> g (lock); sent.clear(); }

    /** Runs the message loop until the condition holds (LumenTest::pumpUntil). */
    [[nodiscard]] static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = LumenTest::hangMs)
    {
        return DeviceTest::pumpUntil (condition, timeoutMs);
    }

    Lumenstation::Device* device = nullptr;
    /** Called on the message thread for each answer when set (else the device gets it). */
    std::function<void (const juce::MidiMessage&)> onAnswer;
    std::vector<std::pair<int, int>> versions;
    int timeoutResets = 0;

private:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        if (onAnswer)
        {
            juce::MessageManager::callAsync ([this, message] { if (onAnswer) onAnswer (message); });
            return;
        }
        if (device != nullptr)
            device->addMidiMessage (message);
    }

    std::mutex lock;
    std::vector<Sent> sent;
    std::unique_ptr<Lumenstation::MidiPortLayer::InputPort> input;
    std::unique_ptr<Lumenstation::MidiPortLayer::OutputPort> output;
};

/** The real device manager over an emulated hub with one emulated pad controller; the registry
    entry "Brisel" is taken by the device the test makes, every other entry by what the test's
    function makes of it (empty without one). The manager's timer is stopped: the test ticks it at
    its own period on the test's clock, which the emulated device's delays and the polls of the
    device's tasks count on too (LumenTest::TestClock), unless the test gives a runner it polls
    itself. */
struct ManagerWithBrisel
{
    using QuietOwner = DeviceTest::QuietOwner;
    using NoRestart = DeviceTest::NoRestart;
    /** The device of another registry entry (by model name), or null for an empty entry. */
    using OtherEntries = std::function<std::unique_ptr<Lumenstation::Device> (const juce::String& model, Lumenstation::AppEnvironment&)>;

    /** The registry's "Brisel" entry is the program's device (its tasks on the given runner, or on
        the test clock's). */
    explicit ManagerWithBrisel (Lumenstation::TaskRunner* runner = nullptr, OtherEntries others = {})
        : emulated (hub.add<Lumenstation::EmulatedBrisel>())
    {
        using namespace Lumenstation;
        DialogLayer::set (&dialogs);
        clock.start();
        if (runner == nullptr)
            runner = &clock.tasks;
        manager = std::make_unique<LumenstationComponent> (&owner, hub, restarter, dialogs, [runner, others] (AppEnvironment& sender)
        {
            return DeviceRegistry::create (sender, [runner, others] (int index, AppEnvironment& s) -> std::unique_ptr<Device>
            {
                const juce::String model (DeviceRegistry::getEntries()[(size_t) index].modelName);
                if (model != "Brisel")
                    return others ? others (model, s) : nullptr;
                auto device = std::make_unique<BriselDevice> (std::make_unique<BriselDeviceImpl> (&s));
                if (runner != nullptr)
                    device->setTaskRunner (*runner);
                return device;
            });
        });
        manager->stopTimer();
    }

    ~ManagerWithBrisel()
    {
        manager.reset();
        EXPECT_TRUE (LumenTest::hubDone (hub));
        Lumenstation::DialogLayer::set (nullptr);
    }

    Lumenstation::Device* device (const char* model) const
    {
        return manager->getRegistryDevice (manager->findRegistryIndex (model));
    }

    /** The program's device once it is connected and ready, else null. */
    Lumenstation::BriselDevice* connect()
    {
        auto* brisel = dynamic_cast<Lumenstation::BriselDevice*> (device ("Brisel"));
        if (brisel == nullptr || ! tickUntil ([brisel] { return brisel->getStatus() == Lumenstation::DeviceStatus::DEVICE_READY; }))
            return nullptr;
        return brisel;
    }

    static Lumenstation::BriselDeviceImpl& implementationOf (Lumenstation::BriselDevice& d)
    {
        return dynamic_cast<Lumenstation::BriselDeviceImpl&> (d.getImplementation());
    }

    bool tickUntil (const std::function<bool()>& condition, int maxTicks = 60)
    {
        return DeviceTest::tickManagerUntil (*manager, condition, maxTicks, clock);
    }

    Lumenstation::ScriptedDialogLayer dialogs;
    QuietOwner owner;
    NoRestart restarter;
    Lumenstation::EmulatedMidiHub hub;
    Lumenstation::EmulatedBrisel& emulated;
    LumenTest::TestClock clock { hub };
    std::unique_ptr<Lumenstation::LumenstationComponent> manager;
};

} // namespace BriselTest
