/*
 * Describes the Merrow to the shared family code through static tables, message builders and
 * overridden hooks. The plain setting builders come from the same command lists that form the sync
 * order in merrowDescriptor, so an edit to one of those lists changes both. USB detection, channel
 * presets and knobs have handwritten builders, because their payloads hold several bytes in a
 * fixed order.
 */
#pragma once

#include "VersionedFamilyImp.h"
#include "VersionedSequencerImp.h"
#include "HalvoDescriptor.h"
#include "devices/versioned/protocol/VersionedSequencerBuilders.h"
#include "devices/core/DeviceIdentity.h"

namespace Lumenstation
{

/** Firmware 1.8 of the Merrow sequencer: the Halvo's settings and more (USB detection, two knob
    banks, internal sound with its effects, per-channel sound presets); replies with the 8-byte
    prefix. */
class MerrowDeviceImpV010800 : public VersionedFamilyImp<MerrowDeviceImpV010800, VersionedSequencerImp>,
                               public VersionedSequencerBuilders<MerrowDeviceImpV010800>
{
public:
    using VersionedFamilyImp::VersionedFamilyImp;
    using VersionedFamilyImp::frame;

    static const FamilyDescriptor& descriptor() { return merrowDescriptor(); }
    static const PanelCatalogue* settingsCatalogue();
    static constexpr VersionedPageRules rules { false, juce::dontSendNotification, "Device Settings", "Sequencer", 2, 1,
                                                0x10801, false, false, 20 };

    // The three commands of the two unsynced lists get builders here but have no place in the
    // descriptor's sync order.
    LUMEN_HALVO_SETTINGS (LUMEN_BYTE_BUILDER)
    LUMEN_HALVO_UNSYNCED (LUMEN_BYTE_BUILDER)
    LUMEN_MERROW_SETTINGS (LUMEN_BYTE_BUILDER)
    LUMEN_MERROW_UNSYNCED (LUMEN_BYTE_BUILDER)

    /** 51 mode 01: 0 "Auto", 1 "Host", 2 "Device". */
    static juce::MidiMessage buildUSBDetectionSettings (juce::uint8 mode)
    {
        // The fixed 0x01 follows the mode, so choosing "Device" sends the payload 02 01.
        const juce::uint8 bytes[] { mode, 0x01 };
        return buildSysExWithPayload (LUMEN_MERROW_USB_DETECTION, bytes, 2);
    }

    /** 5E mode sequence channel preset. */
    static juce::MidiMessage buildChannelPresetValue (juce::uint8 preset, juce::uint8 mode, juce::uint8 sequence, juce::uint8 channel)
    {
        // The preset is the first argument but the last byte sent: preset 5, mode 0, sequence 2,
        // channel 9 gives 00 02 09 05. Swapped arguments would still compile, as all four have the
        // same type.
        const juce::uint8 bytes[] { mode, sequence, channel, preset };
        return buildSysExWithPayload (0x5e, bytes, 4);
    }

    /** Programmable knobs: 59-5C bank (knob + shift) value; bank 0 (A) or 1 (B). */
    static juce::MidiMessage buildProgrammableKnobCC (juce::uint8 value, juce::uint8 bank, juce::uint8 knob, juce::uint8 shift)        { return knobMessage (0x59, bank, knob, shift, value); }
    // Shift is added to the knob number, so knob 2 with shift 4 travels as 06; other shift values
    // would make the two layers overlap.
    static juce::MidiMessage buildProgrammableKnobChannel (juce::uint8 value, juce::uint8 bank, juce::uint8 knob, juce::uint8 shift)   { return knobMessage (0x5a, bank, knob, shift, value); }
    static juce::MidiMessage buildProgrammableKnobRangeLow (juce::uint8 value, juce::uint8 bank, juce::uint8 knob, juce::uint8 shift)  { return knobMessage (0x5b, bank, knob, shift, value); }
    static juce::MidiMessage buildProgrammableKnobRangeHigh (juce::uint8 value, juce::uint8 bank, juce::uint8 knob, juce::uint8 shift) { return knobMessage (0x5c, bank, knob, shift, value); }

protected:
    std::unique_ptr<VersionedSettingsPage> createSettingsPage() override;
    std::unique_ptr<SeqPage> createSequencerPage() override;
    juce::String& firmwarePathHolder() const override { return merrowFirmwarePath; }
    bool repeatsBootloaderRequest() const override { return true; }
    // Names the builder base made for this class, the same one it inherits from.
    SequenceBuilders sequenceBuilders() const override { return SequenceBuilders::of<VersionedSequencerBuilders<MerrowDeviceImpV010800>>(); }
    bool gateResizesNotes() const override { return true; }
    bool syncReadsSequences() const override { return false; }
    int resendAfterPolls() const override { return 17; }

};

using MerrowSyncThreadV010800 = VersionedTask;

} // namespace Lumenstation
