#pragma once

#include "EmulatedMidiHub.h"

namespace Lumenstation
{

/** The emulated instruments the program can be started with: one preset for
    each supported device, in the order of the device registry. A preset named
    after a bootloader ("HalvoBootloader") is the family's device started in
    bootloader mode. */
struct EmulatedDevices
{
    /** The preset names, in registry order: the devices of "all". */
    static juce::StringArray getPresetNames();

    /** A new device for a preset name (ignoring case); null when unknown. Besides the listed
        presets, "HalvoProductInfo" and "MerrowProductInfo" are a Halvo and a Merrow on the same
        ports that answer the product-info request and nothing else, "HalvoSequences" a Halvo
        whose first sequence holds notes, and "KelpinNotes" a Kelpin whose first two sequences
        hold notes.
        Several units of one model differ by their unit number, which is part
        of their port identifiers. */
    static std::unique_ptr<EmulatedDevice> createPreset (const juce::String& name, int unit = 1);

    /** Adds the presets named in a comma- or space-separated list, or all of
        them for "all"; unknown names are logged and skipped. Returns how many
        devices were added. */
    static int addPresets (EmulatedMidiHub& hub, const juce::String& list);

    /** A port identifier as a USB-MIDI port of the given product id shows it. */
    static juce::String makePortIdentifier (const juce::String& productId, int unit);
};

} // namespace Lumenstation
