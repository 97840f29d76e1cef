#include "DriverRepairSwitch.h"

namespace Lumenstation
{

bool runDriverRepairSwitch (const juce::String& commandLine, int& resultCode)
{
    if (! commandLine.contains ("--repair-quenta-driver"))
        return false;

    // This build has no driver repair; the switch still never opens the window.
    juce::Logger::writeToLog ("DriverRepairSwitch::runDriverRepairSwitch : the driver repair is not available");
    resultCode = 3;
    return true;
}

} // namespace Lumenstation
