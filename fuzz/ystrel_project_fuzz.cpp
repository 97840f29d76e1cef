// A Ystrel project file: the shell's bounded check and value-tree reader, then the keyboard's
// check and load of the tree.

#include "FuzzSupport.h"
#include "app/ProjectFile.h"
#include "devices/core/AppEnvironment.h"
#include "devices/ystrel/YstrelDeviceImpl.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* dialogs = new ScriptedDialogLayer();
    static auto* environment = new AppEnvironment();
    static auto* keyboard = new YstrelDeviceImpl (environment);

    if (ProjectFile::checkTreeData (data, size).wasOk())
        keyboard->loadState (juce::ValueTree::readFromData (data, size));

    dialogs->clear();
    return 0;
}
