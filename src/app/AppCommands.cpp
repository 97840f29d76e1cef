/*
 * Keeps the texts, category and enabling rule of the commands in one table, and the menu layouts
 * as separate lists of ids. getAllCommands and fillCommandInfo walk the table, while buildMenu
 * takes a list from getMenuItems and adds its ids as items tied to the command manager. Nothing
 * here remembers the program's state: the flags are worked out from the State passed in with each
 * call.
 */
#include "AppCommands.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation::AppCommands
{

namespace
{
    // The three device rules build on each other: a set-up idle device also meets needsIdleDevice,
    // and an idle one also meets needsDevice.
    enum class Rule { always, needsDevice, needsIdleDevice, needsIdleSetUpDevice, needsMonitor, needsNoRepair };

    struct Row
    {
        juce::CommandID id;
        // Kept as untranslated text, since the lookup runs when a command's info is filled. A
        // change of language therefore shows at the next fill.
        const char* shortName;
        const char* description;
        const char* category;
        Rule rule;
    };

    // In the order getAllCommands lists them.
    const Row rows[] {
        { fileNewProject,        "New",               "New Project",                            "File",   Rule::needsDevice },
        { fileLoadProject,       "Load",              "Load Project",                           "File",   Rule::needsDevice },
        { fileSaveProject,       "Save",              "Save Project",                           "File",   Rule::needsDevice },
        { fileSaveProjectAs,     "Save As",           "Save As Project",                        "File",   Rule::needsDevice },
        { fileQuit,              "Quit",              "Quit",                                   "File",   Rule::always },
        { deviceSync,            "Sync",              "Sync",                                   "Device", Rule::needsIdleDevice },
        { deviceFirmwareUpgrade, "Firmware Upgrade",  "Firmware Upgrade",                       "Device", Rule::needsIdleSetUpDevice },
        { viewMidiMonitor,       "Midi Monitor",      "Midi Monitor",                           "View",   Rule::needsMonitor },
        { viewPreferences,       "Preferences",       "Preferences",                            "View",   Rule::always },
        { helpManual,            "Manual",            "Manual",                                 "Help",   Rule::always },
        { helpCheckNewVersion,   "Check New Version", "Check New Version",                      "Help",   Rule::always },
        { helpAbout,             "About",             "About",                                  "Help",   Rule::always },
        { helpRepairDriver,      "Repair Driver",     "Repair the Quenta driver on Windows 11", "Help",   Rule::needsNoRepair },
    };

    bool isEnabled (Rule rule, const State& s)
    {
        // Without a current device this is false whatever the status says. With status DEVICE_INIT
        // it is true, so Sync is enabled while Firmware Upgrade stays disabled.
        const bool idle = s.hasCurrentDevice && s.deviceStatus != DeviceStatus::DEVICE_BUSY;

        switch (rule)
        {
            case Rule::always:               return true;
            case Rule::needsDevice:          return s.hasCurrentDevice;
            case Rule::needsIdleDevice:      return idle;
            case Rule::needsIdleSetUpDevice: return idle && s.deviceStatus != DeviceStatus::DEVICE_INIT;
            case Rule::needsMonitor:         return s.monitorExists;
            case Rule::needsNoRepair:        return ! s.driverRepairRunning;
        }

        // Every listed rule returns inside the switch, so a rule added without a case would leave
        // its command disabled.
        return false;
    }

    // The position of a name is the index getMenuItems switches on, so both must change together.
    const char* const menuNames[] { "File", "Device", "View", "Help" };
}

juce::Array<juce::CommandID> getAllCommands()
{
    juce::Array<juce::CommandID> ids;
    for (auto& r : rows)
        ids.add (r.id);
    return ids;
}

bool fillCommandInfo (juce::CommandID id, const State& state, juce::ApplicationCommandInfo& info)
{
    for (auto& r : rows)
    {
        if (r.id != id)
            continue;

        // setInfo overwrites the flags with 0, so it has to come before the calls that set the
        // disabled and ticked bits.
        info.setInfo (TRANS (r.shortName), TRANS (r.description), TRANS (r.category), 0);
        info.setActive (isEnabled (r.rule, state));
        info.setTicked (id == viewMidiMonitor && state.monitorVisible);
        return true;
    }

    return false;
}

juce::StringArray getMenuBarNames()
{
    return juce::StringArray (menuNames, juce::numElementsInArray (menuNames));
}

juce::Array<juce::CommandID> getMenuItems (int menuIndex)
{
    switch (menuIndex)
    {
        // Zeros mark separators, which works only as long as no command has the id 0.
        case 0:  return { fileNewProject, fileLoadProject, 0, fileSaveProject, fileSaveProjectAs, 0, fileQuit };
        case 1:  return { deviceSync, 0, deviceFirmwareUpgrade };
        case 2:  return { viewMidiMonitor, viewPreferences };
        case 3:  return { helpCheckNewVersion, helpRepairDriver, 0, helpAbout };
        default: return {};
    }
}

juce::PopupMenu buildMenu (int menuIndex, juce::ApplicationCommandManager& commandManager)
{
    juce::PopupMenu menu;

    for (auto id : getMenuItems (menuIndex))
    {
        if (id == 0)
            menu.addSeparator();
        else
            menu.addCommandItem (&commandManager, id);
    }

    return menu;
}

} // namespace Lumenstation::AppCommands
