#pragma once

#include "devices/core/tasks/TaskStepper.h"

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** Asks the keyboard, every 500 ms (the first time 100 ms after the start), to restart into its
    bootloader, until it is stopped: the keyboard then leaves and comes back as its bootloader,
    which the bootloader-mode device serves. Polled every 100 ms under the message-manager lock.

    The user's Cancel sets the device status to cancelled (15), which gives the device back to
    ready instead of leaving it in "firmware update ready" (10), where no time-out runs. */
class YstrelBootloaderThread : public TaskStepper
{
public:
    static constexpr int pollMs = 100;
    static constexpr int pollsPerRequest = 5;

    YstrelBootloaderThread (AppEnvironment& sender, Device& device) : sender (sender), device (device) {}

    bool poll() override;
    void cancelled() override;

    double getProgress() const override         { return 1.01; }   // above 1: an endless busy bar
    juce::String getStatusText() const override { return "Requesting bootloader mode from the device"; }
    int getPollInterval() const override        { return pollMs; }

    static const juce::String title;

private:
    AppEnvironment& sender;
    Device& device;
    int polls = 0;
};

} // namespace Lumenstation
