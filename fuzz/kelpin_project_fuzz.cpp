// A Kelpin project file: the bounded check, the framework's value-tree reader, then the Kelpin
// device's loading of settings and sequences from the tree; and the same bytes as the Kelpin's
// JSON document. Both with the firmware 1.1.0 and the 1.0.0 implementation.

#include "FuzzSupport.h"
#include "app/ProjectFile.h"
#include "devices/core/AppEnvironment.h"
#include "devices/kelpin/KelpinDevice.h"
#include "devices/kelpin/KelpinDeviceImpV010000.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* environment = new AppEnvironment();
    static auto* devices = new KelpinDevice*[2] {
        new KelpinDevice (std::make_unique<KelpinDeviceImpV010100> (environment)),
        new KelpinDevice (std::make_unique<KelpinDeviceImpV010000> (environment))
    };

    const bool isTree = ProjectFile::checkTreeData (data, size).wasOk();
    const auto text = fuzz::text (data, size);
    for (int i = 0; i < 2; ++i)
    {
        if (isTree)
            devices[i]->loadState (juce::ValueTree::readFromData (data, size));
        if (text)
            devices[i]->loadJson (*text);
    }
    return 0;
}
