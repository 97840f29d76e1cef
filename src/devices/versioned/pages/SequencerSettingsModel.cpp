/*
 * Holds two byte tables, knob bytes and channel presets, and copies the entries selected on the
 * page into the shown parameters. Device replies go through the setters, which store a value and
 * refresh the view; a value tree fills the tables directly and refreshes at the end. A user edit
 * reaches parameterEdited, which writes the table before it sends a message. A changed selector
 * reaches parameterChanged, which brings the newly selected entry into view. While table values
 * are being shown, the flag `showing` keeps parameterChanged from starting another refresh.
 */
#include "devices/versioned/pages/SequencerSettingsModel.h"
#include "devices/core/AppEnvironment.h"

namespace Lumenstation
{

namespace
{
    constexpr int firstKnobCommand = 0x59;   // 59 CC, 5A channel, 5B range low, 5C range high
    constexpr int userChannel = 65;
}

SequencerSettingsModel::SequencerSettingsModel (const PanelCatalogue& catalogueToUse, AppEnvironment* senderToUse,
                                                const Tables& tablesToUse)
    : SettingsModel (catalogueToUse, senderToUse), tables (tablesToUse)
{
    // Until the device or a project fills it, every knob layer holds the controls' own defaults.
    knobs.resize ((size_t) (juce::jmax (1, tables.banks) * numSlots * 4));
    // Each step covers one slot of four bytes. Offset 1 is the channel and offset 3 the range
    // high; the CC number and range low stay at the 0 that resize gives them.
    for (size_t i = 0; i < knobs.size(); i += 4)
    {
        knobs[i + 1] = userChannel;
        knobs[i + 3] = 127;
    }
}

SequencerSettingsModel::~SequencerSettingsModel() = default;

//==============================================================================
int SequencerSettingsModel::getKnobByte (int bank, int slot, int attribute) const
{
    if (! juce::isPositiveAndBelow (bank, tables.banks) || ! juce::isPositiveAndBelow (slot, numSlots)
        || ! juce::isPositiveAndBelow (attribute, 4))
        return 0;
    // Bank 1, slot 6, attribute 2 is byte (1 * 8 + 6) * 4 + 2 = 58 of the 64 that two banks take.
    return knobs[(size_t) ((bank * numSlots + slot) * 4 + attribute)];
}

void SequencerSettingsModel::setKnobByte (int bank, int slot, int attribute, int value)
{
    if (! juce::isPositiveAndBelow (bank, tables.banks) || ! juce::isPositiveAndBelow (slot, numSlots)
        || ! juce::isPositiveAndBelow (attribute, 4) || ! juce::isPositiveAndBelow (value, 128))
        return;

    knobs[(size_t) ((bank * numSlots + slot) * 4 + attribute)] = (juce::uint8) value;

    // Both layers of a knob give the same remainder: slots 2 and 6 belong to knob 2. Slot 6 is on
    // show only while that knob's shift is 4, so a byte for the hidden layer is stored without
    // touching the controls.
    const int knob = slot % 4;
    if (bank == shownBank() && slot == knob + shiftOf (knob))
        showKnob (knob);
}

int SequencerSettingsModel::getPreset (int row, int channel) const
{
    if (! juce::isPositiveAndBelow (row, 9) || channel < 1 || channel > 16)
        return 0;
    // Channels count from 1, so the last entry, row 8 and channel 16, is index 144 of the 145
    // bytes, and index 0 stays unused.
    return presets[(size_t) (row * 16 + channel)];
}

void SequencerSettingsModel::setPreset (int row, int channel, int value)
{
    if (! tables.channelPresets || ! juce::isPositiveAndBelow (row, 9) || channel < 1 || channel > 16
        || ! juce::isPositiveAndBelow (value, 128))
        return;

    presets[(size_t) (row * 16 + channel)] = (juce::uint8) value;
    // Shows whichever entry is selected, which need not be the one just stored; in that case the
    // control gets its own table value again.
    showPreset();
}

bool SequencerSettingsModel::handleKnobReply (int command, const juce::uint8* bytes, int size)
{
    const int attribute = command - firstKnobCommand;
    // With more than one bank the reply starts with a bank byte. Slot and value are the last two
    // of the needed bytes either way, so they are read back from `needed`.
    const int needed = tables.banks > 1 ? 3 : 2;
    if (bytes == nullptr || size < needed || ! juce::isPositiveAndBelow (attribute, 4))
        return false;

    const int bank = tables.banks > 1 ? bytes[0] : 0;
    const int slot = bytes[needed - 2];
    const int value = bytes[needed - 1];

    // setKnobByte would drop these values silently; checking here first lets the caller learn from
    // the false result that nothing was stored.
    if (! juce::isPositiveAndBelow (bank, tables.banks) || ! juce::isPositiveAndBelow (slot, numSlots)
        || ! juce::isPositiveAndBelow (value, 128))
    {
        juce::Logger::writeToLog ("SequencerSettingsModel::handleKnobReply : knob reply for bank " + juce::String (bank)
                                  + " slot " + juce::String (slot) + " ignored");
        return false;
    }

    setKnobByte (bank, slot, attribute, value);
    return true;
}

bool SequencerSettingsModel::handlePresetReply (const juce::uint8* bytes, int size)
{
    if (! tables.channelPresets || bytes == nullptr || size < 4)
        return false;

    const int mode = bytes[0], sequence = bytes[1], channel = bytes[2], preset = bytes[3];
    const int row = mode == 0 ? 0 : sequence;   // the global row ignores the sequence byte

    // A reply with a nonzero mode and sequence 0 is refused, because row 0 holds the global
    // presets and would be overwritten. Mode 1, sequence 3, channel 10 passes and lands at index 3
    // * 16 + 10 = 58.
    if (channel < 1 || channel > 16 || row < 0 || row > 8 || (mode != 0 && row == 0) || preset > 127)
    {
        juce::Logger::writeToLog ("SequencerSettingsModel::handlePresetReply : preset reply for row " + juce::String (row)
                                  + " channel " + juce::String (channel) + " ignored");
        return false;
    }

    setPreset (row, channel, preset);
    return true;
}

void SequencerSettingsModel::showTempo (int beatsPerMinute)
{
    if (tempo == beatsPerMinute)
        return;

    // Stored before the callback runs, since a listener reads the new value back through
    // getTempo().
    tempo = beatsPerMinute;
    if (onTempoChanged)
        onTempoChanged();
}

//==============================================================================
int SequencerSettingsModel::shownBank()
{
    return tables.banks > 1 ? juce::jlimit (0, tables.banks - 1, getParameterValue (bankCommand)) : 0;
}

int SequencerSettingsModel::shiftOf (int knob)
{
    // The result is added to the knob number to get the slot: knob 1 uses slot 5 when its mode is
    // 4, and slot 1 for every other mode.
    return getParameterValue (knobModeCode + knob) == 4 ? 4 : 0;
}

int SequencerSettingsModel::shownPresetRow()
{
    return getParameterValue (savingModeCommand) == 0 ? 0 : juce::jlimit (1, 8, getParameterValue (presetSequenceCode));
}

void SequencerSettingsModel::showKnob (int knob)
{
    // The guard puts the earlier value of `showing` back when the method ends.
    const juce::ScopedValueSetter<bool> guard (showing, true);
    const int bank = shownBank(), slot = knob + shiftOf (knob);

    // A knob control's number has the command in the high byte and the knob in the low one:
    // attribute 1 of knob 2 is 0x5A02.
    for (int attribute = 0; attribute < 4; ++attribute)
        getState().setValue (indexOf (((firstKnobCommand + attribute) << 8) | knob), getKnobByte (bank, slot, attribute));
}

void SequencerSettingsModel::showAllKnobs()
{
    for (int knob = 0; knob < 4; ++knob)
        showKnob (knob);
}

void SequencerSettingsModel::showPreset()
{
    if (! tables.channelPresets)
        return;

    const juce::ScopedValueSetter<bool> guard (showing, true);
    getState().setValue (indexOf (presetCommand), getPreset (shownPresetRow(), getParameterValue (presetChannelCode)));
}

int SequencerSettingsModel::knobAttributeOf (int number, int& knob) const
{
    // Takes apart the numbers that showKnob builds. The mode boxes share the high byte 0x59, but
    // their low bytes start at 0x0A, so they fail the knob test and give -1. `knob` is written
    // even then and means nothing without a valid attribute.
    knob = number & 0xff;
    const int attribute = (number >> 8) - firstKnobCommand;
    return juce::isPositiveAndBelow (attribute, 4) && juce::isPositiveAndBelow (knob, 4) ? attribute : -1;
}

//==============================================================================
void SequencerSettingsModel::parameterChanged (int index, int value)
{
    // The base class hears of every change, including those made by showKnob and showPreset; only
    // the selector handling below is skipped for them.
    SettingsModel::parameterChanged (index, value);
    if (showing)
        return;

    const int number = getTable()[index].number;

    if (number >= knobModeCode && number < knobModeCode + 4)
        showKnob (number - knobModeCode);
    else if (number == bankCommand && tables.banks > 1)
        showAllKnobs();
    else if (number == savingModeCommand || number == presetSequenceCode || number == presetChannelCode)
        showPreset();
}

void SequencerSettingsModel::parameterEdited (int index, int value)
{
    const int number = getTable()[index].number;
    const auto description = descriptionOf (index);
    int knob = 0;

    if (const int attribute = knobAttributeOf (number, knob); attribute >= 0)
    {
        // The edit belongs to the layer and bank shown: it is kept there, then sent.
        const int bank = shownBank(), shift = shiftOf (knob);
        // Written straight into the table, because the control already shows the value. The mask
        // keeps seven bits, in the table and in the message alike.
        knobs[(size_t) ((bank * numSlots + knob + shift) * 4 + attribute)] = (juce::uint8) (value & 0x7f);

        if (getSender() != nullptr && tables.knobMessage != nullptr)
            getSender()->sendToMidiOutputs (tables.knobMessage (firstKnobCommand + attribute, bank, knob, shift, value & 0x7f),
                                            description);
        // Leaves before the generic SettingsModel::parameterEdited below, as the family's own
        // message has already been dealt with.
        return;
    }

    if (number == presetCommand && tables.channelPresets)
    {
        const int row = shownPresetRow(), channel = getParameterValue (presetChannelCode);
        // The check keeps the write inside the row: channel 17 of row 0 would land on channel 1 of
        // row 1.
        if (channel >= 1 && channel <= 16)
            presets[(size_t) (row * 16 + channel)] = (juce::uint8) (value & 0x7f);

        if (getSender() != nullptr && tables.presetMessage != nullptr)
            getSender()->sendToMidiOutputs (tables.presetMessage (value & 0x7f, getParameterValue (savingModeCommand),
                                                                  getParameterValue (presetSequenceCode), channel),
                                            description);
        return;
    }

    // The layer and preset selectors live on the page only: nothing goes to the device.
    if ((number >= knobModeCode && number < knobModeCode + 4) || number == presetSequenceCode || number == presetChannelCode)
        return;

    SettingsModel::parameterEdited (index, value);

    // Back to the global presets: the sequence selector returns to the first sequence.
    if (number == savingModeCommand && value == 0)
        getState().setValue (indexOf (presetSequenceCode), 1);
}

//==============================================================================
juce::String SequencerSettingsModel::knobKey (int bank, int slot, int attribute) const
{
    // The Halvo keeps its one bank under the Merrow's keys of bank A.
    return "MERROW-9" + juce::String (bank) + juce::String (slot) + juce::String (attribute);
}

juce::String SequencerSettingsModel::presetKey (int row, int channelIndex)
{
    // The channel index runs from 0 to 15, one less than the channel: row 2, channel 5 has the key
    // "MERROW-3324". The row is a single digit, so no two entries share a key.
    return "MERROW-33" + juce::String (row) + juce::String (channelIndex);
}

void SequencerSettingsModel::getValueTree (juce::ValueTree& tree, bool defaults)
{
    SettingsModel::getValueTree (tree, defaults);

    // The tables are written as they are, also for the defaults.
    for (int bank = 0; bank < tables.banks; ++bank)
        for (int slot = 0; slot < numSlots; ++slot)
            for (int attribute = 0; attribute < 4; ++attribute)
                tree.setProperty (knobKey (bank, slot, attribute), getKnobByte (bank, slot, attribute), nullptr);

    if (tables.channelPresets)
        for (int row = 0; row < 9; ++row)
            for (int channel = 0; channel < 16; ++channel)
                tree.setProperty (presetKey (row, channel), getPreset (row, channel + 1), nullptr);
}

void SequencerSettingsModel::setFromValueTree (const juce::ValueTree& tree, juce::NotificationType notification)
{
    SettingsModel::setFromValueTree (tree, notification);

    // A missing key stores 0; a value outside a byte of data is limited to it.
    auto byteOf = [&tree] (const juce::String& key) { return (juce::uint8) juce::jlimit (0, 127, (int) tree.getProperty (key, 0)); };

    for (int bank = 0; bank < tables.banks; ++bank)
        for (int slot = 0; slot < numSlots; ++slot)
            for (int attribute = 0; attribute < 4; ++attribute)
                knobs[(size_t) ((bank * numSlots + slot) * 4 + attribute)] = byteOf (knobKey (bank, slot, attribute));

    if (tables.channelPresets)
        for (int row = 0; row < 9; ++row)
            for (int channel = 0; channel < 16; ++channel)
                presets[(size_t) (row * 16 + channel + 1)] = byteOf (presetKey (row, channel));

    // The loops above bypass setKnobByte and setPreset, so the shown parameters still need the
    // loaded entries.
    showAllKnobs();
    showPreset();
}

void SequencerSettingsModel::setDefaults (int scope)
{
    SettingsModel::setDefaults (scope);
    // The tables keep their contents here. Their selected entries are shown again over whatever
    // the base call set, and -1 returns the tempo to "none yet".
    showAllKnobs();
    showPreset();
    showTempo (-1);
}

} // namespace Lumenstation
