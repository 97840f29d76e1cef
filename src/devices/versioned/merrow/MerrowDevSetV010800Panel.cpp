/*
 * Builds the Merrow panel's table from the shared sequencer catalogue and adds the rows for USB
 * detection, sound, presets and audio effects. The maker's hooks are specialised here: they supply
 * the builder for a command and append the extra sections. The finished catalogue also carries a
 * factory for a model that knows the knob and preset messages. It is built once and shared by the
 * panels.
 */
#include "devices/versioned/merrow/MerrowDevSetV010800Panel.h"
#include "devices/versioned/pages/SequencerCatalogue.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"

namespace Lumenstation
{

namespace
{
    using Imp = MerrowDeviceImpV010800;
    using Maker = SequencerCatalogue::Maker<Imp>;

    // Gives the USB row the common builder signature, value plus request flag. When setting, the
    // value is narrowed to one byte.
    juce::MidiMessage usbMessage (int value, bool omitValue)
    {
        // the payload form 51 mode 01; a request is the command alone
        return omitValue ? Imp::buildSysEx (LUMEN_MERROW_USB_DETECTION, 0, true) : Imp::buildUSBDetectionSettings ((juce::uint8) value);
    }

    // Narrows the four numbers to the single bytes the builder takes; the model's tables receive
    // this function and pass it plain ints.
    juce::MidiMessage presetMessage (int preset, int mode, int sequence, int channel)
    {
        return Imp::buildChannelPresetValue ((juce::uint8) preset, (juce::uint8) mode, (juce::uint8) sequence, (juce::uint8) channel);
    }

    std::unique_ptr<SettingsModel> makeModel (const PanelCatalogue& catalogue, AppEnvironment* sender)
    {
        return std::make_unique<SequencerSettingsModel> (catalogue, sender,
                                                         SequencerSettingsModel::Tables { 2, true, &Imp::knobMessage, presetMessage });
    }

    /** A slider 0-127 of the audio effects (0x2E-0x35). */
    ControlSpec effect (const Maker& m, const char* what, const char* label, int command, int keyNumber,
                        SettingsMessageBuilder builder, const char* description)
    {
        // The name is put together at run time, "Filter" giving "Effect_FilterSlider". The local
        // string ends with this function, so its text goes through Maker::text instead of being
        // handed on as a raw pointer.
        const juce::String name ("Effect_" + juce::String (what) + "Slider");
        return m.knob (Maker::text (name), label, command, keyNumber, SequencerCatalogue::Looks::byteKnob, 0.0, builder,
                       description);
    }
}

namespace SequencerCatalogue
{
    template <> SettingsMessageBuilder Maker<Imp>::usbBuilder() { return usbMessage; }

    template <> SettingsMessageBuilder Maker<Imp>::merrowBuilder (int command)
    {
        // A builder has to be known at compile time to become a template argument, so the command
        // list is unfolded into one comparison per row. The first match returns, and a command
        // outside the list gets a null builder.
        #define LUMEN_MERROW_ROW(builderName, c) if (command == c) return callBuilder<&Imp::builderName>;
        LUMEN_MERROW_SETTINGS (LUMEN_MERROW_ROW)
        #undef LUMEN_MERROW_ROW
        return nullptr;
    }

    template <> void Maker<Imp>::addMerrowSections (PanelCatalogue& catalogue) const
    {
        using namespace Looks;
        // The effect helper stands outside the maker, so it needs the maker passed to it.
        const auto& m = *this;

        // The preset message needs a sequence and a channel besides the value, which a builder for
        // one value can't carry. This knob and the two lists that choose sequence and channel
        // therefore have null builders and use codes of the model instead.
        auto channelValue = knob ("channel_value", "Value", SequencerSettingsModel::presetCommand, 0, byteKnob, 0.0, nullptr,
                                  "Channel Preset value", "Channel_valueSliderLabel");
        // Only takes up space between the two lists: it has no name, key or builder, and -1 stands
        // where a command would be.
        auto spacerSpec = control (nullptr, nullptr, nullptr, -1, nullptr, "spacer", spacer, nullptr, nullptr);

        auto presetSaving = list ("sequence_presetsaving", nullptr, 0x7b, 76, offOn, zeroOne, "Off", merrowBuilder (0x7b),
                                  "Sequence Preset & Effects Saving");
        auto afterSpacer = list ("sequence_savingMode", "Presets & Effects Saving Mode", 0x7c, 77, "Global,Pre-Sequence", "0..",
                                 "Global", merrowBuilder (0x7c), "Sequence Preset Saving Mode", "sequence_savingModeComboLabel");

        auto attack = effect (m, "Attack", "Attack", 0x32, 86, merrowBuilder (0x32), "Audio Effect Attack");
        // Attack is made ahead of the table so that this flag can be set on it. As the fifth of
        // eight effects, it divides them into four and four.
        attack.newLine = true;

        // For the effects, the key number is the command plus 36: Filter is 0x2e, or 46, with key
        // 82, and EQ High is 0x35, or 53, with key 89. Keep both sequences in step when adding an
        // effect.
        const std::vector<SectionSpec> sections {
            { "Internal Sound", "INTERNAL SOUND", {
                { "Internal_soundComboLabel", "Internal Sound", {
                    list ("Internal_sound", nullptr, 0x5d, 75, offOn, zeroOne, "Off", merrowBuilder (0x5d), "Internal Sound") } } } },
            { "SoundEnginePanelLabel", "SOUND ENGINE", {
                { "Sound_VolumePanelLabel", "Volume", {
                    knob ("Sound_VolumeValue", "Value", 0x5f, 81, volumeKnob, 0.0, merrowBuilder (0x5f), "Sound Volume",
                          "Sound_VolumeValueSliderLabel") } } } },
            { "Sequence Sound", "SEQUENCE SOUND CONFIGURATIONS", {
                { "sequence_presetsaving", "Presets & Effects Saving", { presetSaving, spacerSpec, afterSpacer } } } },
            { "ChannelSoundPanelLabel", "CHANNEL SOUND", {
                { "Channel_presetPanelLabel", "Preset", {
                    list ("channel_sequnece", "Sequence", SequencerSettingsModel::presetSequenceCode, 0, "1,2,3,4,5,6,7,8",
                          "1,2,3,4,5,6,7,8", "1", nullptr, "", "channel_sequneceComboLabel"),
                    list ("channel_channel", "Channel", SequencerSettingsModel::presetChannelCode, 0, channels, channels, "1",
                          nullptr, "", "Channel_channelComboLabel"),
                    channelValue,
                    control ("Channel_valueLabel", nullptr, nullptr, -1, nullptr, "label", display, nullptr, "", 0.0, "", "",
                             "Piano 1") } } } },
            { "AudioEffectsPanelLabel", "AUDIO EFFECTS", {
                { "Audio_effectsPanelLabel", "Effect", {
                    effect (m, "Filter", "Filter", 0x2e, 82, merrowBuilder (0x2e), "Audio Effect Filter"),
                    effect (m, "Resonance", "Resonance", 0x2f, 83, merrowBuilder (0x2f), "Audio Effect Resonance"),
                    effect (m, "Reverb", "Reverb", 0x30, 84, merrowBuilder (0x30), "Audio Effect Reverb"),
                    effect (m, "Chorus", "Chorus", 0x31, 85, merrowBuilder (0x31), "Audio Effect Chorus"),
                    attack,
                    effect (m, "Release", "Release", 0x33, 87, merrowBuilder (0x33), "Audio Effect Release"),
                    effect (m, "EQLow", "EQ Low", 0x34, 88, merrowBuilder (0x34), "Audio Effect EQ Low"),
                    effect (m, "EQHigh", "EQ High", 0x35, 89, merrowBuilder (0x35), "Audio Effect EQ High") } } } },
        };

        // Appends copies after the sections already in the catalogue, keeping their order, so the
        // local vector may go away afterwards.
        catalogue.sections.insert (catalogue.sections.end(), sections.begin(), sections.end());
    }
}

const PanelCatalogue& MerrowDevSetV010800Panel::getMerrowCatalogue()
{
    static const PanelCatalogue catalogue = []
    {
        auto c = Maker { "MERROW", true }.make();
        // Has to happen before the return, because the catalogue is const once it is stored in the
        // static.
        c.makeModel = makeModel;
        return c;
    }();
    return catalogue;
}

MerrowDevSetV010800Panel::MerrowDevSetV010800Panel (SettingsPage* page)
    : SettingsPanel (getMerrowCatalogue(), page)
{
}

} // namespace Lumenstation
