// A device-tree file of the driver repair's simulation, read as the repair reads it.

#include "FuzzSupport.h"
#include "platform/driverrepair/SimulatedDeviceTree.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    const auto file = fuzz::scratchFolder().getChildFile ("tree.json");
    file.replaceWithData (data, size);
    SimulatedDeviceTree::loadFromFile (file);
    file.deleteFile();
    return 0;
}
