#pragma once

#include "platform/MidiDeviceRestarter.h"
#include "EmulatedMidiHub.h"

namespace Lumenstation
{

/** Restarts the emulated hub's MIDI devices the way a system restart looks to
    the program: every port vanishes and comes back after a delay. */
class EmulatedMidiDeviceRestarter : public MidiDeviceRestarter
{
public:
    explicit EmulatedMidiDeviceRestarter (EmulatedMidiHub& hubToRestart, int replugDelayMs = 1000)
        : hub (hubToRestart), delayMs (replugDelayMs) {}

    bool restartMidiDevices() override
    {
        ++numCalls;
        hub.restartAllPorts (delayMs);
        return true;
    }

    int getNumCalls() const noexcept { return numCalls.load(); }

private:
    EmulatedMidiHub& hub;
    const int delayMs;
    std::atomic<int> numCalls { 0 };
};

} // namespace Lumenstation
