#pragma once

#include "VersionedFamilyImp.h"
#include "VersionedSequencerImp.h"
#include "HalvoDescriptor.h"
#include "devices/versioned/protocol/VersionedSequencerBuilders.h"
#include "devices/core/DeviceIdentity.h"

namespace Lumenstation
{

/** Firmware 1.4.0 of the Halvo sequencer: its settings, four programmable knobs in two layers,
    the resets; replies with the 8-byte prefix. */
class HalvoDeviceImpV010400 : public VersionedFamilyImp<HalvoDeviceImpV010400, VersionedSequencerImp>,
                              public VersionedSequencerBuilders<HalvoDeviceImpV010400>
{
public:
    using VersionedFamilyImp::VersionedFamilyImp;
    using VersionedFamilyImp::frame;

    static const FamilyDescriptor& descriptor() { return halvoDescriptor(); }
    static const PanelCatalogue* settingsCatalogue();
    static constexpr VersionedPageRules rules { false, juce::dontSendNotification, "Device Settings", "Sequencer", 2, 1,
                                                0x10400, true, true };

    /** One builder per setting (the command is also the parameter number). */
    LUMEN_HALVO_SETTINGS (LUMEN_BYTE_BUILDER)
    LUMEN_HALVO_UNSYNCED (LUMEN_BYTE_BUILDER)

    /** Programmable knobs: 59-5C (knob + shift) value; knob 0-3, shift 0 (normal) or 4 (shifted). */
    static juce::MidiMessage buildProgrammableKnobCC (juce::uint8 value, juce::uint8 knob, juce::uint8 shift)        { return knobMessage (0x59, -1, knob, shift, value); }
    static juce::MidiMessage buildProgrammableKnobChannel (juce::uint8 value, juce::uint8 knob, juce::uint8 shift)   { return knobMessage (0x5a, -1, knob, shift, value); }
    static juce::MidiMessage buildProgrammableKnobRangeLow (juce::uint8 value, juce::uint8 knob, juce::uint8 shift)  { return knobMessage (0x5b, -1, knob, shift, value); }
    static juce::MidiMessage buildProgrammableKnobRangeHigh (juce::uint8 value, juce::uint8 knob, juce::uint8 shift) { return knobMessage (0x5c, -1, knob, shift, value); }

protected:
    std::unique_ptr<VersionedSettingsPage> createSettingsPage() override;
    std::unique_ptr<SeqPage> createSequencerPage() override;
    juce::String& firmwarePathHolder() const override { return halvoFirmwarePath; }
    SequenceBuilders sequenceBuilders() const override { return SequenceBuilders::of<VersionedSequencerBuilders<HalvoDeviceImpV010400>>(); }

};

using HalvoSyncThreadV010400 = VersionedTask;

} // namespace Lumenstation
