// A Castel project file: the shell's bounded check and the framework's reader, then the family's
// check and load.

#include "FuzzSupport.h"
#include "app/ProjectFile.h"
#include "devices/castel/CastelDeviceImpl.h"
#include "devices/core/AppEnvironment.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* dialogs = new ScriptedDialogLayer();   // boxes are recorded, never shown
    static auto* environment = new AppEnvironment();
    static auto* imp = new CastelDeviceImpl (environment);
    juce::ignoreUnused (dialogs);

    if (ProjectFile::checkTreeData (data, size).wasOk())
        imp->loadState (juce::ValueTree::readFromData (data, size));
    return 0;
}
