/*
 * Describes the Tarvik's settings as one table, which the SettingsPanel base class turns into the
 * panel. Each entry joins a control's key, label, command number, parameter id and look to the
 * function that builds its message. The table is built on first use and then shared by every panel
 * of this type, so the panel class itself only passes it on.
 */
#include "devices/versioned/tarvik/TarvikDevSetV010000Panel.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"

namespace Lumenstation::TarvikDevSetV010000Types
{

namespace
{
    using Imp = TarvikDeviceImpV010000;

    // Wraps a member function of the device implementation as a plain SettingsMessageBuilder. The
    // member is a template argument, so a misspelt builder name in the table fails to compile.
    template <auto Builder>
    constexpr SettingsMessageBuilder tarvik = callBuilder<Builder>;

    // Only the style and height are set here. The remaining fields keep the defaults of
    // ControlLook, so changing those defaults changes this panel too.
    ControlLook makeLook (juce::Slider::SliderStyle style, float height)
    {
        ControlLook look;
        look.style = style;
        look.itemHeight = height;
        return look;
    }

    // Rotary encoders and vertical faders, range 0 to 127, editable text box 60 x 24 below.
    const ControlLook encoder = makeLook (juce::Slider::Rotary, 84.0f);
    // The table refers to both looks by address, so they must stay at namespace scope and not
    // become locals of makeCatalogue.
    const ControlLook fader = makeLook (juce::Slider::LinearVertical, 144.0f);

    // Commands and parameter ids rise together but in different bases: the command counts in
    // hexadecimal from 0x10, the id in decimal from 0010. They look alike up to 0x19 and
    // "tarvik-0019"; then 0x1A goes with 0020. The last entry, 0x2A, is 26 after the first, hence
    // "tarvik-0036".
    PanelCatalogue makeCatalogue()
    {
        // A key such as "UP_1" is unique only within its row, since the faders and the touch
        // slider both use it; the parameter ids differ throughout. The right encoders carry the
        // labels 6 to 10, continuing the left row, although their keys start again at 1. Nothing
        // here checks a command against its builder, so the two have to be changed together.
        return PanelCatalogue {
            {
                { "mp_encoders", "Multi-purpose Encoders", {
                    { "top_row", "Top encoders CC Assign", {
                        { "TE_1", "1", 0x10, "tarvik-0010", "slider", &encoder, tarvik<&Imp::buildTopRowTE1> },
                        { "TE_2", "2", 0x11, "tarvik-0011", "slider", &encoder, tarvik<&Imp::buildTopRowTE2> },
                        { "TE_3", "3", 0x12, "tarvik-0012", "slider", &encoder, tarvik<&Imp::buildTopRowTE3> },
                        { "TE_4", "4", 0x13, "tarvik-0013", "slider", &encoder, tarvik<&Imp::buildTopRowTE4> },
                        { "TE_5", "5", 0x14, "tarvik-0014", "slider", &encoder, tarvik<&Imp::buildTopRowTE5> },
                        { "TE_6", "6", 0x15, "tarvik-0015", "slider", &encoder, tarvik<&Imp::buildTopRowTE6> },
                        { "TE_7", "7", 0x16, "tarvik-0016", "slider", &encoder, tarvik<&Imp::buildTopRowTE7> },
                        { "TE_8", "8", 0x17, "tarvik-0017", "slider", &encoder, tarvik<&Imp::buildTopRowTE8> } } },
                    { "left_row", "Left encoders CC Assign", {
                        { "LE_1", "1", 0x18, "tarvik-0018", "slider", &encoder, tarvik<&Imp::buildLeftRowLE1> },
                        { "LE_2", "2", 0x19, "tarvik-0019", "slider", &encoder, tarvik<&Imp::buildLeftRowLE2> },
                        { "LE_3", "3", 0x1A, "tarvik-0020", "slider", &encoder, tarvik<&Imp::buildLeftRowLE3> },
                        { "LE_4", "4", 0x1B, "tarvik-0021", "slider", &encoder, tarvik<&Imp::buildLeftRowLE4> },
                        { "LE_5", "5", 0x1C, "tarvik-0022", "slider", &encoder, tarvik<&Imp::buildLeftRowLE5> } } },
                    { "right_row", "Right encoders CC Assign", {
                        { "RE_1", "6", 0x1D, "tarvik-0023", "slider", &encoder, tarvik<&Imp::buildRightRowRE1> },
                        { "RE_2", "7", 0x1E, "tarvik-0024", "slider", &encoder, tarvik<&Imp::buildRightRowRE2> },
                        { "RE_3", "8", 0x1F, "tarvik-0025", "slider", &encoder, tarvik<&Imp::buildRightRowRE3> },
                        { "RE_4", "9", 0x20, "tarvik-0026", "slider", &encoder, tarvik<&Imp::buildRightRowRE4> },
                        { "RE_5", "10", 0x21, "tarvik-0027", "slider", &encoder, tarvik<&Imp::buildRightRowRE5> } } } } },
                { "up_faders", "User-programmable faders", {
                    { "upfaders", "Faders CC Assign", {
                        { "UP_1", "1", 0x22, "tarvik-0028", "slider", &fader, tarvik<&Imp::buildUpfadersUP1> },
                        { "UP_2", "2", 0x23, "tarvik-0029", "slider", &fader, tarvik<&Imp::buildUpfadersUP2> },
                        { "UP_3", "3", 0x24, "tarvik-0030", "slider", &fader, tarvik<&Imp::buildUpfadersUP3> },
                        { "UP_4", "4", 0x25, "tarvik-0031", "slider", &fader, tarvik<&Imp::buildUpfadersUP4> },
                        { "UP_5", "5", 0x26, "tarvik-0032", "slider", &fader, tarvik<&Imp::buildUpfadersUP5> },
                        { "UP_6", "6", 0x27, "tarvik-0033", "slider", &fader, tarvik<&Imp::buildUpfadersUP6> },
                        { "UP_7", "7", 0x28, "tarvik-0034", "slider", &fader, tarvik<&Imp::buildUpfadersUP7> },
                        { "UP_8", "8", 0x29, "tarvik-0035", "slider", &fader, tarvik<&Imp::buildUpfadersUP8> } } } } },
                { "touch_slider", "Touch Slider", {
                    { "touchSlider", "Touch CC Assign", {
                        { "UP_1", "1", 0x2A, "tarvik-0036", "slider", &fader, tarvik<&Imp::buildTouchSliderUP1> } } } } },
            },
            PageRules {}
        };
    }
}

const PanelCatalogue& TarvikDevSetV010000Panel::getTarvikCatalogue()
{
    // A local static is initialised once, even with several threads calling, and lives until the
    // program ends, so the returned reference stays valid for the panels.
    static const PanelCatalogue catalogue = makeCatalogue();
    return catalogue;
}

// The catalogue getter is static and can therefore be called before the base class is constructed.
TarvikDevSetV010000Panel::TarvikDevSetV010000Panel (SettingsPage* page)
    : SettingsPanel (getTarvikCatalogue(), page)
{
}

} // namespace Lumenstation::TarvikDevSetV010000Types
