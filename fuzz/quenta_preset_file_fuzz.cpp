// A Quenta preset file (".syx"), read from a file as the import reads it: size-checked, split into
// messages and checked for import.

#include "FuzzSupport.h"
#include "devices/quenta/QuentaPresetTransfer.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    const auto file = fuzz::scratchFolder().getChildFile ("presets.syx");
    if (! file.replaceWithData (data, size))
        return 0;

    std::vector<std::vector<juce::uint8>> messages;
    parsePresetFile (file, messages);
    for (auto& m : messages)
    {
        isImportablePresetMessage (m, 0x0b);
        isImportablePresetMessage (m, 0x0c);
    }
    return 0;
}
