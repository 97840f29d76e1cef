#pragma once

#include "VersionedEmulatedDevice.h"

namespace Lumenstation
{

/** The emulated Orvane sequencer. Besides its settings it reports its
    outputs (command 21, seven packed bytes: quantized A and B and sequencer
    A as 16-bit values, sequencer B as one byte) and the notes it plays
    (command 20). Its periodic report walks the sixteen steps. */
class EmulatedOrvane : public VersionedEmulatedDevice
{
public:
    explicit EmulatedOrvane (int unit = 1) : VersionedEmulatedDevice (VersionedFamily::orvane(), unit) {}

    void sendOutputReport (uint16_t quantizedA, uint16_t quantizedB, uint16_t sequencerA, uint8_t sequencerB);
    void sendNoteReport (bool noteOn, int noteNumber) { VersionedEmulatedDevice::sendNoteReport (0x20, noteOn, noteNumber); }

protected:
    void sendPeriodicReport() override;

private:
    std::atomic<int> currentStep { 0 };
};

} // namespace Lumenstation
