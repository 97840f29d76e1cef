#pragma once

namespace Lumenstation
{

/** The main component's commands (8, 9 and 10 are not used). */
enum CommandIDs
{
    fileNewProject = 1,
    fileLoadProject = 2,
    fileSaveProject = 3,
    fileSaveProjectAs = 4,
    fileQuit = 5,
    deviceSync = 6,
    deviceFirmwareUpgrade = 7,
    viewMidiMonitor = 11,
    viewPreferences = 12,
    helpCheckNewVersion = 13,
    helpManual = 14,
    helpAbout = 15,
    helpRepairDriver = 16
};

} // namespace Lumenstation
