#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <vector>

namespace Lumenstation
{

/** One choice of a value list: the item labels, comma-separated, and the device value of each
    item (none: item i has value i). */
struct QuentaChoice
{
    const char* labels;
    const juce::uint8* itemValues;
    int numItemValues;

    juce::StringArray getLabels() const { return juce::StringArray::fromTokens (labels, ",", {}); }
    int getNumItems() const { return getLabels().size(); }
};

/** The item lists a combo box shows for a parameter. With several choices the active one is the
    one at the controlling parameter's value (clamped to the choices). */
struct QuentaValueList
{
    const QuentaChoice* choices;
    int numChoices;
    int controllingParameter;   // row index; parameterCount = none
};

/** One constant row of the parameter catalogue. */
struct QuentaParameterInfo
{
    juce::String name;          // the name in project files and sync descriptions
    juce::uint8 code;           // SysEx command (0x17 .. 0x40)
    juce::uint8 elementIndex;   // track or control element; 255 = none
    juce::uint8 flag;           // codes 0x2C / 0x2D: 1 controller-number row, 0 its value row; 255 = none
    juce::uint16 defaultValue, minimum, maximum;
    const QuentaValueList* valueList;
    bool sixteenBit;            // travels as two bytes, packed into three
    bool elementSetting;        // one of the 400 control-element settings

    bool hasElement() const noexcept { return elementIndex != 255; }
    bool hasFlag() const noexcept    { return flag != 255; }
};

namespace Quenta
{
    /** A row index of the catalogue, 0 .. 444; parameterCount stands for no parameter. */
    using Parameter = int;
    constexpr Parameter parameterCount = 445;

    /** Rows of the global and track settings, and the first element-setting row. */
    constexpr Parameter operatingMode = 4, ledLuminosity = 5, midiThruSource = 2, firstElementSetting = 45;
    constexpr int numElements = 50, settingsPerElement = 8;

    using Values = std::array<juce::uint16, (size_t) parameterCount>;
}

/** The 445 rows: 17 global settings, 4 x 7 track settings, 50 x 8 control-element settings. */
const std::array<QuentaParameterInfo, (size_t) Quenta::parameterCount>& quentaParameterTable();

namespace Quenta
{
    /** Lookups (linear scans over the rows). */
    Parameter parameterFromId (int id);
    Parameter findParameter (int code, int element, int flag);

    /** The value-list operations the pages use. choiceFor is null for a plain number. */
    const QuentaChoice* choiceFor (Parameter row, const Values& values);
    int itemIndexForValue (Parameter row, const Values& values, int value);
    int valueForItemIndex (Parameter row, const Values& values, int item);

    /** Whether an incoming parameter message answers a get of this row. */
    bool matchesReply (Parameter row, int command, const juce::uint8* data, int n);

    /** The rows of a full sync, in the order they travel: every row that is neither an element
        setting nor a track controller's value row. */
    const std::vector<Parameter>& fullSyncList();

    //==============================================================================
    /** The current value of every row. Message thread only. */
    class ParameterState
    {
    public:
        struct Listener
        {
            virtual ~Listener() = default;
            virtual void parameterChanged (Parameter index, int value) = 0;
        };

        ParameterState();

        const Values& getValues() const noexcept { return values; }
        int getValue (Parameter index) const noexcept;

        /** Every row to its default; every listener is told of every row. */
        void resetToDefaults();
        /** Stores the value clamped to the row's range and tells every listener, also when the
            value did not change. Out-of-range rows are ignored. */
        void setValue (Parameter index, int value);
        /** Applies one incoming parameter message; returns the row it set or parameterCount. */
        Parameter applySysEx (int command, const juce::uint8* data, int n);

        void addListener (Listener* listener);
        void removeListener (Listener* listener);

    private:
        void notify (Parameter index, int value);

        Values values {};
        std::vector<Listener*> listeners;
    };
}

//==============================================================================
/** The get of a row: the code, with the element index (and a 00 byte) when the row has one. */
juce::MidiMessage quentaParameterGetMessage (Quenta::Parameter row);
/** The set of a row with a value. */
juce::MidiMessage quentaParameterSetMessage (Quenta::Parameter row, int value);
/** The set of a row as the state holds it: a controller-number row whose number is 0 sends its
    value row's set instead. */
juce::MidiMessage quentaControlSetMessage (Quenta::Parameter row, const Quenta::Values& values);
/** The set message a row travels as in a write: quentaControlSetMessage for controller-number
    rows, quentaParameterSetMessage for every other row. */
juce::MidiMessage quentaWriteMessage (Quenta::Parameter row, const Quenta::Values& values);

} // namespace Lumenstation
