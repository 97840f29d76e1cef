#pragma once

#include "devices/versioned/pages/SettingsModel.h"
#include <array>
#include <functional>

namespace Lumenstation
{

/** The settings values of the two sequencer families (Halvo, Merrow): the generic values of their
    catalogue, plus the programmable-knob table and (Merrow) the channel sound-preset table, which
    hold more device values than the page shows at one time.

    Knob table: per bank (Halvo one, Merrow two) eight slots of four bytes (CC number, MIDI channel,
    range low, range high); slot = knob 0-3, plus 4 for the knob's shifted layer. Preset table: the
    internal-sound preset of each channel 1-16, row 0 the global presets, rows 1-8 those of
    sequences 1-8, at index row x 16 + channel.

    The knob controls (codes 0x5900 + k ... 0x5C00 + k) always show the table entry of the bank
    shown (0x7A) and the layer their mode box (0x590A + k) selects, and the preset control (0x5E)
    the entry of the saving mode (0x7C), sequence (0x5E01) and channel (0x5E02) selected: changing
    any of these selects shows the other entry, and a user edit of a shown value writes it into the
    table before it is sent, so a later layer switch, a project save and a send to the device all
    carry it. A device reply is stored in its table and shown only when it is the entry shown. */
class SequencerSettingsModel : public SettingsModel
{
public:
    static constexpr int tempoCode = 0x7004;
    static constexpr int bankCommand = 0x7a;
    static constexpr int savingModeCommand = 0x7c;
    static constexpr int presetCommand = 0x5e;
    static constexpr int presetSequenceCode = 0x5e01;
    static constexpr int presetChannelCode = 0x5e02;
    static constexpr int knobModeCode = 0x590a;
    static constexpr int numSlots = 8;

    /** How a family builds its knob and preset messages. */
    struct Tables
    {
        int banks = 1;              // 1: Halvo (no bank byte), 2: Merrow
        bool channelPresets = false;
        /** 59-5C: [bank] slot value. */
        juce::MidiMessage (*knobMessage) (int command, int bank, int knob, int shift, int value) = nullptr;
        /** 5E: mode sequence channel preset. */
        juce::MidiMessage (*presetMessage) (int preset, int mode, int sequence, int channel) = nullptr;
    };

    SequencerSettingsModel (const PanelCatalogue& catalogue, AppEnvironment* sender, const Tables& tables);
    ~SequencerSettingsModel() override;

    const Tables& getTables() const noexcept { return tables; }

    int getKnobByte (int bank, int slot, int attribute) const;
    /** Stores a knob byte (nothing outside the table or above 127) and shows it when it is shown. */
    void setKnobByte (int bank, int slot, int attribute, int value);
    int getPreset (int row, int channel) const;
    void setPreset (int row, int channel, int value);

    /** A knob reply (command 59-5C) whose bytes after the command are [bank] slot value; returns
        false (and stores nothing) when it is too short or addresses no entry. */
    bool handleKnobReply (int command, const juce::uint8* bytes, int size);
    /** A preset reply (5E): mode row channel preset; false when too short or out of range. */
    bool handlePresetReply (const juce::uint8* bytes, int size);

    /** The tempo the device reported (-1: none yet), and a new report. */
    int getTempo() const noexcept { return tempo; }
    void showTempo (int beatsPerMinute);

    /** Called on the message thread after the tempo changed. */
    std::function<void()> onTempoChanged;

    void getValueTree (juce::ValueTree& tree, bool defaults) override;
    void setFromValueTree (const juce::ValueTree& tree, juce::NotificationType notification) override;
    void setDefaults (int scope) override;

    /** The key of a knob byte and of a preset entry in a value tree. */
    juce::String knobKey (int bank, int slot, int attribute) const;
    static juce::String presetKey (int row, int channelIndex);

    /** The table row of the preset shown: 0 in the global saving mode, else the sequence selected. */
    int shownPresetRow();

private:
    void parameterChanged (int index, int value) override;
    void parameterEdited (int index, int value) override;

    int shownBank();
    int shiftOf (int knob);
    void showKnob (int knob);
    void showAllKnobs();
    void showPreset();
    int knobAttributeOf (int number, int& knob) const;

    const Tables tables;
    std::vector<juce::uint8> knobs;      // banks x 8 slots x 4 bytes
    std::array<juce::uint8, 145> presets {};
    int tempo = -1;
    bool showing = false;
};

} // namespace Lumenstation
