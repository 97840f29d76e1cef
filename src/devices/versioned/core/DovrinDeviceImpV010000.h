#pragma once

#include "VersionedFamilyImp.h"
#include "DovrinDescriptor.h"

namespace Lumenstation
{

/** Firmware 1.0.0 of the Dovrin sequencer. */
class DovrinDeviceImpV010000 : public VersionedFamilyImp<DovrinDeviceImpV010000>
{
public:
    using VersionedFamilyImp::VersionedFamilyImp;

    /** The family's identity, frame, block size and sync order. */
    static const FamilyDescriptor& descriptor() { return dovrinDescriptor(); }
    /** How replies reach the pages, and the pages' titles. */
    /** The settings page's table: its rows, bounds, items and defaults. */
    static const PanelCatalogue* settingsCatalogue();
    static constexpr VersionedPageRules rules { true, juce::sendNotification, "Device Status", "NoName", 1, 0 };

    /** The 34 settings builders, one per command (the command is also the parameter id). */
    LUMEN_DOVRIN_COMMANDS (LUMEN_BYTE_BUILDER)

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
