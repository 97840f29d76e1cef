#pragma once

#include "VersionedFamilyImp.h"
#include "TarvikDescriptor.h"

namespace Lumenstation
{

/** Firmware 1.0.0 of the Tarvik controller (27 control-change assignments of encoders, faders and touch slider). */
class TarvikDeviceImpV010000 : public VersionedFamilyImp<TarvikDeviceImpV010000>
{
public:
    using VersionedFamilyImp::VersionedFamilyImp;

    /** The family's identity, frame, block size and sync order. */
    static const FamilyDescriptor& descriptor() { return tarvikDescriptor(); }
    /** How replies reach the pages, and the pages' titles. */
    /** The settings page's table: its rows, bounds, items and defaults. */
    static const PanelCatalogue* settingsCatalogue();
    static constexpr VersionedPageRules rules { true, juce::sendNotification, "Device Settings", "NoName", 1, 0 };

    /** The 27 settings builders, one per command (the command is also the parameter id). */
    LUMEN_TARVIK_COMMANDS (LUMEN_BYTE_BUILDER)

protected:
    std::unique_ptr<VersionedSettingsPage> createSettingsPage() override;
};

using TarvikSyncThreadV010000 = VersionedTask;
using TarvikBootloaderThreadV010000 = VersionedTask;
using TarvikFirmwareUpdateThreadV010000 = VersionedTask;

} // namespace Lumenstation
