/*
 * Answers a restart request with only a count and a log line.
 */
#include "LinuxMidiDeviceRestarter.h"

namespace Lumenstation
{

bool LinuxMidiDeviceRestarter::restartMidiDevices()
{
    // Atomic, so getNumCalls can read it from another thread.
    ++numCalls;
    juce::Logger::writeToLog ("LinuxMidiDeviceRestarter::restartMidiDevices : "
                              "restart of MIDI devices is not available on this system");
    return true;
}

} // namespace Lumenstation
