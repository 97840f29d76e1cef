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

/** Asks the device, every 500 ms (the first time at once, on the first poll, 100 ms after the
    start), to restart in its bootloader, until it is stopped: the device then leaves and comes
    back as its bootloader, which the bootloader-mode device serves. Polled every 100 ms under
    the message-manager lock.

    The user's Cancel sets the device status to cancelled (15), which gives the device back to
    ready instead of leaving it in "firmware update ready" (10), where no time-out runs. */
class BootloaderModeRequest : public TaskStepper
{
public:
    static constexpr int pollMs = 100;
    static constexpr int pollsPerRequest = 5;

    /** Texts, sender and device outlive the request. */
    BootloaderModeRequest (const BootloaderRequestTexts& texts, AppEnvironment& sender, Device& device)
        : texts (texts), sender (sender), device (device) {}

    bool poll() override;
    void cancelled() override;

    double getProgress() const override         { return 1.01; }   // above 1: an endless busy bar
    juce::String getStatusText() const override { return texts.statusText; }
    int getPollInterval() const override        { return pollMs; }

private:
    const BootloaderRequestTexts& texts;
    AppEnvironment& sender;
    Device& device;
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
