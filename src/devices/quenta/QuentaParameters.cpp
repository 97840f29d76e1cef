/*
 * Holds the catalogue of device parameters, their current values and the translation between rows,
 * list items and SysEx messages. The table is built once, and a row's position in it is its
 * identity, used as index by the lookups, the value array and the message builders. Incoming data
 * goes through applySysEx to findParameter and setValue, which clamps, stores and then notifies;
 * outgoing data goes from a row and its value through the set builders. Value lists may depend on
 * another row, so item conversions need the whole value array.
 */
#include "QuentaParameters.h"
#include "QuentaProtocol.h"

namespace Lumenstation
{

namespace
{
    using juce::uint8;
    constexpr int none = Quenta::parameterCount;
    constexpr uint8 noByte = 255;

    // Item values, where they differ from the item index.
    constexpr uint8 l3Values[] { 0, 1, 2, 3, 9, 10, 11 };
    constexpr uint8 l5Values0[] { 4 };
    constexpr uint8 l5Values1[] { 1, 2, 3 };
    // The position is the item and the entry the device value, so one value can move between
    // choices: 4 is item 0 here but has no item in l5Values1.
    constexpr uint8 l5Values2[] { 4, 1, 2, 3, 5, 6, 7 };
    constexpr uint8 l9Values0[] { 0, 4 };
    constexpr uint8 l9Values1[] { 0, 1, 2, 3 };
    constexpr uint8 l9Values2[] { 0, 1, 2, 3, 4, 5, 6, 7 };
    constexpr uint8 l10Values[] { 127, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    constexpr uint8 l17Values0[] { 4, 0 };
    constexpr uint8 l17Values1[] { 4, 0, 1, 2, 3 };
    constexpr uint8 l17Values2[] { 4, 0, 1, 2, 3, 5, 6, 7 };
    constexpr uint8 l19Values[] { 122, 123, 124, 125, 126, 127, 0 };
    constexpr uint8 l20Values[] { 0, 2 };

    // The count comes from the array alone, so the labels must be as many as the values and in the
    // same order.
    template <size_t n> constexpr QuentaChoice withValues (const char* labels, const uint8 (&v)[n]) { return { labels, v, (int) n }; }
    constexpr QuentaChoice plain (const char* labels) { return { labels, nullptr, 0 }; }

    const QuentaChoice c1[]  { plain ("CTRL,TLN") };
    const QuentaChoice c2[]  { plain ("OFF,MIDI IN,USB IN") };
    const QuentaChoice c3[]  { plain ("OFF"), withValues ("OFF,F A,F B,F AB,A,B,AB", l3Values), withValues ("OFF,F A,F B,F AB,A,B,AB", l3Values) };
    const QuentaChoice c4[]  { plain ("USB,STDL,MIXED") };
    const QuentaChoice c5[]  { withValues ("U", l5Values0), withValues ("A,B,AB", l5Values1), withValues ("U,A,B,AB,U A,U B,U AB", l5Values2) };
    const QuentaChoice c6[]  { plain ("GATE,CLOCK") };
    const QuentaChoice c7[]  { plain ("1 PPQ,2 PPQ,4 PPQ,24 PPQ,48 PPQ") };
    const QuentaChoice c8[]  { plain ("INT,SYNC IN,MIDI IN,USB IN") };
    const QuentaChoice c9[]  { withValues ("OFF,U", l9Values0), withValues ("OFF,A,B,AB", l9Values1), withValues ("OFF,A,B,AB,U,U A,U B,U AB", l9Values2) };
    const QuentaChoice c10[] { withValues ("USER,OFF,MAJ,MIN,DORIAN,PHRYGN,LYDIAN,MIXOLYD,LOCRIAN,WHOLE T,MIN7,DIM7,OCT W H,OCT H W,MAJ PENT,MIN PENT,INVERT", l10Values) };
    const QuentaChoice c11[] { plain ("C,Db,D,Eb,E,F,Gb,G,Ab,A,Bb,B") };
    const QuentaChoice c12[] { plain ("OFF,CH 1,CH 2,CH 3,CH 4,CH 5,CH 6,CH 7,CH 8,CH 9,CH 10,CH 11,CH 12,CH 13,CH 14,CH 15,CH 16,TRACK,"
                                      "CH: 1-4,CH: 2-5,CH: 3-6,CH: 4-7,CH: 5-8,CH: 6-9,CH: 7-10,CH: 8-11,CH: 9-12,CH: 10-13,CH: 11-14,CH: 12-15,CH: 13-16") };
    const QuentaChoice c13[] { plain ("OFF,CH 1,CH 2,CH 3,CH 4,CH 5,CH 6,CH 7,CH 8,CH 9,CH 10,CH 11,CH 12,CH 13,CH 14,CH 15,CH 16") };
    const QuentaChoice c14[] { plain ("96,t32,32,t16,16,t8,8,t4,4,t2,2,t1bar,1bar,t2bar,2bar,4bar") };
    const QuentaChoice c15[] { plain ("OFF,ON") };
    const QuentaChoice c16[] { plain ("CHORD,DRUM") };
    const QuentaChoice c17[] { withValues ("U,IN", l17Values0), withValues ("U,IN,A,B,AB", l17Values1), withValues ("U,IN,A,B,AB,U A,U B,U AB", l17Values2) };
    const QuentaChoice c18[] { plain ("CH 1,CH 2,CH 3,CH 4,CH 5,CH 6,CH 7,CH 8,CH 9,CH 10,CH 11,CH 12,CH 13,CH 14,CH 15,CH 16") };
    const QuentaChoice c19[] { withValues ("DELAY,RATCHET,OFF,PROG CH,AFT TCH,PITCH BEND,CC", l19Values) };
    const QuentaChoice c20[] { withValues ("OFF,CC", l20Values) };
    const QuentaChoice c21[] { plain ("TOG-ON,TOG-OFF,INC") };

    template <size_t n> constexpr QuentaValueList list (const QuentaChoice (&c)[n], int controller = none) { return { c, (int) n, controller }; }

    // A controlled list is indexed by the controlling row's value, so its choices stand in that
    // order: OperatingMode 1 picks the second choice of c5, A,B,AB with values 1, 2, 3. Rows keep
    // pointers to these lists, which therefore live as long as the program.
    const QuentaValueList L1 = list (c1), L2 = list (c2), L3 = list (c3, Quenta::midiThruSource), L4 = list (c4),
                          L5 = list (c5, Quenta::operatingMode), L6 = list (c6), L7 = list (c7), L8 = list (c8),
                          L9 = list (c9, Quenta::operatingMode), L10 = list (c10), L11 = list (c11), L12 = list (c12),
                          L13 = list (c13), L14 = list (c14), L15 = list (c15), L16 = list (c16),
                          L17 = list (c17, Quenta::operatingMode), L18 = list (c18), L19 = list (c19), L20 = list (c20),
                          L21 = list (c21);

    using Table = std::array<QuentaParameterInfo, (size_t) Quenta::parameterCount>;

    // Row order matters: constants such as operatingMode = 4 and firstElementSetting = 45 are
    // positions in this sequence. The total is 17 + 4 x 7 + 50 x 8 = 445, so adding or moving a
    // row means changing the constants it shifts.
    Table makeTable()
    {
        Table t {};
        size_t i = 0;
        auto row = [&] (juce::String name, uint8 code, uint8 element, uint8 flag, int def, int min, int max,
                        const QuentaValueList* values, bool wide = false, bool elementSetting = false)
        {
            t[i++] = { std::move (name), code, element, flag, (juce::uint16) def, (juce::uint16) min, (juce::uint16) max,
                       values, wide, elementSetting };
        };

        row ("FootSwitch1",       0x1b, noByte, noByte, 0,  0, 1,   &L1);
        row ("FootSwitch2",       0x1c, noByte, noByte, 0,  0, 1,   &L1);
        row ("MidiThruSource",    0x1e, noByte, noByte, 0,  0, 2,   &L2);
        row ("MidiThruDest",      0x1d, noByte, noByte, 0,  0, 15,  &L3);
        row ("OperatingMode",     0x1f, noByte, noByte, 0,  0, 2,   &L4);
        row ("LedLuminosity",     0x40, noByte, noByte, 15, 0, 15,  nullptr);
        row ("ControllerOutPort", 0x30, noByte, noByte, 4,  0, 7,   &L5);
        row ("StartOn",           0x17, noByte, noByte, 0,  0, 1,   &L6);
        row ("ClockRateOut",      0x18, noByte, noByte, 3,  0, 4,   &L7);
        row ("SyncMode",          0x20, noByte, noByte, 0,  0, 3,   &L8);
        row ("ClockOutPort",      0x21, noByte, noByte, 0,  0, 8,   &L9);
        row ("Scale",             0x23, noByte, noByte, 0,  0, 127, &L10);
        row ("ScaleBase",         0x24, noByte, noByte, 0,  0, 11,  &L11);
        row ("TransposeMode",     0x25, noByte, noByte, 0,  0, 30,  &L12);
        row ("TriggerMode",       0x26, noByte, noByte, 0,  0, 16,  &L13);
        row ("QuantizationMode",  0x27, noByte, noByte, 10, 0, 15,  &L14);
        row ("QuantizationMixer", 0x28, noByte, noByte, 0,  0, 1,   &L15);

        for (uint8 track = 0; track < 4; ++track)
        {
            const auto prefix = "Track" + juce::String (track + 1);
            row (prefix + "Mode",           0x29, track, noByte, 0,   0, 1,   &L16);
            row (prefix + "Port",           0x2a, track, noByte, 4,   0, 7,   &L17);
            row (prefix + "Channel",        0x2b, track, noByte, 0,   0, 15,  &L18);
            // A number row and its value row share a code and differ in the flag. The value row
            // has to follow directly, because quentaControlSetMessage reaches it as row + 1; for
            // track 1 these are rows 20 and 21.
            row (prefix + "CtrlAlpha",      0x2c, track, 1,      124, 0, 127, &L19);
            row (prefix + "CtrlAlphaValue", 0x2c, track, 0,      0,   0, 127, nullptr);
            row (prefix + "CtrlBeta",       0x2d, track, 1,      124, 0, 127, &L19);
            row (prefix + "CtrlBetaValue",  0x2d, track, 0,      0,   0, 127, nullptr);
        }

        struct Setting { const char* name; uint8 code; int def, max; bool wide; const QuentaValueList* values; };
        const Setting settings[] {
            { "Type", 0x31, 0, 7, false, &L20 },   { "Channel", 0x32, 0, 15, false, &L18 },
            { "Param", 0x33, 0, 127, true, nullptr }, { "Val1", 0x34, 0, 127, true, nullptr },
            { "Val2", 0x35, 127, 127, true, nullptr }, { "Mode", 0x36, 0, 2, false, &L21 },
            { "Option", 0x37, 1, 127, true, nullptr }, { "Display", 0x38, 0, 1, false, &L15 },
        };

        // Elements 0 to 15 are buttons, 16 to 47 encoders and 48 to 49 foot switches, each group
        // numbered from 1 in its names. A setting sits at row 45 + 8 x element + its position in
        // settings, so Enc1Type (element 16) is row 173.
        for (uint8 e = 0; e < Quenta::numElements; ++e)
        {
            const auto element = e < 16 ? "Btn" + juce::String (e + 1)
                               : e < 48 ? "Enc" + juce::String (e - 15)
                                        : "Foot" + juce::String (e - 47);
            for (auto& s : settings)
                row (element + s.name, s.code, e, noByte, s.def, 0, s.max, s.values, s.wide, true);
        }

        jassert (i == t.size());
        return t;
    }

    const QuentaParameterInfo* info (Quenta::Parameter row)
    {
        return juce::isPositiveAndBelow (row, Quenta::parameterCount) ? &quentaParameterTable()[(size_t) row] : nullptr;
    }
}

const std::array<QuentaParameterInfo, (size_t) Quenta::parameterCount>& quentaParameterTable()
{
    static const Table table = makeTable();
    return table;
}

//==============================================================================
namespace Quenta
{

// Returns the first row that fits. A row without an element accepts any element, but the flag must
// be equal, so callers pass 255 for codes that have none. Code 0x2c with element 1 and flag 0
// gives row 28, Track2CtrlAlphaValue; no fit gives parameterCount.
Parameter findParameter (int code, int element, int flag)
{
    const auto& t = quentaParameterTable();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].code == code && (t[i].elementIndex == noByte || t[i].elementIndex == element) && t[i].flag == flag)
            return (Parameter) i;
    return parameterCount;
}

// Ids below 256 are a bare code and find only rows with neither element nor flag. Larger ids hold
// the code in bits 8 to 15 and the element in bits 0 to 3.
Parameter parameterFromId (int id)
{
    if (id < 0)
        return parameterCount;

    if (id < 256)
    {
        const auto& t = quentaParameterTable();
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].code == id && ! t[i].hasElement() && ! t[i].hasFlag())
                return (Parameter) i;
        return parameterCount;
    }

    const int code = (id >> 8) & 0xff;
    const int element = id & 15;
    // Bit 4 is the inverse of the flag: clear means the number row, set the value row. Id 0x2c12
    // is thus code 0x2c, element 2, flag 0, which is Track3CtrlAlphaValue.
    const int flag = (code == 0x2c || code == 0x2d) ? ((id & 0x10) == 0 ? 1 : 0) : noByte;
    return findParameter (code, element, flag);
}

const QuentaChoice* choiceFor (Parameter row, const Values& values)
{
    const auto* p = info (row);
    if (p == nullptr || p->valueList == nullptr || p->valueList->numChoices <= 0)
        return nullptr;

    const auto& list = *p->valueList;
    if (list.numChoices == 1 || ! juce::isPositiveAndBelow (list.controllingParameter, parameterCount))
        return &list.choices[0];

    const int index = juce::jlimit (0, list.numChoices - 1, (int) values[(size_t) list.controllingParameter]);
    return &list.choices[index];
}

// The inverse of valueForItemIndex under the same values; -1 means the active choice has no such
// value. For Scale, value 127 is item 0 and value 0 is item 1.
int itemIndexForValue (Parameter row, const Values& values, int value)
{
    const auto* choice = choiceFor (row, values);
    if (choice == nullptr)
        return -1;

    if (choice->itemValues != nullptr)
    {
        for (int i = 0; i < choice->numItemValues; ++i)
            if (choice->itemValues[i] == value)
                return i;
        return -1;
    }

    return juce::isPositiveAndBelow (value, choice->getNumItems()) ? value : -1;
}

// An item outside the active choice gives the row's default, as does a row that has no list; an
// unknown row gives 0. With OperatingMode 1, item 2 of Track1Port is value 1.
int valueForItemIndex (Parameter row, const Values& values, int item)
{
    const auto* p = info (row);
    const auto* choice = choiceFor (row, values);
    if (p == nullptr || choice == nullptr)
        return p != nullptr ? p->defaultValue : 0;

    const int count = choice->itemValues != nullptr ? choice->numItemValues : choice->getNumItems();
    if (! juce::isPositiveAndBelow (item, count))
        return p->defaultValue;

    return choice->itemValues != nullptr ? choice->itemValues[item] : item;
}

// The flag is not compared, since the get of a 0x2c or 0x2d row carries only the element: an
// answer with either flag counts for it.
bool matchesReply (Parameter row, int command, const juce::uint8* data, int n)
{
    const auto* p = info (row);
    if (p == nullptr || p->code != command)
        return false;
    return ! p->hasElement() || (n > 0 && data != nullptr && data[0] == p->elementIndex);
}

const std::vector<Parameter>& fullSyncList()
{
    static const std::vector<Parameter> list = []
    {
        std::vector<Parameter> rows;
        const auto& t = quentaParameterTable();
        // Flag 255 and flag 1 pass, flag 0 does not, leaving 17 + 4 x 5 = 37 rows. The value rows
        // need no turn of their own: the get is the same for both rows of a pair, and
        // quentaWriteMessage picks the one to send.
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].flag != 0 && ! t[i].elementSetting)
                rows.push_back ((Parameter) i);
        return rows;
    }();
    return list;
}

//==============================================================================
ParameterState::ParameterState()
{
    resetToDefaults();
}

int ParameterState::getValue (Parameter index) const noexcept
{
    return juce::isPositiveAndBelow (index, parameterCount) ? values[(size_t) index] : 0;
}

// Listeners run after each row, so during the reset a listener still finds the old values in the
// later rows.
void ParameterState::resetToDefaults()
{
    const auto& t = quentaParameterTable();
    for (size_t i = 0; i < t.size(); ++i)
    {
        values[i] = (juce::uint16) juce::jlimit ((int) t[i].minimum, (int) t[i].maximum, (int) t[i].defaultValue);
        notify ((Parameter) i, values[i]);
    }
}

void ParameterState::setValue (Parameter index, int value)
{
    const auto* p = info (index);
    if (p == nullptr)
        return;

    // Clamped as int before the narrowing, so -1 becomes the minimum and not 65535. The value is
    // stored before the listeners run, because they may read the array, and they are given the
    // clamped one.
    values[(size_t) index] = (juce::uint16) juce::jlimit ((int) p->minimum, (int) p->maximum, value);
    notify (index, values[(size_t) index]);
}

// Reads the data as optional element, optional flag, then the value. For command 0x2c the bytes 1,
// 0, 74 set row 28 to 74. A message that is too short or fits no row changes nothing and returns
// parameterCount.
Parameter ParameterState::applySysEx (int command, const juce::uint8* data, int n)
{
    if (n <= 0 || data == nullptr)
        return parameterCount;

    const auto& t = quentaParameterTable();
    // Rows with the same code share one layout, so the first of them tells which bytes come before
    // the value.
    const QuentaParameterInfo* first = nullptr;
    for (auto& r : t)
        if (r.code == command) { first = &r; break; }
    if (first == nullptr)
        return parameterCount;

    int pos = 0;
    const int element = first->hasElement() ? data[pos++] : noByte;
    int flag = noByte;
    if (first->hasFlag())
    {
        if (pos >= n)
            return parameterCount;
        flag = data[pos++];
    }

    const auto row = findParameter (command, element, flag);
    if (row == parameterCount)
        return parameterCount;

    int value = 0;
    if (t[(size_t) row].sixteenBit)
    {
        // Three packed bytes hold the two value bytes, high byte first.
        if (n < pos + 3)
            return parameterCount;
        juce::uint8 bytes[2] {};
        if (quentaUnpack7Bit (data + pos, 3, bytes, 2) != 2)
            return parameterCount;
        value = bytes[0] * 256 + bytes[1];
    }
    else
    {
        if (pos >= n)
            return parameterCount;
        value = data[pos];
    }

    setValue (row, value);
    return row;
}

// Null and repeated listeners are ignored. The list does not own its pointers, so a listener has
// to be removed before it is destroyed.
void ParameterState::addListener (Listener* listener)
{
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void ParameterState::removeListener (Listener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void ParameterState::notify (Parameter index, int value)
{
    // Last added first; a listener removed during the walk is not called any more, and none twice.
    const auto snapshot = listeners;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (std::find (listeners.begin(), listeners.end(), *it) != listeners.end())
            (*it)->parameterChanged (index, value);
}

} // namespace Quenta

//==============================================================================
juce::MidiMessage quentaParameterGetMessage (Quenta::Parameter row)
{
    const auto* p = info (row);
    if (p == nullptr)
        return {};
    if (! p->hasElement())
        return quentaSysExMessage (p->code, 0, true);
    return quentaDataMessage (p->code, &p->elementIndex, 1);
}

juce::MidiMessage quentaParameterSetMessage (Quenta::Parameter row, int value)
{
    const auto* p = info (row);
    if (p == nullptr)
        return {};

    // The value goes out as given (the state keeps it in range); a 16-bit row carries two bytes.
    value = juce::jlimit (0, 0xffff, value);
    if (! p->hasElement())
        return quentaSysExMessage (p->code, value, false);

    uint8 payload[4] {};
    int n = 0;
    payload[n++] = p->elementIndex;
    if (p->sixteenBit)
    {
        const uint8 bytes[] { (uint8) (value >> 8), (uint8) (value & 0xff) };
        n += quentaPack7Bit (bytes, payload + n, 2);
    }
    else
    {
        if (p->hasFlag())
            payload[n++] = p->flag;
        payload[n++] = (uint8) value;
    }
    return quentaDataMessage (p->code, payload, n);
}

// With Track1CtrlAlpha at 0, the CC item of its list, and Track1CtrlAlphaValue at 74, the message
// is the set of row 21: element 0, flag 0, value 74. Another number in that row, such as 124 for
// OFF, goes out under flag 1.
juce::MidiMessage quentaControlSetMessage (Quenta::Parameter row, const Quenta::Values& values)
{
    const auto* p = info (row);
    if (p != nullptr && p->flag == 1 && values[(size_t) row] == 0 && info (row + 1) != nullptr)
        return quentaParameterSetMessage (row + 1, values[(size_t) row + 1]);
    return p != nullptr ? quentaParameterSetMessage (row, values[(size_t) row]) : juce::MidiMessage();
}

// Lets a pass over fullSyncList also cover the value rows left out of it, since a number row at 0
// is replaced by its value row here.
juce::MidiMessage quentaWriteMessage (Quenta::Parameter row, const Quenta::Values& values)
{
    const auto* p = info (row);
    if (p == nullptr)
        return {};
    return p->flag == 1 ? quentaControlSetMessage (row, values) : quentaParameterSetMessage (row, values[(size_t) row]);
}

} // namespace Lumenstation
