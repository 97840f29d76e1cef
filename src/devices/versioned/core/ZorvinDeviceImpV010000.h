#pragma once

#include "VersionedFamilyImp.h"
#include "ZorvinDescriptor.h"

namespace Lumenstation
{

/** Firmware 1.0.0 of the Zorvin keyboard (16-bit settings values and eight favourites). */
class ZorvinDeviceImpV010000 : public VersionedFamilyImp<ZorvinDeviceImpV010000>
{
public:
    using VersionedFamilyImp::VersionedFamilyImp;

    /** The family's identity, frame, block size and sync order. */
    static const FamilyDescriptor& descriptor() { return zorvinDescriptor(); }
    /** How replies reach the pages, and the pages' titles. */
    /** The settings page's table: its rows, bounds, items and defaults. */
    static const PanelCatalogue* settingsCatalogue();
    /** The favourites page's table. */
    static const PanelCatalogue* secondCatalogue();
    static constexpr VersionedPageRules rules { false, juce::dontSendNotification, "Global Settings", "Fav settings", 2, 8 };

    /** The favourites frame 00 20 32 7F 46 7F. */
    static const VersionedFrame& favouritesFrame();
    /** The generic get or set of one favourites parameter (one byte). */
    static juce::MidiMessage buildFavParameterById (juce::uint8 id, juce::uint8 value, bool omitValue);
    static int formatFavSysEx (juce::uint8* out, juce::uint8 command, juce::uint8 value, bool omitValue);

    /** The 57 settings builders (16-bit values; from 128 up the value travels packed). */
#define LUMEN_ZORVIN_SETTINGS_BUILDER(builderName, command) \
    static juce::MidiMessage builderName (juce::uint16 value, bool omitValue) { return frame().build (command, value, omitValue); }
    LUMEN_ZORVIN_SETTINGS (LUMEN_ZORVIN_SETTINGS_BUILDER)
#undef LUMEN_ZORVIN_SETTINGS_BUILDER

    /** The 65 favourites builders (one-byte values, in the favourites frame). */
#define LUMEN_ZORVIN_FAVOURITES_BUILDER(builderName, command) \
    static juce::MidiMessage builderName (juce::uint8 value, bool omitValue) { return buildFavParameterById (command, value, omitValue); }
    LUMEN_ZORVIN_FAVOURITES (LUMEN_ZORVIN_FAVOURITES_BUILDER)
#undef LUMEN_ZORVIN_FAVOURITES_BUILDER

protected:
    std::unique_ptr<VersionedSettingsPage> createSettingsPage() override;
    std::unique_ptr<VersionedSettingsPage> createSecondPage() override;
    void handleLongReply (const juce::uint8* data, int size) override;
};

using ZorvinSyncThreadV010000 = VersionedTask;
using ZorvinBootloaderThreadV010000 = VersionedTask;
using ZorvinFirmwareUpdateThreadV010000 = VersionedTask;

} // namespace Lumenstation
