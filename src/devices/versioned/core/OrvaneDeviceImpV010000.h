#pragma once

#include "VersionedStandardImp.h"
#include "devices/versioned/protocol/VersionedCommonBuilders.h"
#include "OrvaneDescriptor.h"

namespace Lumenstation
{

/** Firmware 1.0.0 of the Orvane sequencer. */
class OrvaneDeviceImpV010000 : public VersionedStandardImp,
              public VersionedCommonBuilders<OrvaneDeviceImpV010000>
{
public:
    explicit OrvaneDeviceImpV010000 (AppEnvironment* sender);

    /** The family's identity, frame, block size and sync order. */
    static const FamilyDescriptor& descriptor() { return orvaneDescriptor(); }
    /** The frame 00 20 32 and the family address (the descriptor's). */
    static const VersionedFrame& frame();
    /** The family's protocol constants, sync order and page titles. */
    static const VersionedFamilyInfo& familyInfo();

    /** The 20 builders of the values the page shows, one per command (the command is also the
        parameter id). */
#define LUMEN_ORVANE_BUILDER(builderName, command) \
    static juce::MidiMessage builderName (juce::uint8 value, bool omitValue) { return frame().build (command, value, omitValue); }
    LUMEN_ORVANE_COMMANDS (LUMEN_ORVANE_BUILDER)
#undef LUMEN_ORVANE_BUILDER

    /** The volts of a 16-bit output value: raw x 10 / 65535 (single precision). */
    static float outputVolts (int raw);

protected:
    std::unique_ptr<VersionedSettingsPage> createSettingsPage() override;
    void handleLongReply (const juce::uint8* data, int size) override;
};

using OrvaneSyncThreadV010000 = VersionedTask;
using OrvaneBootloaderThreadV010000 = VersionedTask;
using OrvaneFirmwareUpdateThreadV010000 = VersionedTask;

} // namespace Lumenstation
