#pragma once

#include "CommandIDs.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation::AppCommands
{

/** What decides whether a command is enabled or ticked. */
struct State
{
    bool hasCurrentDevice = false;
    int deviceStatus = -1;          // the current device's status; -1 without one
    bool monitorExists = false;
    bool monitorVisible = false;
    bool driverRepairRunning = false;
};

/** Every command, in the order the command target lists them. */
juce::Array<juce::CommandID> getAllCommands();

/** Fills texts (through the translation lookup), category and flags of a
    command; false, with the record untouched, for a number that is no command. */
bool fillCommandInfo (juce::CommandID id, const State& state, juce::ApplicationCommandInfo& info);

/** "File", "Device", "View", "Help". */
juce::StringArray getMenuBarNames();

/** The commands of a menu, top to bottom; 0 stands for a separator. Empty for
    any other index. */
juce::Array<juce::CommandID> getMenuItems (int menuIndex);

/** The menu as command items of the command manager. */
juce::PopupMenu buildMenu (int menuIndex, juce::ApplicationCommandManager& commandManager);

} // namespace Lumenstation::AppCommands
