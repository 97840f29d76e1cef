#pragma once

#include "VersionedEmulatedDevice.h"

#include <array>

namespace Lumenstation
{

/** The emulated Dovrin sequencer. Besides its settings it reports what its
    outputs do: the output monitor (command 41, ten packed bytes: per output
    a range code and a 16-bit value, then the current step) and the notes its
    sequencer plays (command 44). Its periodic report walks the eight steps,
    driving each output from that step's value. */
class EmulatedDovrin : public VersionedEmulatedDevice
{
public:
    explicit EmulatedDovrin (int unit = 1) : VersionedEmulatedDevice (VersionedFamily::dovrin(), unit) {}

    void sendOutputMonitorReport (const std::array<uint8_t, 3>& rangeCodes,
                                  const std::array<uint16_t, 3>& rawValues, int step);
    void sendNoteReport (bool noteOn, int noteNumber) { VersionedEmulatedDevice::sendNoteReport (0x44, noteOn, noteNumber); }

protected:
    void sendPeriodicReport() override;

private:
    std::atomic<int> currentStep { 0 };
};

} // namespace Lumenstation
