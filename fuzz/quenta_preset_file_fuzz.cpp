// A Quenta preset file (".syx"): split into messages and checked for import.

#include "FuzzSupport.h"
#include "devices/quenta/QuentaPresetTransfer.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    for (auto& m : parsePresetBytes (data, size))
    {
        isImportablePresetMessage (m, 0x0b);
        isImportablePresetMessage (m, 0x0c);
    }
    return 0;
}
