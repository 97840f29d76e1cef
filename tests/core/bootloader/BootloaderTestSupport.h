#pragma once

#include <gtest/gtest.h>

#include "devices/core/AppEnvironment.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "devices/core/tasks/ManualTaskRunner.h"

#include <vector>

namespace Lumenstation::test
{

using Bytes = std::vector<juce::uint8>;

/** The device manager as the bootloader implementations see it: records what they send and report. */
struct RecordingSender : AppEnvironment
{
    struct Sent { Bytes bytes; juce::String description; };

    void sendToMidiOutputs (const juce::MidiMessage& m, const juce::String& description) override
    {
        sent.push_back ({ Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()), description });
    }
    void setDeviceFirmwareVersion (int product, int firmware) override { versions.push_back ({ product, firmware }); }
    void resetTimeoutCounter() override { ++resets; }

    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> versions;
    int resets = 0;
};

/** A firmware transfer that only records how it was made and runs until stopped. */
struct RecordingTransfer : FirmwareTransferStepper
{
    explicit RecordingTransfer (Device& d) : FirmwareTransferStepper (d) {}
    bool pollTransfer() override                { ++polls; return true; }
    void cancelled() override                   {}
    double getProgress() const override         { return 0.0; }
    juce::String getStatusText() const override { return {}; }
    int getPollInterval() const override        { return 10; }
    void handleDeviceAnswer (const juce::MidiMessage& m) override
    {
        answers.push_back (m);
        waitingForAnswer = false;
    }

    int polls = 0;
    std::vector<juce::MidiMessage> answers;
};

/** Counts the transfers a factory made and remembers their files; the last one made stays
    reachable through the implementation. */
struct TransferLog
{
    FirmwareTransferFactory factory()
    {
        return [this] (AppEnvironment&, Device& device, const juce::File& file) -> std::unique_ptr<FirmwareTransferStepper>
        {
            files.add (file.getFullPathName());
            return std::make_unique<RecordingTransfer> (device);
        };
    }

    juce::StringArray files;
};

inline juce::MidiMessage sysEx (const Bytes& body)
{
    return juce::MidiMessage::createSysExMessage (body.data(), (int) body.size());
}

/** Makes one family's bootloader-mode device, for tables that cover several families. */
using MakeDevice = std::unique_ptr<BootloaderDevice> (*) (AppEnvironment*, FirmwareTransferFactory);

template <typename DeviceType, typename Imp>
std::unique_ptr<BootloaderDevice> make (AppEnvironment* sender, FirmwareTransferFactory transfer)
{
    return std::make_unique<DeviceType> (std::make_unique<Imp> (sender, std::move (transfer)));
}

/** A bootloader-mode device of one family with a recording sender, a manual runner and a
    recording transfer factory. */
template <typename DeviceType, typename Imp>
struct BootloaderRig
{
    explicit BootloaderRig (bool withTransfer = true)
    {
        auto imp = std::make_unique<Imp> (&sender, withTransfer ? transfers.factory() : FirmwareTransferFactory {});
        imp->setTaskRunner (runner);
        device = std::make_unique<DeviceType> (std::move (imp));
    }

    BootloaderDeviceImp& imp() { return device->getImplementation(); }
    RecordingTransfer* transfer() { return dynamic_cast<RecordingTransfer*> (imp().getTransfer()); }

    void receive (const Bytes& body) { imp().processIncomingMidi (sysEx (body)); }

    RecordingSender sender;
    ManualTaskRunner runner;
    TransferLog transfers;
    std::unique_ptr<DeviceType> device;
};

} // namespace Lumenstation::test
