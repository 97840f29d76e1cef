#pragma once

#include "TaskStepper.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** What one family's bootloader-mode request shows and sends. */
struct BootloaderRequestTexts
{
    juce::String title;        // the window's title
    juce::String statusText;   // the text under its busy bar
    juce::String logName;      // the name the request goes out under in the log
    juce::MidiMessage (*request)();
};

/** The body of every window that asks an application-mode device to restart as its bootloader.
    The user's Cancel ends the firmware attempt in one way whatever status the family's request
    left the device in: the request stops (endRequests) and the device status becomes cancelled
    (15). The status machine hears that, forgets the file chosen for the attempt and gives the
    device back to ready instead of leaving it in a firmware status where no time-out runs. */
class BootloaderRequestStepper : public TaskStepper
{
public:
    explicit BootloaderRequestStepper (Device& d) : device (d) {}

    void cancelled() final;

protected:
    /** Stops whatever the request still has to send; called before the status changes. */
    virtual void endRequests() {}

    Device& device;
};

/** Asks the device, every 500 ms (the first time at once, on the first poll, 100 ms after the
    start), to restart in its bootloader, until it is stopped: the device then leaves and comes
    back as its bootloader, which the bootloader-mode device serves. Polled every 100 ms under
    the message-manager lock. */
class BootloaderModeRequest : public BootloaderRequestStepper
{
public:
    static constexpr int pollMs = 100;
    static constexpr int pollsPerRequest = 5;

    /** Texts, sender and device outlive the request. */
    BootloaderModeRequest (const BootloaderRequestTexts& texts, AppEnvironment& sender, Device& device)
        : BootloaderRequestStepper (device), texts (texts), sender (sender) {}

    bool poll() override;

    double getProgress() const override         { return 1.01; }   // above 1: an endless busy bar
    juce::String getStatusText() const override { return texts.statusText; }
    int getPollInterval() const override        { return pollMs; }

private:
    const BootloaderRequestTexts& texts;
    AppEnvironment& sender;
    int polls = 0;
};

/** The bootloader-mode request of one family, with the texts its function gives. */
template <const BootloaderRequestTexts& (*familyTexts)()>
class FamilyBootloaderRequest : public BootloaderModeRequest
{
public:
    FamilyBootloaderRequest (AppEnvironment& s, Device& d) : BootloaderModeRequest (familyTexts(), s, d) {}

    static juce::String getTitle() { return familyTexts().title; }
};

} // namespace Lumenstation
