#pragma once

#include "MidiDeviceRestarter.h"

namespace Lumenstation
{

/** On Linux there is no system service that restarts MIDI devices; this says
    so in the log and reports success, so the caller goes on to drop the
    device and let the port scan connect it again. */
class LinuxMidiDeviceRestarter : public MidiDeviceRestarter
{
public:
    bool restartMidiDevices() override;
    int getNumCalls() const noexcept { return numCalls.load(); }

private:
    std::atomic<int> numCalls { 0 };
};

} // namespace Lumenstation
