/*
 * Describes the keyboard's settings in one static list of rows and converts their values between
 * three forms: the device's number, the text or number a control shows, and the value kept in a
 * state tree. table() turns the rows into the ParameterTable on which the current state is built.
 * Rows, table and state share one index, so entry i must mean the same setting in each. Device
 * reports enter through updateParameter and saved trees through setFromValueTree; getValueTree
 * writes the trees. The two convert functions at the end use no state and work only on the lists
 * passed to them.
 */
#include "KelpinSettings.h"
#include "devices/core/NoteNames.h"

namespace Lumenstation
{

namespace
{
    // These kinds are compared by value to choose a conversion. Because rows() copies these
    // namespace-level strings, it must not be called while static objects of other source files
    // are still being constructed.
    const juce::String numList ("combo_numlist"), stringList ("combo_stringlist"), slider ("slider");

    const juce::String channelTexts ("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,User");
    // Parallel to channelTexts: "1" stands for 0, "16" for 15 and "User" for 65. The two lists
    // must keep the same length and order.
    const juce::String channelValues ("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,65");

    juce::String noteTexts() { return midiNoteNames (-2).joinIntoString (","); }

    juce::String noteValues()
    {
        juce::StringArray values;
        // Pairs with noteTexts by position, so the name at position n selects device value n.
        for (int n = 0; n < 128; ++n)
            values.add (juce::String (n));
        return values.joinIntoString (",");
    }

    juce::StringArray tokens (const juce::String& list)
    {
        // A comma inside double quotes does not split. Tokens are not trimmed, so a space after a
        // comma would become part of the item.
        return juce::StringArray::fromTokens (list, ",", "\"");
    }
}

const std::vector<KelpinSettings::Row>& KelpinSettings::rows()
{
    // These must precede the table, whose note rows copy them during its own one-time
    // construction.
    static const juce::String notes = noteTexts(), noteNumbers = noteValues();
    // A stringList row takes its default from the text column; the other kinds take it from the
    // last number. Item texts are also what trees store, so changing a spelling makes saved values
    // with the old text fall back to the default. Position and device value can differ: "Both" of
    // 0x10 is the third item but has value 3, not 2.
    static const std::vector<Row> table {
        { 0x16, "Kelpin-0001", "Settings_OutChannel", numList, "", "", "", 1 },
        { 0x07, "Kelpin-0002", "Settings_InChannel", stringList, channelTexts, channelValues, "1", 0 },
        { 0x08, "Kelpin-0003", "Settings_Thru", stringList, "Off,On", "0,1", "Off", 0 },
        { 0x10, "Kelpin-0005", "SustainPedal_Function", stringList, "Hold Keys,Sustain Message,Both", "1,2,3", "Both", 0 },
        { 0x09, "Kelpin-0004", "SustainPedal_Mode", stringList, "Gate,Toogle", "0,1", "Gate", 0 },
        { 0x0a, "Kelpin-0008", "SustainPedal_User", stringList, channelTexts, channelValues, "User", 0 },
        { 0x0d, "Kelpin-0042", "SustainPedal_CCNum", slider, "", "", "", 64 },
        { 0x0b, "Kelpin-0040", "SustainPedal_CCLow", slider, "", "", "", 0 },
        { 0x0c, "Kelpin-0041", "SustainPedal_CCHigh", slider, "", "", "", 127 },
        { 0x0f, "Kelpin-0007", "HoldSwitch_Function", stringList, "Hold Keys,Sustain Message,Both", "1,2,3", "Both", 0 },
        { 0x0e, "Kelpin-0006", "HoldSwitch_Mode", stringList, "Gate,Toogle", "0,1", "Gate", 0 },
        { 0x1a, "Kelpin-0012", "AfterTouch_Curve", stringList, "Linear,Logarithmic,Anti-Logarithmic,Soft", "0,1,2,3", "Linear", 0 },
        { 0x13, "Kelpin-0009", "SMod_MIDICh", stringList, channelTexts, channelValues, "User", 0 },
        { 0x14, "Kelpin-0043", "SMod_CCNum", slider, "", "", "", 0 },
        { 0x15, "Kelpin-0010", "Pitch_Pitch", stringList, channelTexts, channelValues, "User", 0 },
        { 0x19, "Kelpin-0011", "Velocity_Curve", stringList, "Linear,Logarithmic,Anti-Logarithmic", "0,1,2", "Linear", 0 },
        { 0x29, "Kelpin-0021", "Velocity_Value", stringList, "as recorded,fixed", "0,1", "as recorded", 0 },
        { 0x2a, "Kelpin-0022", "Velocity_Fixedvalue", slider, "", "", "", 78 },
        { 0x28, "Kelpin-0020", "Rate_Rate", stringList, "Jump,Pickup", "0,1", "Jump", 0 },
        { 0x20, "Kelpin-0013", "Clock_Mode", stringList, "1 step (Gate),1 step (Clock),1 pulse (Korg),24ppq,48 ppq", "0,1,2,3,4", "1 step (Gate)", 0 },
        { 0x23, "Kelpin-0018", "Clock_Start", stringList, "On Clock,On Gate Start", "0,1", "On Clock", 0 },
        { 0x22, "Kelpin-0014", "TapTempo_Count", stringList, "2 taps,3 taps,4 taps", "0,1,2", "3 taps", 0 },
        { 0x24, "Kelpin-0019", "Transposition_NextSeq", stringList, "End,Instant Reset,Instant Continue", "0,1,2", "End", 0 },
        { 0x25, "Kelpin-0015", "Transposition_ArmtoStart", stringList, "Off,On", "0,1", "Off", 0 },
        { 0x2b, "Kelpin-0026", "Transposition_CenterPitch", stringList, notes, noteNumbers, "C3", 0 },
        { 0x27, "Kelpin-0023", "Transposition_InputPort", stringList, "USB,MIDI,USB&MIDI", "0,1,2", "MIDI", 0 },
        { 0x21, "Kelpin-0024", "Transposition_InputChannel", stringList, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,All,None",
          "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,65,126", "4", 0 },
        { 0x26, "Kelpin-0025", "Transposition_Latch", stringList, "ON,OFF", "0,1", "ON", 0 },
        { 0x2d, "Kelpin-0017", "Arpeggiator_RandomMode", stringList, "Total,Pattern,Brownian", "0,1,2", "Total", 0 },
        { 0x2c, "Kelpin-0016", "Sequencer_RandomMode", stringList, "Tie to previous,Tie to next", "0,1", "Tie to next", 0 },
        { 0x47, "Kelpin-0033", "Gate_Output", stringList, "S-trig,V-trig 5V,V-trig 12V", "0,1,2", "V-trig 5V", 0 },
        { 0x46, "Kelpin-0027", "Pitch_Output", stringList, "Volts per octave,Herz per volt", "0,1", "Volts per octave", 0 },
        { 0x4a, "Kelpin-0028", "Pitch_OneVMidiNote", stringList, notes, noteNumbers, "F0", 0 },
        { 0x4c, "Kelpin-0029", "Pitch_ZeroVMidiNote", stringList, notes, noteNumbers, "F0", 0 },
        { 0x4d, "Kelpin-0030", "Pitch_NotePriority", stringList, "Low,High,Last", "0,1,2", "High", 0 },
        { 0x50, "Kelpin-0044", "Pitch_Range", slider, "", "", "", 2 },
        { 0x4f, "Kelpin-0031", "Mod_MaxVoltage", stringList, "5 V,6 V,7 V,8 V,9 V,10 V,11 V,12 V", "5,6,7,8,9,10,11,12", "5 V", 0 },
        { 0x4e, "Kelpin-0032", "Mod_Source", stringList, "Mod strip,Velocity,AfterTouch", "0,1,2", "Mod strip", 0 },
        { 0x60, "Kelpin-0036", "TrasportMode_Mode", stringList, "Off,MIDI CC,MMC,Both", "0,1,2,3", "Off", 0 },
        { 0x67, "Kelpin-0035", "TrasportMode_PlayPause", stringList, "Pause,Reset", "0,1", "Pause", 0 },
        { 0x63, "Kelpin-0038", "TrasportPlay_MIDICh", stringList, channelTexts, channelValues, "User", 0 },
        { 0x66, "Kelpin-0047", "TrasportPlay_CCnum", slider, "", "", "", 0 },
        { 0x62, "Kelpin-0039", "TrasportRec_MIDICh", stringList, channelTexts, channelValues, "User", 0 },
        { 0x65, "Kelpin-0046", "TrasportRec_CCnum", slider, "", "", "", 0 },
        { 0x61, "Kelpin-0037", "TrasportStop_MIDICh", stringList, channelTexts, channelValues, "User", 0 },
        { 0x64, "Kelpin-0045", "TrasportStop_CCnum", slider, "", "", "", 0 },
        { 0x57, "Kelpin-0049", "LED_Slider", slider, "", "", "", 100 },
    };
    return table;
}

const ParameterTable& KelpinSettings::table()
{
    static const ParameterTable t = []
    {
        std::vector<ParameterRow> parameterRows;
        // One ParameterRow is made per row, in the same order, which is what lets storedValue and
        // setFromValueTree use one index for both lists.
        for (const auto& r : rows())
        {
            ParameterRow p;
            p.key = r.identifier;
            p.number = r.number;
            if (r.kind == numList)
            {
                // The control shows 1 to 16 while the device counts 0 to 15. The row's default is
                // the shown number, hence the subtraction below: 1 becomes 0.
                for (int i = 1; i <= 16; ++i)
                {
                    p.items.add (juce::String (i));
                    p.itemValues.push_back (i - 1);
                }
                p.defaultValue = r.defaultNumber - 1;
            }
            else if (r.kind == stringList)
            {
                p.items = tokens (r.itemTexts);
                for (auto& v : tokens (r.itemValues))
                    p.itemValues.push_back (v.trim().getIntValue());
                // The default text is looked up to find its device value: "3 taps" is item 1 and
                // gives 1, "Both" is item 2 and gives 3. A text not in the list would select the
                // first item.
                p.defaultValue = p.itemValues[(size_t) juce::jmax (0, p.items.indexOf (r.defaultText))];
            }
            else
            {
                // Sliders get no items, and updateParameter recognises them by that empty list.
                p.defaultValue = r.defaultNumber;
            }
            parameterRows.push_back (p);
        }
        return ParameterTable (std::move (parameterRows));
    }();
    return t;
}

KelpinSettings::KelpinSettings() : state (table()) {}

int KelpinSettings::getParameterValue (int number) const
{
    return state.getValueOfNumber (number);
}

bool KelpinSettings::updateParameter (int number, int value)
{
    const int index = table().indexOfNumber (number);
    if (index < 0)
        return false;

    const auto& row = table()[index];
    // A slider value is accepted only if clamping leaves it unchanged, and a list value only if it
    // belongs to an item: 0x10 takes 1, 2 and 3 but refuses 0. storedValue relies on this when it
    // looks up the item of the current value.
    if (row.items.isEmpty() ? value != row.clamp (value) : row.itemIndexOf (value) < 0)
        return false;   // not a value this setting takes: the shown value stays

    state.setValue (index, value);
    return true;
}

juce::var KelpinSettings::storedValue (int index) const
{
    const auto& r = rows()[(size_t) index];
    const int value = state.getValue (index);
    // Sliders are stored as a double and both list kinds as the item's text, so 0x10 with value 3
    // is stored as "Both".
    if (r.kind == slider)
        return (double) value;
    return table()[index].items[table()[index].itemIndexOf (value)];
}

void KelpinSettings::getValueTree (juce::ValueTree& tree, bool defaults) const
{
    for (size_t i = 0; i < rows().size(); ++i)
    {
        const auto& r = rows()[i];
        juce::var value;
        // Defaults come straight from the rows and ignore the current state. A numList default is
        // written as a number, whereas a current value is written as text; valueFromStored reads
        // both because it goes through toString.
        if (! defaults)
            value = storedValue ((int) i);
        else if (r.kind == stringList)
            value = r.defaultText;
        else
            value = r.defaultNumber;
        tree.setProperty (r.identifier, value, nullptr);
    }
}

int KelpinSettings::valueFromStored (const Row& r, const juce::var& stored)
{
    // A property missing from the tree arrives as void. The result -1 can mean "not usable"
    // because no setting has a negative device value.
    if (stored.isVoid() || stored.isArray() || stored.isObject())
        return -1;

    const auto text = stored.toString().trim();
    if (r.kind == stringList)
    {
        const auto items = tokens (r.itemTexts);
        // The match is by exact text, not by device value: for a channel setting "1" gives 0 and
        // "User" gives 65, while a stored "65" is refused.
        const int index = items.indexOf (text);
        return index < 0 ? -1 : tokens (r.itemValues)[index].trim().getIntValue();
    }

    // Number parsing would accept the leading digits of "12abc", so other characters are refused
    // first. An empty text passes containsOnly and needs its own test.
    if (! text.containsOnly ("0123456789.-") || text.isEmpty())
        return -1;

    if (r.kind == numList)
    {
        const int id = text.getIntValue();
        // The range helper lets 0 through, hence the extra test. "16" gives 15; "0" and "17" give
        // -1.
        return juce::isPositiveAndNotGreaterThan (id, 16) && id > 0 ? id - 1 : -1;
    }

    // The fraction is dropped, so "64.7" gives 64; "128" gives -1.
    const int v = (int) text.getDoubleValue();
    return juce::isPositiveAndNotGreaterThan (v, 127) ? v : -1;
}

void KelpinSettings::setFromValueTree (const juce::ValueTree& tree)
{
    for (size_t i = 0; i < rows().size(); ++i)
    {
        const int value = valueFromStored (rows()[i], tree.getProperty (rows()[i].identifier));
        // Each setting is written on every load: one that is missing or unusable returns to its
        // default instead of keeping its earlier value.
        state.setValue ((int) i, value >= 0 ? value : table()[(int) i].defaultValue);
    }
}

void KelpinSettings::setDefaults()
{
    state.resetToDefaults();
    syncModeText = "--";
    bpmText = "--";
    // Comes last so that whatever reacts to it finds both read-out texts already reset. These
    // texts are not part of the table, so resetting the state does not cover them.
    readoutsChanged();
}

int KelpinSettings::convertWidgetValueToDevice (const juce::var& controlValue, const juce::String& kind,
                                                const juce::String& itemTexts, const juce::String& itemValues)
{
    if (kind == numList)
        return (controlValue.toString().getIntValue() - 1) & 0xff;

    if (kind == stringList)
    {
        const int index = tokens (itemTexts).indexOf (controlValue.toString());
        // For a text that is not in the list, the index -1 yields an empty string and so 0. Unlike
        // valueFromStored, this does not tell an unknown text from a real 0.
        return tokens (itemValues)[index].trim().getIntValue() & 0xff;
    }

    if (kind == slider)
        return ((int) (double) controlValue) & 0xff;

    return 0;
}

juce::var KelpinSettings::convertDeviceValueToWidget (const juce::var& deviceValue, const juce::String& kind,
                                                      const juce::String& itemTexts, const juce::String& itemValues)
{
    if (kind == numList)
        return (int) deviceValue + 1;

    if (kind == stringList)
    {
        // The number is searched for as text, so the list must hold plain decimals without spaces:
        // 65 finds "65" and returns "User". A value that is not listed gives an empty text.
        const int index = tokens (itemValues).indexOf (juce::String ((int) deviceValue));
        return tokens (itemTexts)[index].trim();
    }

    // Slider values, and those of an unknown kind, pass through unchanged.
    return deviceValue;
}

} // namespace Lumenstation
