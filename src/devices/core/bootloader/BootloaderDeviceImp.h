#pragma once

#include "BootloaderFamily.h"
#include "FirmwareTransfer.h"
#include "devices/core/IDeviceImp.h"
#include "devices/core/tasks/TaskRunner.h"

namespace Lumenstation
{

class AppEnvironment;

/** The bootloader implementation of a bootloader-mode device: sends the family's product-info
    request, reads every answer of the bootloader (versions, mode, block acknowledgements), and
    when the user starts an update takes the firmware path (or asks for a file), makes the
    family's firmware transfer and runs it through the task runner.

    The transfer comes from the factory given to the constructor; without one, an update fails at
    once with FIRMWARE_UPDATE_FAILED and a log line. All operations run on the message thread. */
class BootloaderDeviceImp : public IDeviceImp
{
public:
    BootloaderDeviceImp (const BootloaderFamily& family, AppEnvironment* sender,
                         FirmwareTransferFactory transferFactory = {},
                         FirmwareMessageReader messageReader = nullptr);
    ~BootloaderDeviceImp() override;

    void processIncomingMidi (const juce::MidiMessage& message) override;
    void requestProductInfo() override;
    void startFirmwareUpdate (Device* device) override;
    void stopFirmwareUpdate() override;
    void setDevice (Device* newDevice) override { device = newDevice; }

    /** The runner the transfers go through (the program's windowed runner unless set). */
    void setTaskRunner (TaskRunner& runnerToUse) noexcept { runner = &runnerToUse; }

    const BootloaderFamily& getFamily() const noexcept { return family; }
    /** The reader of the family's firmware file where its transfer sends the messages the file
        holds (given to the constructor with the transfer's factory); see
        Device::getFirmwareMessageReader. */
    FirmwareMessageReader getFirmwareMessageReader() const noexcept { return messageReader; }
    Device* getDevice() const noexcept                 { return device; }
    /** The running or finished transfer; null when none was started or it was stopped. */
    FirmwareTransferStepper* getTransfer() const noexcept { return transfer; }
    bool isTransferRunning() const;

private:
    bool matchesHeader (const juce::uint8* body, int size) const noexcept;
    void reportVersions (const juce::uint8* body, int size);
    void parseBlockAnswer (const juce::uint8* body, int size);
    void parseQuenta (const juce::uint8* body, int size);
    void parseVersioned (const juce::MidiMessage& message, const juce::uint8* body, int size);
    void setStatus (int status);
    void log (const juce::String& method, const juce::String& text) const;

    const BootloaderFamily& family;
    AppEnvironment* sender;
    Device* device = nullptr;
    std::unique_ptr<TaskRunner::Task> firmwareThread;
    FirmwareTransferStepper* transfer = nullptr;   // owned by firmwareThread
    FirmwareTransferFactory factory;
    FirmwareMessageReader messageReader;
    TaskRunner* runner;

    JUCE_DECLARE_NON_COPYABLE (BootloaderDeviceImp)
};

} // namespace Lumenstation
