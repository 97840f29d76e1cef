/*
 * Describes the Orvane monitor as one constant table: sixteen step sliders, four output bars and a
 * keyboard, each tied to a command number. Small helpers fill in the fields that sliders of one
 * kind share, makeCatalogue puts the rows together, and the panel's constructor hands the finished
 * table to its SettingsPanel base. The table points at the look objects defined here instead of
 * holding its own, so they must stay alive as long as it does. The order of the controls matters,
 * because the page also reaches them by position.
 */
#include "devices/versioned/orvane/OrvaneDevSetV010000Panel.h"
#include "devices/versioned/core/OrvaneDeviceImpV010000.h"

namespace Lumenstation::OrvaneDevSetV010000Types
{

namespace
{
    using Imp = OrvaneDeviceImpV010000;

    // Turns a builder of the implementation class, named at compile time, into the plain
    // SettingsMessageBuilder that a row stores, so a misspelled builder name fails to compile.
    template <auto Builder>
    constexpr SettingsMessageBuilder orvane = callBuilder<Builder>;

    // Step values: vertical, 0 to 127 in steps of 0.1, no text box, 20 x 180 beside a 30-pixel label.
    const ControlLook stepSlider = []
    {
        ControlLook look;
        look.style = juce::Slider::LinearVertical;
        look.interval = 0.1;
        look.textBox = juce::Slider::NoTextBox;
        look.enabled = false;
        look.itemWidth = 20.0f;
        look.itemHeight = 180.0f;
        return look;
    }();

    // A bar as wide as its row, whose label is not placed.
    ControlLook makeRowWide (ControlLook::Type type, float height)
    {
        // Starts from the ControlLook defaults and sets no width, since spansRow ties the width to
        // the row; callers give the height and adjust the rest afterwards.
        ControlLook look;
        look.type = type;
        look.spansRow = true;
        look.itemHeight = height;
        look.labelRoom = 0.0f;
        look.labelAttached = false;
        return look;
    }

    // The output voltages, 0 to 10 V.
    const ControlLook outputBar = []
    {
        auto look = makeRowWide (ControlLook::Type::slider, 24.0f);
        look.style = juce::Slider::LinearBar;
        look.maximum = 10.0;
        // One step is a millivolt, so 0 to 10 V has 10,001 positions.
        look.interval = 0.001;
        look.textBox = juce::Slider::NoTextBox;
        look.suffix = " V";
        look.enabled = false;
        return look;
    }();

    const ControlLook keyboard = makeRowWide (ControlLook::Type::keyboard, 120.0f);

    // The parameter name and the visible label differ here: "ST_3" is shown as "3".
    ControlSpec step (const char* param, const char* label, int command, const char* key, SettingsMessageBuilder builder)
    {
        return { param, label, command, key, "slider", &stepSlider, builder };
    }

    // The parameter name doubles as the label, which makeRowWide leaves unplaced; the row's title
    // tells the user which output it is.
    ControlSpec output (const char* param, int command, const char* key, SettingsMessageBuilder builder)
    {
        return { param, param, command, key, "slider", &outputBar, builder };
    }

    // Step n has command 0x10 + n - 1 and key number n, so step 12 is 0x1B and "orvane-0012".
    // setValueByIndex counts controls in this order: 1 to 16 are the steps and 17 to 20 the
    // outputs, so index 17 is QA_out although its key says 0021. The keyboard comes last and
    // shifts none of them; a control inserted earlier would.
    PanelCatalogue makeCatalogue()
    {
        return PanelCatalogue {
            {
                { "seqSteps", "Sequencer steps", {
                    { "steps_row", "Steps", {
                        step ("ST_1", "1", 0x10, "orvane-0001", orvane<&Imp::buildStepsRowST1>),
                        step ("ST_2", "2", 0x11, "orvane-0002", orvane<&Imp::buildStepsRowST2>),
                        step ("ST_3", "3", 0x12, "orvane-0003", orvane<&Imp::buildStepsRowST3>),
                        step ("ST_4", "4", 0x13, "orvane-0004", orvane<&Imp::buildStepsRowST4>),
                        step ("ST_5", "5", 0x14, "orvane-0005", orvane<&Imp::buildStepsRowST5>),
                        step ("ST_6", "6", 0x15, "orvane-0006", orvane<&Imp::buildStepsRowST6>),
                        step ("ST_7", "7", 0x16, "orvane-0007", orvane<&Imp::buildStepsRowST7>),
                        step ("ST_8", "8", 0x17, "orvane-0008", orvane<&Imp::buildStepsRowST8>),
                        step ("ST_9", "9", 0x18, "orvane-0009", orvane<&Imp::buildStepsRowST9>),
                        step ("ST_10", "10", 0x19, "orvane-0010", orvane<&Imp::buildStepsRowST10>),
                        step ("ST_11", "11", 0x1A, "orvane-0011", orvane<&Imp::buildStepsRowST11>),
                        step ("ST_12", "12", 0x1B, "orvane-0012", orvane<&Imp::buildStepsRowST12>),
                        step ("ST_13", "13", 0x1C, "orvane-0013", orvane<&Imp::buildStepsRowST13>),
                        step ("ST_14", "14", 0x1D, "orvane-0014", orvane<&Imp::buildStepsRowST14>),
                        step ("ST_15", "15", 0x1E, "orvane-0015", orvane<&Imp::buildStepsRowST15>),
                        step ("ST_16", "16", 0x1F, "orvane-0016", orvane<&Imp::buildStepsRowST16>) } } } },
                // The output ids go on at 0021: 0017 to 0020 do not exist. 0x20 (the played notes) has no value.
                { "keyBoard_panel", "Output monitor", {
                    { "vout_qa", "Quantized output A", { output ("QA_out", 0x21, "orvane-0021", orvane<&Imp::buildVoutQaQAOut>) } },
                    { "vout_uqa", "Sequencer output A", { output ("UQA_out", 0x22, "orvane-0022", orvane<&Imp::buildVoutUqaUQAOut>) } },
                    { "vout_qb", "Quantized output B", { output ("QB_out", 0x23, "orvane-0023", orvane<&Imp::buildVoutQbQBOut>) } },
                    { "vout_uqb", "Sequencer output B", { output ("UQB_out", 0x24, "orvane-0024", orvane<&Imp::buildVoutUqbUQBOut>) } },
                    { "keybed", "MIDI Out notes", { { "KBD", "Keyboard", 0x20, nullptr, "keyboard", &keyboard } } } } },
            },
            []
            {
                // The echo sends a slider's own command, so the rows need their commands and
                // builders even though the user cannot move the sliders.
                PageRules rules;
                rules.echoesReports = true;
                return rules;
            }()
        };
    }
}

// The table is built on the first call and kept until the program ends, so references to it and
// pointers into it stay valid; the language makes that first call thread-safe.
const PanelCatalogue& OrvaneDevSetV010000Panel::getOrvaneCatalogue()
{
    static const PanelCatalogue catalogue = makeCatalogue();
    return catalogue;
}

// The catalogue getter is static, so it can be called here before the base class exists.
OrvaneDevSetV010000Panel::OrvaneDevSetV010000Panel (SettingsPage* page)
    : SettingsPanel (getOrvaneCatalogue(), page)
{
}

} // namespace Lumenstation::OrvaneDevSetV010000Types
