/*
 * Passes the start-up command line to the Quenta driver repair and hands its answer and result
 * code back unchanged.
 */
#include "DriverRepairSwitch.h"
#include "devices/quenta/DriverRepairEntryPoints.h"

namespace Lumenstation
{

bool runDriverRepairSwitch (const juce::String& commandLine, int& resultCode)
{
    return runDriverRepairFromCommandLine (commandLine, resultCode);
}

} // namespace Lumenstation
