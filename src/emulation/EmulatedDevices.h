#pragma once

#include "EmulatedMidiHub.h"

namespace Lumenstation
{

/** The emulated instruments the program can be started with: presets of the devices of the
    registry. A preset named after a bootloader ("HalvoBootloader") is the family's device started
    in bootloader mode. The program shows one device per model name on a header button, so a
    bootloader-mode preset whose model name is its application-mode device's (the Halvo, Quenta,
    Ystrel, Castel and Fennick) shares that button; the Merrow's and the Brisel's have names of
    their own, which their application-mode device takes when it restarts into its bootloader for
    an update. So no bootloader-mode preset is one of the devices of "all": beside its family's
    device it would take that device's update. */
struct EmulatedDevices
{
    /** The devices of "all", in registry order: one for each family, in application mode. */
    static juce::StringArray getPresetNames();

    /** The presets a comma- or space-separated list gives, in the order they are added. Without
        "all", the names as given; with it, the other names given, then each device of "all" whose
        header button none of them takes (so "all,KelpinNotes" has the KelpinNotes in place of
        the Kelpin, "all,HalvoBootloader" the HalvoBootloader in place of the Halvo). Unknown
        names are kept. */
    static juce::StringArray getPresetNames (const juce::String& list);

    /** A new device for a preset name (ignoring case); null when unknown. Besides the devices of
        "all", "HalvoBootloader", "MerrowBootloader", "QuentaBootloader", "YstrelBootloader",
        "CastelBootloader", "BriselBootloader" and "FennickBootloader" are started in bootloader
        mode, "HalvoProductInfo" and "MerrowProductInfo" are a Halvo and a Merrow on the same ports
        that answer the product-info request and nothing else, "HalvoSequences" a Halvo whose
        first sequence holds notes, and "KelpinNotes" a Kelpin whose first two sequences hold
        notes. Several units of one model differ by their unit number, which is part of their port
        identifiers. */
    static std::unique_ptr<EmulatedDevice> createPreset (const juce::String& name, int unit = 1);

    /** Adds the presets a list gives (see getPresetNames); unknown names are logged and skipped.
        Returns how many devices were added. */
    static int addPresets (EmulatedMidiHub& hub, const juce::String& list);

    /** A port identifier as a USB-MIDI port of the given product id shows it. */
    static juce::String makePortIdentifier (const juce::String& productId, int unit);
};

} // namespace Lumenstation
