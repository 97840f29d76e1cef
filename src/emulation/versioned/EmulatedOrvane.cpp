/*
 * Packs output values high byte first, and derives a periodic report from one of sixteen step
 * settings.
 */
#include "EmulatedOrvane.h"

namespace Lumenstation
{

void EmulatedOrvane::sendOutputReport (uint16_t quantizedA, uint16_t quantizedB, uint16_t sequencerA, uint8_t sequencerB)
{
    sendPackedReport (0x21, { (uint8_t) (quantizedA >> 8), (uint8_t) (quantizedA & 0xff),
                              (uint8_t) (quantizedB >> 8), (uint8_t) (quantizedB & 0xff),
                              (uint8_t) (sequencerA >> 8), (uint8_t) (sequencerA & 0xff),
                              sequencerB });
}

void EmulatedOrvane::sendPeriodicReport()
{
    const int step = currentStep;
    currentStep = (step + 1) % 16;

    const auto value = juce::jlimit (0, 127, getSetting ((uint8_t) (0x10 + step)));
    // B mirrors A: at step 5, value 100 gives 51200, 27 << 9 = 13824, 5 << 12 = 20480 and 200.
    sendOutputReport ((uint16_t) (value << 9), (uint16_t) ((127 - value) << 9), (uint16_t) (step << 12), (uint8_t) (value * 2));
}

} // namespace Lumenstation
