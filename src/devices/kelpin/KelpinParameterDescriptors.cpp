/*
 * Holds the fixed tables that describe the Kelpin's parameters and turns their entries into
 * defaults and combo box positions. A caller picks the settings or the sequence map, gets an entry
 * by number through kelpinDescriptorAt(), and asks it for its default value or for the item that
 * shows a device value. The number lists beside the maps give a subset or an order to walk them
 * in. Maps and lists are constant function statics, built on first use and shared by reference.
 */
#include "KelpinParameterDescriptors.h"
#include <stdexcept>

namespace Lumenstation
{

// The returned var carries an int, a double or a string depending on defaultType, so a caller has
// to expect all three. Any type other than 1 and 2 gives the text, as for the Gate entry, whose
// default is "90%".
juce::var KelpinParameterDescriptor::getDefaultValue() const
{
    if (defaultType == 1)
        return intDefault;
    if (defaultType == 2)
        return doubleDefault;
    return textDefault;
}

// Turns a device value into a zero-based item index, or -1 when no item stands for it. JUCE combo
// box ids conventionally start at 1, so index and id differ by one: with mapping 6 the value 3 is
// item id 3 and gives index 2, while with mapping 1 it gives index 3.
int KelpinParameterDescriptor::itemIndexFor (int parameterNumber, int v, int numItems) const
{
    int index = -1;
    switch (itemMapping)
    {
        case 0:
            // Mapping 0 has a rule for parameter 109 only, whose values are not evenly spaced: 75
            // gives index 3, while 60 matches no entry and stays -1.
            if (parameterNumber == 109)
            {
                static const int gates[] { 10, 25, 50, 75, 90 };
                for (int i = 0; i < 5; ++i)
                    if (gates[i] == v)
                        index = i;
            }
            break;
        case 1: index = v; break;                                  // item id v + 1
        // The special value 65 selects the last item, wherever the list ends; with 17 items it
        // gives index 16, and 5 gives index 5. Mapping 3 does the same with 126.
        case 2: index = v == 65 ? numItems - 1 : v; break;
        case 3: index = v == 126 ? numItems - 1 : v; break;
        case 5: index = v; break;                                  // item index v
        case 6: index = v - 1; break;                              // item id v
        default: break;
    }
    // One range check covers every mapping, so negative values, values past the end and an empty
    // list all give -1, and the caller never gets an index outside its items.
    return juce::isPositiveAndBelow (index, numItems) ? index : -1;
}

// Throws std::out_of_range for an unknown number instead of returning a placeholder, so numbers
// that may be missing must be checked first. The reference points into the map and is valid only
// as long as the entry is.
const KelpinParameterDescriptor& kelpinDescriptorAt (const KelpinDescriptorMap& map, int number)
{
    auto it = map.find (number);
    if (it == map.end())
        throw std::out_of_range ("invalid map<K, T> key");
    return it->second;
}

const KelpinDescriptorMap& kelpinSettingsParameters()
{
    // After the three strings come the control kind (0 on the combo entries, 1 on the sliders),
    // the item mapping, the default type, and the int, double and text defaults. The order
    // matters, since the values are given by position. The last two keys lie above 0xFF, so they
    // cannot collide with a one-byte setting number.
    static const KelpinDescriptorMap map {
        { 22,  { "userChannelComboBox", "Kelpin-0001", "UserChannel", 0, 1, 1, 0, 0, "", 0 } },
        { 7,   { "midiInputChannelCombo", "Kelpin-0002", "MidiInputChannel", 0, 2, 1, 1, 0, "", 0 } },
        { 8,   { "midiThruCombo", "Kelpin-0003", "MidiThru", 0, 1, 1, 0, 0, "", 0 } },
        { 9,   { "sustainPedalModeCombo", "Kelpin-0004", "SustainPedalMode", 0, 1, 1, 0, 0, "", 0 } },
        { 16,  { "sustainPedalFunctionCombo", "Kelpin-0005", "SustainPedalFunction", 0, 6, 1, 3, 0, "", 0 } },
        { 14,  { "holdSwitchModeCombo", "Kelpin-0006", "HoldSwitchMode", 0, 1, 1, 0, 0, "", 0 } },
        { 15,  { "holdSwitchFunctionCombo", "Kelpin-0007", "HoldSwitchFunction", 0, 1, 1, 0, 0, "", 0 } },
        { 10,  { "sustainMessageMidiChCombo", "Kelpin-0008", "SustainMessageMidiCh", 0, 2, 1, 65, 0, "", 0 } },
        { 19,  { "modWheelMidiChCombo", "Kelpin-0009", "ModWheelMidiCh", 0, 2, 1, 65, 0, "", 0 } },
        { 21,  { "pitchBendMidiChCombo", "Kelpin-0010", "PitchBendMidiCh", 0, 2, 1, 65, 0, "", 0 } },
        { 25,  { "velCurveCombo", "Kelpin-0011", "VelocityCurve", 0, 1, 1, 0, 0, "", 0 } },
        { 26,  { "aftertouchCurveCombo", "Kelpin-0012", "AftertouchCurve", 0, 1, 1, 0, 0, "", 0 } },
        { 32,  { "synClockInCombo", "Kelpin-0013", "SynClockIn", 0, 1, 1, 0, 0, "", 0 } },
        { 34,  { "tapTemoAverageComboBox", "Kelpin-0014", "TapTempoAverage", 0, 1, 3, 0, 0, "", 0 } },
        { 37,  { "armToStartCombo", "Kelpin-0015", "ArmToStart", 0, 1, 1, 0, 0, "", 0 } },
        { 44,  { "tieModeCombo", "Kelpin-0016", "TieMode", 0, 1, 1, 1, 0, "", 0 } },
        { 45,  { "arpRandomCombo", "Kelpin-0017", "ArpRandom", 0, 1, 1, 0, 0, "", 0 } },
        { 35,  { "synClockStartCombo", "Kelpin-0018", "SynClockStart", 0, 1, 1, 0, 0, "", 0 } },
        { 36,  { "nextSeqCombo", "Kelpin-0019", "NextSeq", 0, 1, 1, 0, 0, "", 0 } },
        { 40,  { "tempoKnobModeCombo", "Kelpin-0020", "TempoKnobMode", 0, 1, 1, 0, 0, "", 0 } },
        { 41,  { "velocityCombo", "Kelpin-0021", "Velocity", 0, 1, 1, 0, 0, "", 0 } },
        { 42,  { "fixedVelocitySlider", "Kelpin-0022", "FixedVelocity", 1, 1, 1, 120, 0, "", 0 } },
        { 39,  { "transpInputPortCombo", "Kelpin-0023", "TranspInputPort", 0, 1, 1, 0, 0, "", 0 } },
        { 33,  { "transpInputChannelCombo", "Kelpin-0024", "TranspInputChannel", 0, 3, 1, 4, 0, "", 0 } },
        { 38,  { "transpositionLatchCombo", "Kelpin-0025", "TranspositionLatch", 0, 1, 1, 0, 0, "", 0 } },
        { 43,  { "transpCenterPitchCombo", "Kelpin-0026", "TranspCenterPitch", 0, 1, 1, 60, 0, "", 0 } },
        { 70,  { "pitchCvOutputCombo", "Kelpin-0027", "PitchCvOutput", 0, 1, 1, 0, 0, "", 3 } },
        { 74,  { "zvMidiNoteCombo", "Kelpin-0028", "ZvMidiNote", 0, 1, 1, 18, 0, "", 0 } },
        { 76,  { "ovMidiNoteCombo", "Kelpin-0029", "OvMidiNote", 0, 1, 1, 30, 0, "", 0 } },
        { 77,  { "notePriorityCombo", "Kelpin-0030", "NotePriority", 0, 1, 1, 0, 0, "", 0 } },
        { 78,  { "modCvSourceCombo", "Kelpin-0031", "ModCvSource", 0, 1, 1, 0, 0, "", 0 } },
        { 79,  { "mocCvMaxVoltageCombo", "Kelpin-0032", "ModCvMaxVoltage", 0, 1, 1, 0, 0, "", 0 } },
        { 71,  { "gateCvOutCombo", "Kelpin-0033", "GateCvOut", 0, 1, 1, 0, 0, "", 0 } },
        { 72,  { "synClockOutCombo", "Kelpin-0034", "SynClockOut", 0, 1, 1, 0, 0, "", 0 } },
        { 103, { "playPauseCombo", "Kelpin-0035", "PlayPause", 0, 1, 1, 0, 0, "", 0 } },
        { 96,  { "transportModeCombo", "Kelpin-0036", "TransportMode", 0, 1, 1, 0, 0, "", 3 } },
        { 97,  { "stopChannelCombo", "Kelpin-0037", "StopChannel", 0, 2, 1, 65, 0, "", 0 } },
        { 99,  { "playChannelCombo", "Kelpin-0038", "PlayChannel", 0, 2, 1, 65, 0, "", 0 } },
        { 98,  { "recChannelCombo", "Kelpin-0039", "RecChannel", 0, 2, 1, 65, 0, "", 0 } },
        { 11,  { "sustainMessageRangeLowSlider", "Kelpin-0040", "SustainMessageRangeLow", 1, 1, 1, 0, 0, "", 0 } },
        { 12,  { "sustainMessageRangeHighSlider", "Kelpin-0041", "SustainMessageRangeHigh", 1, 1, 1, 127, 0, "", 0 } },
        { 13,  { "sustainMessageCCSlider", "Kelpin-0042", "SustainMessageCC", 1, 1, 1, 64, 0, "", 0 } },
        { 20,  { "modWheelCCSlider", "Kelpin-0043", "ModWheelCC", 1, 1, 1, 1, 0, "", 0 } },
        { 80,  { "pitchBendRangeSlider", "Kelpin-0044", "PitchBendRange", 1, 1, 1, 2, 0, "", 0 } },
        { 100, { "stopCCSlider", "Kelpin-0045", "StopCC", 1, 1, 1, 51, 0, "", 0 } },
        { 101, { "recCCSlider", "Kelpin-0046", "RecCC", 1, 1, 1, 50, 0, "", 0 } },
        { 102, { "playCCSlider", "Kelpin-0047", "PlayCC", 1, 1, 1, 54, 0, "", 0 } },
        { 0x7004, { "sl_sync_bpm_value", "Kelpin-0048", "BPM", 2, 1, -1, -1, 120, "", 0 } },
        { 0x7000, { "sl_sync_status_value", "Kelpin-0049", "SYNC_STATUS", 3, 1, -1, -1, 0, "", 0 } },
    };
    return map;
}

const std::vector<int>& kelpinSettingsParameterNumbersV010000()
{
    // 42 is the fixedVelocitySlider entry of kelpinSettingsParameters(), so it can be looked up
    // there.
    static const std::vector<int> numbers { 42 };
    return numbers;
}

const KelpinDescriptorMap& kelpinSequenceParameters()
{
    // Length and Swing use default type 2, so their defaults come out as doubles, 0 and 50. The
    // strings Kelpin-0048 and Kelpin-0049 also occur in the settings map; entries are told apart
    // by map and number.
    static const KelpinDescriptorMap map {
        { 107, { "seqLengthSlider", "Kelpin-0048", "Length", 1, 1, 2, -1, 0, "", 3 } },
        { 108, { "seqSwingSlider", "Kelpin-0049", "Swing", 1, 1, 2, -1, 50, "", 0 } },
        { 109, { "seqGateComboBox", "Kelpin-0050", "Gate", 0, 0, 3, -1, 0, "90%", 0 } },
    };
    return map;
}

const std::vector<int>& kelpinSequenceParameterNumbers()
{
    // Lists exactly the keys of kelpinSequenceParameters(). A number added here needs an entry
    // there too, or its lookup throws.
    static const std::vector<int> numbers { 107, 108, 109 };
    return numbers;
}

const std::vector<int>& kelpinSettingsSyncOrder()
{
    // The sequence is kept in its own vector because it follows neither the numbers nor the
    // settings table. It is not the same set as that table's keys either: 87 has no entry there,
    // so looking it up with kelpinDescriptorAt() throws, and the two read-outs, 0x7000 and 0x7004,
    // are not listed.
    static const std::vector<int> order { 22, 7, 8, 16, 9, 10, 13, 11, 12, 15, 14, 26, 19, 20, 21, 25,
                                          41, 42, 40, 32, 35, 34, 36, 37, 43, 39, 33, 38, 45, 44, 71, 70,
                                          74, 76, 77, 80, 79, 78, 96, 103, 99, 102, 98, 101, 97, 100, 87 };
    return order;
}

} // namespace Lumenstation
