#pragma once

#include "VersionedStandardImp.h"
#include "devices/versioned/protocol/VersionedCommonBuilders.h"
#include "TarvikDescriptor.h"

namespace Lumenstation
{

/** Firmware 1.0.0 of the Tarvik controller (27 control-change assignments of encoders, faders and touch slider). */
class TarvikDeviceImpV010000 : public VersionedStandardImp,
              public VersionedCommonBuilders<TarvikDeviceImpV010000>
{
public:
    explicit TarvikDeviceImpV010000 (AppEnvironment* sender);

    /** The family's identity, frame, block size and sync order. */
    static const FamilyDescriptor& descriptor() { return tarvikDescriptor(); }
    /** The frame 00 20 32 and the family address (the descriptor's). */
    static const VersionedFrame& frame();
    /** The family's protocol constants, sync order and page titles. */
    static const VersionedFamilyInfo& familyInfo();

    /** The 27 settings builders, one per command (the command is also the parameter id). */
#define LUMEN_TARVIK_BUILDER(builderName, command) \
    static juce::MidiMessage builderName (juce::uint8 value, bool omitValue) { return frame().build (command, value, omitValue); }
    LUMEN_TARVIK_COMMANDS (LUMEN_TARVIK_BUILDER)
#undef LUMEN_TARVIK_BUILDER

protected:
    std::unique_ptr<VersionedSettingsPage> createSettingsPage() override;
};

using TarvikSyncThreadV010000 = VersionedTask;
using TarvikBootloaderThreadV010000 = VersionedTask;
using TarvikFirmwareUpdateThreadV010000 = VersionedTask;

} // namespace Lumenstation
