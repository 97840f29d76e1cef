// A pad controller preset file read into a layout, and the layout written back out.

#include "FuzzSupport.h"
#include "devices/brisel/BriselCustomSync.h"
#include "devices/brisel/BriselPresetFile.h"
#include "devices/brisel/BriselPresetModes.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    FactoryMode1 layout;
    if (BriselPresetFile::read (layout, data, size).wasOk())
    {
        // Whatever was read must go to the device as 7-bit bytes and come back the same.
        for (const auto& m : BriselCustomSync::buildPresetMessages (layout, 1, 16))
            for (int i = 0; i < m.getSysExDataSize(); ++i)
                if (m.getSysExData()[i] >= 0x80)
                    __builtin_trap();

        const auto text = BriselPresetFile::toText (layout);
        CustomMode copy;
        if (BriselPresetFile::read (copy, text.toRawUTF8(), text.getNumBytesAsUTF8()).failed()
            || BriselPresetFile::toText (copy) != text)
            __builtin_trap();
    }

    return 0;
}
