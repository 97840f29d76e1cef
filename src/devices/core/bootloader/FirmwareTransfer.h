#pragma once

#include "devices/core/tasks/TaskStepper.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>
#include <functional>
#include <memory>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** A family's firmware transfer, run by its bootloader-mode device: a stepper that reads the
    firmware file and sends it to the bootloader message by message.

    Two hand-shakes exist. Status hand-shake: the stepper sends the next message only while the
    device status is FIRMWARE_UPDATING_READY (10) and sets 11 or 12 after sending; the bootloader
    implementation sets 10 again when the bootloader answers (Device::releaseFirmwareWait). Flag
    hand-shake: the stepper sets waitingForAnswer after sending and waits; the implementation
    calls acknowledge when the bootloader answers (and sets FIRMWARE_UPDATE_FAILED on a refusal).

    Either way the transfer marks its end block before it goes out (Device::sendingFirmwareEndBlock),
    and the answer to it ends the transfer where it arrives: the device is then updated
    (FIRMWARE_UPDATE_DONE), and the next poll only ends the task. */
class FirmwareTransferStepper : public TaskStepper
{
public:
    /** The transfer's device, on which it begins. */
    explicit FirmwareTransferStepper (Device& device);

    /** Set by the stepper after it sent a firmware message, cleared by the bootloader
        implementation on the answer. The stepper polls it from its worker thread. */
    std::atomic<bool> waitingForAnswer { false };

    /** Ends the task once the answer to the end block came; otherwise the family's step. */
    bool poll() final;

    /** A bootloader answer to the transfer's last message. By default it acknowledges it; a
        family whose transfer checks each answer's content reads it here. Called on the message
        thread. */
    virtual void handleDeviceAnswer (const juce::MidiMessage&) { acknowledge(); }
    /** The bootloader acknowledged the transfer's last message (message thread, flag
        hand-shake): the answer to the end block ends the transfer, any other releases the next
        message. */
    void acknowledge();

protected:
    /** One step of the family's transfer; false once it ended. */
    virtual bool pollTransfer() = 0;

    Device& device;
};

/** Makes a family's firmware transfer for one file. The bootloader implementation calls it when
    the user starts an update; sender and device outlive the transfer. */
using FirmwareTransferFactory = std::function<std::unique_ptr<FirmwareTransferStepper> (
    AppEnvironment& sender, Device& device, const juce::File& firmwareFile)>;

/** The factory of a transfer class made from the sender, the device and the file. */
template <typename Transfer>
std::unique_ptr<FirmwareTransferStepper> makeFirmwareTransfer (AppEnvironment& sender, Device& device,
                                                               const juce::File& firmwareFile)
{
    return std::make_unique<Transfer> (sender, device, firmwareFile);
}

} // namespace Lumenstation
