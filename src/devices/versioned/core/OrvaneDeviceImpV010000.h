#pragma once

#include "VersionedFamilyImp.h"
#include "OrvaneDescriptor.h"

namespace Lumenstation
{

/** Firmware 1.0.0 of the Orvane sequencer. */
class OrvaneDeviceImpV010000 : public VersionedFamilyImp<OrvaneDeviceImpV010000>
{
public:
    using VersionedFamilyImp::VersionedFamilyImp;

    /** The family's identity, frame, block size and sync order. */
    static const FamilyDescriptor& descriptor() { return orvaneDescriptor(); }
    /** How replies reach the pages, and the pages' titles. */
    /** The settings page's table: its rows, bounds, items and defaults. */
    static const PanelCatalogue* settingsCatalogue();
    static constexpr VersionedPageRules rules { true, juce::sendNotification, "Device Status", "NoName", 1, 0 };

    /** The 20 builders of the values the page shows, one per command (the command is also the
        parameter id). */
    LUMEN_ORVANE_COMMANDS (LUMEN_BYTE_BUILDER)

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
