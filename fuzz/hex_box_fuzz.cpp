// Text in the MIDI monitor's hex box, read into the bytes it would send.

#include "FuzzSupport.h"
#include "diagnostics/MidiMonitor.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    if (const auto text = fuzz::text (data, size))
        MidiMonitor::parseHexBytes (*text);

    return 0;
}
