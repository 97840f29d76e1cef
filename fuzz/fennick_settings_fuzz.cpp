// A ".fennick" settings file: the binary value tree read back and loaded into the parameters.

#include "FuzzSupport.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/TreeDataCheck.h"
#include "devices/fennick/FennickCatalogue.h"
#include "devices/fennick/FennickDevice.h"
#include "devices/fennick/FennickDeviceImpl.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* dialogs = new ScriptedDialogLayer();
    static auto* environment = new AppEnvironment();
    static auto* device = new FennickDevice (std::make_unique<FennickDeviceImpl> (environment));

    // The program reads the file as a shell project file: the bounded check comes first.
    if (checkValueTreeData (data, size).failed())
        return 0;
    device->loadState (juce::ValueTree::readFromData (data, size));
    dialogs->clear();

    // Whatever was loaded lies within each parameter's range.
    auto& state = static_cast<FennickDeviceImpl*> (device->getImplementation())->getState();
    for (int p = 0; p < Fennick::numParameters; ++p)
    {
        const auto& row = Fennick::parameterTable()[p];
        if (state.getValue (p) < row.minimum || state.getValue (p) > row.maximum)
            __builtin_trap();
    }
    return 0;
}
