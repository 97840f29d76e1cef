#pragma once

#include "VersionedStandardImp.h"
#include "devices/versioned/protocol/VersionedCommonBuilders.h"
#include "DovrinDescriptor.h"

namespace Lumenstation
{

/** Firmware 1.0.0 of the Dovrin sequencer. */
class DovrinDeviceImpV010000 : public VersionedStandardImp,
              public VersionedCommonBuilders<DovrinDeviceImpV010000>
{
public:
    explicit DovrinDeviceImpV010000 (AppEnvironment* sender);

    /** The family's identity, frame, block size and sync order. */
    static const FamilyDescriptor& descriptor() { return dovrinDescriptor(); }
    /** The frame 00 20 32 and the family address (the descriptor's). */
    static const VersionedFrame& frame();
    /** The family's protocol constants, sync order and page titles. */
    static const VersionedFamilyInfo& familyInfo();

    /** The 34 settings builders, one per command (the command is also the parameter id). */
#define LUMEN_DOVRIN_BUILDER(builderName, command) \
    static juce::MidiMessage builderName (juce::uint8 value, bool omitValue) { return frame().build (command, value, omitValue); }
    LUMEN_DOVRIN_COMMANDS (LUMEN_DOVRIN_BUILDER)
#undef LUMEN_DOVRIN_BUILDER

    /** The volts an output-monitor value stands for: raw x 8 / 65535, then divided by 1.6 for range
        code 2, times 0.25 for 4, times 0.125 for 8 (single precision). */
    static float outputVolts (int rangeCode, int raw);

protected:
    std::unique_ptr<VersionedSettingsPage> createSettingsPage() override;
    void handleLongReply (const juce::uint8* data, int size) override;
};

using DovrinSyncThreadV010000 = VersionedTask;
using DovrinBootloaderThreadV010000 = VersionedTask;
using DovrinFirmwareUpdateThreadV010000 = VersionedTask;

} // namespace Lumenstation
