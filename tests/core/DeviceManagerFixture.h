/*
 * Runs the device manager against an emulated MIDI hub and records what it does to its
 * surroundings. The manager gets its registry from a factory that fills it with scripted devices;
 * these log the operations called on them and change no status themselves, so a test sets the
 * status and then ticks. Messages travel from an emulated device through the hub to the manager,
 * and settle() has to run before their effect is checked. The manager's timer is stopped after
 * each step that may restart it, which leaves the test in charge of time.
 */
#pragma once

#include <gtest/gtest.h>

#include "devices/core/DeviceStatus.h"
#include "devices/core/LumenstationComponent.h"
#include "emulation/EmulatedDevices.h"
#include "emulation/EmulatedMidiHub.h"
#include "emulation/ProductInfoDevice.h"
#include "platform/ScriptedDialogLayer.h"
#include "support/DeviceTestSupport.h"

#include <mutex>

namespace Lumenstation::test
{

/** Collects the file log and the MIDI monitor rows the device manager writes. */
struct RecordingOwner : LumenstationComponent::Owner
{
    struct Row { juce::String direction, data, description; };

    void writeToFileLog (const juce::String& line) override
    {
        // The same lock guards both lists, so a line can be written on one thread while a test
        // reads on another.
        const std::lock_guard<std::mutex> g (lock);
        fileLog.add (line);
    }

    void addMidiMonitorRow (const juce::String& direction, const juce::String& data, const juce::String& description) override
    {
        const std::lock_guard<std::mutex> g (lock);
        rows.push_back ({ direction, data, description });
    }

    // The getters return copies made under the lock, so a test can walk the result while more
    // lines arrive.
    juce::StringArray getFileLog()  { const std::lock_guard<std::mutex> g (lock); return fileLog; }
    std::vector<Row> getRows()      { const std::lock_guard<std::mutex> g (lock); return rows; }
    void clear()                    { const std::lock_guard<std::mutex> g (lock); fileLog.clear(); rows.clear(); }

    std::mutex lock;
    juce::StringArray fileLog;
    std::vector<Row> rows;
};

using RecordingLogger = DeviceTest::RecordingLogger;

// Reopens nothing and reports success, so a test can tell from the count whether a restart was
// asked for.
struct CountingRestarter : MidiDeviceRestarter
{
    bool restartMidiDevices() override { ++calls; return true; }
    int calls = 0;
};

/** A registry device with an entry's identity that records the operations the
    device manager calls on it. When it has a product-info tag it speaks the
    14-byte product-info exchange, so an emulated device can identify it. */
struct ScriptedDevice : Device
{
    // The entry is copied, but the environment is kept by reference and must outlive the device.
    ScriptedDevice (const DeviceRegistry::Entry& e, AppEnvironment& s) : entry (e), sender (s) {}

    juce::String getModelName() override            { return entry.modelName; }
    juce::String getProductName() override          { return "Product " + juce::String (entry.modelName); }
    juce::String getMidiInputName() override        { return entry.portNamePattern; }
    juce::String getMidiOutputName() override       { return entry.portNamePattern; }
    juce::String getMidiInputIdentifier() override  { return entry.usbIdPattern; }
    juce::String getMidiOutputIdentifier() override { return entry.usbIdPattern; }
    int getNumPages() override                      { return 2; }
    juce::String getPageName (int i) override       { return "Page " + juce::String (i); }
    // Page 0 is ownedPage once a test has set it. Otherwise indexes 0 and 1 give the plain
    // components, and an index outside that range gives null, in line with getNumPages(). The
    // device keeps ownership in both cases.
    juce::Component* getPage (int i) override
    {
        if (i == 0 && ownedPage != nullptr)
            return ownedPage.get();
        return juce::isPositiveAndBelow (i, 2) ? &pages[i] : nullptr;
    }

    int getResponseTimeout() override      { return responseTimeout; }
    int getFirstResponseTimeout() override { return firstResponseTimeout; }

    void requestProductInfo() override
    {
        calls.add ("requestProductInfo");
        if (productInfoTag >= 0)
        {
            // Byte 5 carries the tag, the same place where the reply is checked for it. A device
            // with the default tag of -1 records the call but sends nothing.
            const juce::uint8 request[] { 0x00, 0x20, 0x32, 0x00, 0x01, (juce::uint8) productInfoTag, 0x7f, 0x00 };
            sender.sendToMidiOutputs (juce::MidiMessage::createSysExMessage (request, (int) sizeof (request)),
                                      "Product Info Request");
        }
    }

    void processIncomingMidi() override
    {
        const juce::ScopedLock sl (queueLock);
        for (auto& m : processingMessages)
        {
            received.add (m);
            // For a message that is not SysEx the size is 0, so the length check below fails
            // before the null body is read.
            const auto* body = m.isSysEx() ? m.getSysExData() : nullptr;
            const int size = m.isSysEx() ? m.getSysExDataSize() : 0;
            // The length check covers body[13], the last byte read. Each version is three bytes
            // with the highest first: 1, 2, 3 gives 0x010203. The 8-byte request is too short to
            // be taken for a reply.
            if (productInfoTag >= 0 && size >= 14 && body[5] == productInfoTag)
                sender.setDeviceFirmwareVersion ((body[8] << 16) | (body[9] << 8) | body[10],
                                                 (body[11] << 16) | (body[12] << 8) | body[13]);
        }
    }

    // Recorded in hex without leading zeros, so 0x010203 appears as "setFirmwareVersion 10203".
    void setFirmwareVersion (int v) override    { calls.add ("setFirmwareVersion " + juce::String::toHexString (v)); }
    void setProductVersion (int v) override     { calls.add ("setProductVersion " + juce::String::toHexString (v)); }
    void resetToDefaults() override             { calls.add ("resetToDefaults"); }
    void startSyncFromDevice() override         { calls.add ("startSyncFromDevice"); }
    void stopSync() override                    { calls.add ("stopSync"); }
    void setPageEnabled (bool e) override       { calls.add (e ? "setPageEnabled true" : "setPageEnabled false"); }
    void requestBootloaderMode() override       { calls.add ("requestBootloaderMode"); }
    void stopBootloaderRequest() override       { calls.add ("stopBootloaderRequest"); }
    void stopFirmwareUpdate() override          { calls.add ("stopFirmwareUpdate"); }
    // Only the file name is recorded, so expectations do not depend on the folder.
    void startFirmwareUpdate (const juce::File& f) override { calls.add ("startFirmwareUpdate " + f.getFileName()); }

    // Compares the whole recorded text, so a call with an argument is found only with that
    // argument included.
    int count (const juce::String& call) const
    {
        int n = 0;
        for (auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    DeviceRegistry::Entry entry;
    AppEnvironment& sender;
    juce::Component pages[2];
    std::unique_ptr<juce::Component> ownedPage;   // a page the device can delete, as an implementation swap does
    juce::StringArray calls;
    juce::Array<juce::MidiMessage> received;
    int productInfoTag = -1;
    // In milliseconds. Tests change these to move the point where a wait times out.
    int responseTimeout = 5000, firstResponseTimeout = 5000;
};

/** Port-layer device with a free name and identifier that the test can make speak. */
struct TestPortDevice : EmulatedDevice
{
    using EmulatedDevice::EmulatedDevice;
    using EmulatedDevice::send;
    // Incoming messages get no answer; the device speaks only when the test calls send, which is
    // made public above.
    void handleMessage (const juce::MidiMessage&) override {}
};

inline juce::String usbIdentifier (const char* productId, int unit = 1)
{
    return EmulatedDevices::makePortIdentifier (productId, unit);
}

/** A device manager over an emulated hub, with scripted devices in its registry,
    recorded dialogs, log and monitor. Its timer is stopped: tests tick by hand. */
struct DeviceManagerFixture : ::testing::Test
{
    // The lambda fills `scripted` through `this`. That works because the manager is created in the
    // body of the other constructor, when all members already exist.
    DeviceManagerFixture() : DeviceManagerFixture ([this] (AppEnvironment& sender)
    {
        std::vector<std::unique_ptr<Device>> devices;
        for (auto& e : DeviceRegistry::getEntries())
        {
            auto d = std::make_unique<ScriptedDevice> (e, sender);
            // The raw pointer is kept before ownership moves to the registry. `scripted` therefore
            // has the order of the registry entries, and its pointers are valid only as long as
            // the registry keeps the devices.
            scripted.push_back (d.get());
            devices.push_back (std::move (d));
        }
        return devices;
    })
    {
    }

    /** A device manager with the registry this factory makes. */
    explicit DeviceManagerFixture (const LumenstationComponent::RegistryFactory& makeRegistry)
    {
        manager = std::make_unique<LumenstationComponent> (&owner, hub, restarter, dialogs, makeRegistry);
        manager->stopTimer();
    }

    ~DeviceManagerFixture() override
    {
        // The manager goes first, while the hub and the recorders it was given still exist; only
        // then is the hub checked.
        manager.reset();
        EXPECT_TRUE (LumenTest::hubDone (hub));
    }

    void tick (int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            manager->timerCallback();
            manager->stopTimer();   // some steps restart it
        }
    }

    /** Lets the hub deliver and the message loop hand messages over. */
    void settle()
    {
        EXPECT_TRUE (LumenTest::settle (hub));
        // Messages handed over while settling may have restarted the timer.
        manager->stopTimer();
    }

    EmulatedDevice& addPreset (const char* name, int unit = 1)
    {
        // The hub owns the device, so the reference is good only while the device stays in the
        // hub.
        auto& d = hub.addDevice (EmulatedDevices::createPreset (name, unit));
        settle();
        return d;
    }

    /** Connects and selects the Halvo application entry (registry 5) and takes it to `status`. */
    ScriptedDevice& selectHalvo (int status = DeviceStatus::WAITING_FIRMWARE_VERSION)
    {
        addPreset ("HalvoProductInfo");
        tick();
        // Index 5 relies on the default constructor, which fills `scripted` in registry order.
        auto& d = *scripted[5];
        d.setStatus (status);
        // Drops the calls made while connecting, so a test counts only what follows.
        d.calls.clear();
        return d;
    }

    juce::String lastLogLine()
    {
        const auto lines = logger.getLines();
        return lines.isEmpty() ? juce::String() : lines[lines.size() - 1];
    }

    RecordingLogger logger;
    ScriptedDialogLayer dialogs;
    RecordingOwner owner;
    CountingRestarter restarter;
    EmulatedMidiHub hub;
    std::vector<ScriptedDevice*> scripted;
    // Declared last and so destroyed first, before the objects it was given.
    std::unique_ptr<LumenstationComponent> manager;
};

} // namespace Lumenstation::test
