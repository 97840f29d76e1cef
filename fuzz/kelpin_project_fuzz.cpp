// A Kelpin project file: the bounded check, the framework's value-tree reader, then the Kelpin
// device's loading of settings and sequences from the tree.

#include "FuzzSupport.h"
#include "app/ProjectFile.h"
#include "devices/core/AppEnvironment.h"
#include "devices/kelpin/KelpinDevice.h"
#include "devices/kelpin/KelpinDeviceImpV010100.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* environment = new AppEnvironment();
    static auto* device = new KelpinDevice (std::make_unique<KelpinDeviceImpV010100> (environment));

    if (ProjectFile::checkTreeData (data, size).wasOk())
        device->loadState (juce::ValueTree::readFromData (data, size));

    return 0;
}
