#pragma once

#include "VersionedStandardImp.h"
#include "devices/versioned/protocol/VersionedCommonBuilders.h"

namespace Lumenstation
{

/** Firmware 1.0.0 of the Dovrin sequencer. */
class DovrinDeviceImpV010000 : public VersionedStandardImp,
              public VersionedCommonBuilders<DovrinDeviceImpV010000>
{
public:
    explicit DovrinDeviceImpV010000 (AppEnvironment* sender);

    /** The frame 00 20 32 and the family address. */
    static const VersionedFrame& frame();
    /** The family's protocol constants, sync order and page titles. */
    static const VersionedFamilyInfo& familyInfo();

protected:
    std::unique_ptr<VersionedSettingsPage> createSettingsPage() override;
};

using DovrinSyncThreadV010000 = VersionedTask;
using DovrinBootloaderThreadV010000 = VersionedTask;
using DovrinFirmwareUpdateThreadV010000 = VersionedTask;

} // namespace Lumenstation
