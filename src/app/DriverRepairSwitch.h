#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The start-up's driver-repair switch: when the whole command line contains
    "--repair-quenta-driver" (anywhere, even inside a longer argument), runs the
    repair to its end, stores its result code (0 done, 1 not needed, 2 no device,
    3 failed) and returns true; otherwise returns false and does nothing. */
bool runDriverRepairSwitch (const juce::String& commandLine, int& resultCode);

} // namespace Lumenstation
