#pragma once

#include "VersionedStepper.h"
#include "devices/core/tasks/BootloaderModeRequest.h"

namespace Lumenstation
{

/** Asks a Halvo or Merrow running its application to restart as its bootloader-mode device, which
    then takes the firmware (the path waits in the family's holder of DeviceIdentity.h).

    Once: (Halvo) as soon as the status is FIRMWARE_BOOLOADER_REQUESTED (7), the request (77)
    twice, 10 ms apart, then once the status has left
    FIRMWARE_BOOLOADER_REQUESTED (7) three mode questions (74), each followed by two idle polls;
    then it ends. Repeating: (Merrow) the request every fifth poll until stopped.

    The user's Cancel (either form) ends the attempt as every bootloader request does.

    Either ends at once when the device is lost (its status goes back to DEVICE_INIT): the device
    has restarted as its bootloader-mode device, and nothing more may go to the ports. */
class SequencerBootloaderStepper : public BootloaderRequestStepper
{
public:
    static constexpr int pollIntervalMs = 100;

    SequencerBootloaderStepper (AppEnvironment& sender, Device& device, juce::MidiMessage request,
                                juce::String requestDescription, juce::MidiMessage statusRequest, bool repeating);

    bool poll() override;
    double getProgress() const override         { return repeating ? 1.01 : count / 3.0; }
    juce::String getStatusText() const override { return statusText; }
    int getPollInterval() const override        { return pollIntervalMs; }

private:
    void sendRequest();
    void send (const juce::MidiMessage& message, const juce::String& description);

    AppEnvironment& sender;
    const juce::MidiMessage request, statusRequest;
    const juce::String requestDescription;
    const bool repeating;
    juce::String statusText;
    int phase = 0, countdown = 2, cyclesLeft = 3, count = 0, polls = 0;
    bool finished = false, connected = false;
};

} // namespace Lumenstation
