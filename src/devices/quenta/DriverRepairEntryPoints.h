#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** The switch that makes a start of the program run the driver repair without
    any window, and the only parameter of the elevated copy. */
constexpr const char* driverRepairSwitch = "--repair-quenta-driver";

/** When the command line contains the switch anywhere (a plain, case-sensitive
    substring test of the whole line), runs the driver repair on the calling
    thread, stores its result code (0 to 3) and answers true; the caller then
    quits with that code without opening a window. Otherwise answers false and
    leaves the result untouched. */
bool runDriverRepairFromCommandLine (const juce::String& commandLine, int& result);

/** True while a repair started from the menu is running in the elevated copy;
    the "Repair Driver" command is disabled meanwhile. */
bool isDriverRepairRunning();

/** The "Repair Driver" command: does nothing while a repair runs; otherwise
    asks whether to fix the Quenta when it needs the repair, or tells the user
    that it does not need one (also wherever the system never gets the repair,
    as on Linux) or that none was found. Returns at once. */
void offerDriverRepair (juce::Component* parent);

/** Sets the running flag and waits for the elevated copy on a one-shot worker
    thread, then clears the flag and shows the result on the message thread. */
void startElevatedDriverRepair (juce::Component::SafePointer<juce::Component> component);

/** Runs the elevated copy with the switch and waits for it: its exit code, or
    -1 when elevation was declined, -2 when it could not be started. */
int launchElevatedDriverRepair (void* ownerWindow);

/** The result box for a repair's code. */
void showDriverRepairResult (int code);

} // namespace Lumenstation
