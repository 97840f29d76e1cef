/*
 * Packs three outputs and a step into one report, and advances the step by one of eight with each
 * periodic report.
 */
#include "EmulatedDovrin.h"

namespace Lumenstation
{

void EmulatedDovrin::sendOutputMonitorReport (const std::array<uint8_t, 3>& rangeCodes,
                                              const std::array<uint16_t, 3>& rawValues, int step)
{
    // Ten bytes: each output's range code and raw value (high byte first), then the step.
    std::vector<uint8_t> bytes (10);
    for (size_t i = 0; i < 3; ++i)
    {
        bytes[3 * i] = rangeCodes[i];
        bytes[3 * i + 1] = (uint8_t) (rawValues[i] >> 8);
        bytes[3 * i + 2] = (uint8_t) (rawValues[i] & 0xff);
    }
    bytes[9] = (uint8_t) (step & 0x7f);

    sendPackedReport (0x41, bytes);
}

void EmulatedDovrin::sendPeriodicReport()
{
    const int step = currentStep;
    currentStep = (step + 1) % 8;

    // Clamping first keeps the shifted value within 16 bits: 127 << 9 is 65024. Step 2 of row 0x20
    // reads setting 0x22.
    auto raw = [this, step] (int rowCommand) { return (uint16_t) (juce::jlimit (0, 127, getSetting ((uint8_t) (rowCommand + step))) << 9); };
    sendOutputMonitorReport ({ 1, 1, 1 }, { raw (0x10), raw (0x20), raw (0x30) }, step);
}

} // namespace Lumenstation
