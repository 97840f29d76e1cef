#pragma once

#include "VersionedStandardImp.h"
#include "devices/versioned/protocol/VersionedCommonBuilders.h"

namespace Lumenstation
{

/** Firmware 1.0.0 of the Orvane sequencer. */
class OrvaneDeviceImpV010000 : public VersionedStandardImp,
              public VersionedCommonBuilders<OrvaneDeviceImpV010000>
{
public:
    explicit OrvaneDeviceImpV010000 (AppEnvironment* sender);

    /** The frame 00 20 32 and the family address. */
    static const VersionedFrame& frame();
    /** The family's protocol constants, sync order and page titles. */
    static const VersionedFamilyInfo& familyInfo();

protected:
    std::unique_ptr<VersionedSettingsPage> createSettingsPage() override;
};

using OrvaneSyncThreadV010000 = VersionedTask;
using OrvaneBootloaderThreadV010000 = VersionedTask;
using OrvaneFirmwareUpdateThreadV010000 = VersionedTask;

} // namespace Lumenstation
