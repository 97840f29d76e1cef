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
    implementation sets 10 again when the bootloader answers. Flag hand-shake: the stepper sets
    waitingForAnswer after sending and waits; the implementation clears it when the bootloader
    answers (and sets FIRMWARE_UPDATE_FAILED on a refusal). */
class FirmwareTransferStepper : public TaskStepper
{
public:
    /** Set by the stepper after it sent a firmware message, cleared by the bootloader
        implementation on the answer. The stepper polls it from its worker thread. */
    std::atomic<bool> waitingForAnswer { false };

    /** A bootloader answer to the transfer's last message. By default it releases the next
        message; a family whose transfer checks each answer's content reads it here. Called on the
        message thread. */
    virtual void handleDeviceAnswer (const juce::MidiMessage&) { waitingForAnswer = false; }
    /** Called on the message thread after the bootloader implementation acknowledged the last
        message (waitingForAnswer is already cleared). By default the next poll goes on. */
    virtual void blockAcknowledged() {}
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
