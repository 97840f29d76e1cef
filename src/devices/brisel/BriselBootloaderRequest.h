#pragma once

#include "devices/core/tasks/TaskStepper.h"

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** Asks the device in application mode to restart in its bootloader: the request (0x77) about
    100 ms after the start and every 500 ms after that, until it is stopped (the device left
    application mode) or cancelled (status 15). */
class BriselBootloaderRequest : public TaskStepper
{
public:
    static constexpr const char* title = "Brisel Booloader Mode...";

    BriselBootloaderRequest (AppEnvironment& s, Device& d) : sender (s), device (d) {}

    bool poll() override;
    void cancelled() override;
    /** Outside 0-1: the bar shows activity without a fraction. */
    double getProgress() const override { return 1.01; }
    juce::String getStatusText() const override { return "Request Brisel Bootloader Mode to Device"; }
    int getPollInterval() const override { return 100; }

private:
    AppEnvironment& sender;
    Device& device;
    int pass = 0;
};

} // namespace Lumenstation
