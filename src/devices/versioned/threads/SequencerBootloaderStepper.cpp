/*
 * Walks a device into bootloader mode, at most one action per poll. The repeating form goes by a
 * poll counter alone. The single form waits in phase 0 for the status that permits the request,
 * asks for the mode in phase 1 and idles in phase 2, going round between 1 and 2 until cyclesLeft
 * is used up. The test for a lost device comes before both forms, so a poll that sees the loss
 * sends nothing.
 */
#include "SequencerBootloaderStepper.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

SequencerBootloaderStepper::SequencerBootloaderStepper (AppEnvironment& s, Device& d, juce::MidiMessage r, juce::String description,
                                                        juce::MidiMessage status, bool repeat)
    : BootloaderRequestStepper (d), sender (s), request (std::move (r)), statusRequest (std::move (status)),
      requestDescription (std::move (description)), repeating (repeat)
{
    // Reads the member, since the parameter has been moved from. The word after "Request " is
    // picked out: "Request Merrow Mode" gives "Request Merrow Bootloader Mode to Device".
    if (repeating)
        statusText = "Request " + requestDescription.fromFirstOccurrenceOf ("Request ", false, false)
                                                    .upToFirstOccurrenceOf (" ", false, false) + " Bootloader Mode to Device";
}

void SequencerBootloaderStepper::send (const juce::MidiMessage& message, const juce::String& description)
{
    sender.sendToMidiOutputs (message, description);
}

void SequencerBootloaderStepper::sendRequest()
{
    statusText = "Request Bootloader Mode to Device";
    juce::Logger::writeToLog ("SequencerBootloaderStepper::sendRequest : sysEx to send : " + request.getDescription());
    send (request, requestDescription);
}

bool SequencerBootloaderStepper::poll()
{
    if (finished)
        return false;

    // The application device is gone (its status went back to DEVICE_INIT): it came back as its
    // bootloader-mode device.
    if (device.getStatus() != DeviceStatus::DEVICE_INIT)
        connected = true;
    else if (connected)
    {
        juce::Logger::writeToLog ("SequencerBootloaderStepper::poll : the device left, request ended");
        finished = true;
        return false;
    }

    if (repeating)
    {
        // The count is tested before it is raised, so polls 1, 6, 11 and so on send.
        if (polls++ % 5 == 0)
            send (request, requestDescription);
        return true;
    }

    ++polls;
    const bool requested = device.getStatus() == DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED;

    if (phase == 0)
    {
        // Nothing goes out before the bootloader is asked for (by the firmware update or the
        // device manager): a request started in any other status waits.
        if (! requested)
            return true;

        juce::Logger::writeToLog ("SequencerBootloaderStepper::poll : Request to Restart Device to Bootloader Mode");
        sendRequest();
        juce::Thread::sleep (10);
        sendRequest();
        phase = 1;
        ++count;
    }
    else if (! requested && phase == 1)
    {
        send (statusRequest, "Get BootLoader Status");
        phase = 2;
        ++count;
    }
    else if (! requested && phase == 2 && --countdown <= 0)
    {
        // From 2, the first idle poll leaves countdown at 1 and the second at 0, so questions go
        // out three polls apart.
        phase = 1;
        countdown = 2;
        if (--cyclesLeft <= 0)
            finished = true;
    }

    return ! finished;
}

} // namespace Lumenstation
