#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace Lumenstation
{
class AppEnvironment;
class SettingsModel;

/** Keeps a text made while a catalogue is built for as long as the program runs, so a catalogue
    row can point at it. */
inline const char* keepCatalogueText (const juce::String& text)
{
    static std::deque<juce::String> texts;
    texts.push_back (text);
    return texts.back().toRawUTF8();
}

/** Builds a family's set message for one control (or, with omitValue, the request for its value). */
using SettingsMessageBuilder = juce::MidiMessage (*) (int value, bool omitValue);

namespace detail
{
template <typename> struct BuilderValueType;
template <typename Value> struct BuilderValueType<juce::MidiMessage (*) (Value, bool)> { using type = Value; };
}

/** Turns a family builder such as `TarvikDeviceImpV010000::buildTopRowTE1 (juce::uint8, bool)` into
    a SettingsMessageBuilder, so a catalogue row can point at the builder the protocol names. */
template <auto Builder>
juce::MidiMessage callBuilder (int value, bool omitValue)
{
    using Value = typename detail::BuilderValueType<decltype (Builder)>::type;
    return Builder (static_cast<Value> (value), omitValue);
}

/** How one kind of control is set up and how much room the layout gives it. Several rows share one. */
struct ControlLook
{
    /** display: a label showing a value the device reports; button: a text button whose text is
        the control's name; spacer: an empty place of the control's size, without a component. */
    enum class Type { slider, combo, keyboard, display, button, spacer };

    Type type = Type::slider;

    // sliders
    juce::Slider::SliderStyle style = juce::Slider::Rotary;
    double minimum = 0.0, maximum = 127.0, interval = 1.0;
    juce::Slider::TextEntryBoxPosition textBox = juce::Slider::TextBoxBelow;
    bool textBoxReadOnly = false;
    int textBoxWidth = 60, textBoxHeight = 24;
    const char* suffix = "";
    bool enabled = true;

    // the layout: item size, the room for the label on the left, and whether the label is attached;
    // an item that spans its row is as wide as the row's wrap limit less 10, whatever itemWidth says
    float itemWidth = 60.0f, itemHeight = 84.0f;
    bool spansRow = false;
    float labelRoom = 30.0f;
    bool labelAttached = true;

    /** Built but never shown, laid out or listened to (a setting the user cannot change). */
    bool hidden = false;
};

/** One control of a generated settings panel: one device parameter.

    The control is named section id, row id and parameter id joined by "_", its label the same
    with "Label" appended; the description sent with its messages is the row id followed directly
    by the parameter id. */
struct ControlSpec
{
    const char* param = "";        // parameter id inside its row ("TE_1")
    const char* label = "";        // the label's text ("1")
    int number = -1;               // parameter number, as a rule the set message's command byte
    const char* key = nullptr;     // value-tree key ("tarvik-0010"); none for display-only controls
    const char* kind = "slider";   // "slider", "label", "combo_numlist" or "combo_stringlist"
    const ControlLook* look = nullptr;
    SettingsMessageBuilder builder = nullptr;
    double initialValue = 0.0;     // a slider's start value, which is also its default
    const char* items = "";        // a combo box's item texts, comma separated
    const char* values = "";       // a "combo_stringlist" box's device values, one per item
    const char* defaultText = "";  // a combo box's start and default text; a display's start text

    // Where a panel names its controls itself: the component name, the label's component name
    // (the label is left out when `label` is null) and the text sent with its messages.
    const char* name = nullptr;
    const char* labelName = nullptr;
    const char* description = nullptr;
    /** A slider's default when it differs from its start value. */
    std::optional<double> defaultNumber {};
    /** Starts the second line of a row laid out as two lines. */
    bool newLine = false;
};

struct RowSpec
{
    const char* id;
    const char* title;
    std::vector<ControlSpec> controls;
};

struct SectionSpec
{
    const char* id;
    const char* title;
    std::vector<RowSpec> rows;
};

/** What differs between the families' pages in the shared value paths. */
struct PageRules
{
    int numlistOffset = 1;          // "combo_numlist": item id = device value + offset
    int valueBits = 8;              // device values are cut to this width
    bool slidersWaitWhileBusy = false; // slider changes are held back while the device is busy
    bool trimmedComboMatch = true;  // setComboFromValue compares trimmed texts (else exact)
    bool echoesReports = false;     // a reported value that changed goes back to the device (monitors)
    bool readyFromStart = false;    // sends from the start (nothing fills it from defaults or files)
};

/** A family's whole panel: its sections in layout order, its rules, how it is laid out and the
    model that holds its values.

    bands: section titles and rows as bands with margins, rows measured by their estimated wrap;
    compact: titles 28 high, rows of a 180-pixel label and controls with 118 pixels of label room,
    each row as high as its wrapped lines' tallest items together (SettingsPanel::measureWrappedHeight). */
struct PanelCatalogue
{
    enum class Layout { bands, compact };

    std::vector<SectionSpec> sections;
    PageRules rules;
    Layout layout = Layout::bands;
    /** Makes the model of a family whose values need more than the generic model; null: generic. */
    std::unique_ptr<SettingsModel> (*makeModel) (const PanelCatalogue&, AppEnvironment*) = nullptr;
};

} // namespace Lumenstation
