#include "devices/versioned/tarvik/TarvikDevSetV010000Panel.h"

namespace Lumenstation::TarvikDevSetV010000Types
{

namespace
{
    template <int command>
    juce::MidiMessage tarvikSet (int value, bool omitValue)
    {
        const juce::uint8 body[] = { 0x00, 0x20, 0x32, 0x01, 0x4F, (juce::uint8) command, (juce::uint8) (value & 0x7f) };
        return juce::MidiMessage::createSysExMessage (body, omitValue ? 6 : 7);
    }

    ControlLook makeLook (juce::Slider::SliderStyle style, float height)
    {
        ControlLook look;
        look.style = style;
        look.itemHeight = height;
        return look;
    }

    // Rotary encoders and vertical faders, range 0 to 127, editable text box 60 x 24 below.
    const ControlLook encoder = makeLook (juce::Slider::Rotary, 84.0f);
    const ControlLook fader = makeLook (juce::Slider::LinearVertical, 144.0f);

    PanelCatalogue makeCatalogue()
    {
        return PanelCatalogue {
            {
                { "mp_encoders", "Multi-purpose Encoders", {
                    { "top_row", "Top encoders CC Assign", {
                        { "TE_1", "1", 0x10, "tarvik-0010", "slider", &encoder, tarvikSet<0x10> },
                        { "TE_2", "2", 0x11, "tarvik-0011", "slider", &encoder, tarvikSet<0x11> },
                        { "TE_3", "3", 0x12, "tarvik-0012", "slider", &encoder, tarvikSet<0x12> },
                        { "TE_4", "4", 0x13, "tarvik-0013", "slider", &encoder, tarvikSet<0x13> },
                        { "TE_5", "5", 0x14, "tarvik-0014", "slider", &encoder, tarvikSet<0x14> },
                        { "TE_6", "6", 0x15, "tarvik-0015", "slider", &encoder, tarvikSet<0x15> },
                        { "TE_7", "7", 0x16, "tarvik-0016", "slider", &encoder, tarvikSet<0x16> },
                        { "TE_8", "8", 0x17, "tarvik-0017", "slider", &encoder, tarvikSet<0x17> } } },
                    { "left_row", "Left encoders CC Assign", {
                        { "LE_1", "1", 0x18, "tarvik-0018", "slider", &encoder, tarvikSet<0x18> },
                        { "LE_2", "2", 0x19, "tarvik-0019", "slider", &encoder, tarvikSet<0x19> },
                        { "LE_3", "3", 0x1A, "tarvik-0020", "slider", &encoder, tarvikSet<0x1A> },
                        { "LE_4", "4", 0x1B, "tarvik-0021", "slider", &encoder, tarvikSet<0x1B> },
                        { "LE_5", "5", 0x1C, "tarvik-0022", "slider", &encoder, tarvikSet<0x1C> } } },
                    { "right_row", "Right encoders CC Assign", {
                        { "RE_1", "6", 0x1D, "tarvik-0023", "slider", &encoder, tarvikSet<0x1D> },
                        { "RE_2", "7", 0x1E, "tarvik-0024", "slider", &encoder, tarvikSet<0x1E> },
                        { "RE_3", "8", 0x1F, "tarvik-0025", "slider", &encoder, tarvikSet<0x1F> },
                        { "RE_4", "9", 0x20, "tarvik-0026", "slider", &encoder, tarvikSet<0x20> },
                        { "RE_5", "10", 0x21, "tarvik-0027", "slider", &encoder, tarvikSet<0x21> } } } } },
                { "up_faders", "User-programmable faders", {
                    { "upfaders", "Faders CC Assign", {
                        { "UP_1", "1", 0x22, "tarvik-0028", "slider", &fader, tarvikSet<0x22> },
                        { "UP_2", "2", 0x23, "tarvik-0029", "slider", &fader, tarvikSet<0x23> },
                        { "UP_3", "3", 0x24, "tarvik-0030", "slider", &fader, tarvikSet<0x24> },
                        { "UP_4", "4", 0x25, "tarvik-0031", "slider", &fader, tarvikSet<0x25> },
                        { "UP_5", "5", 0x26, "tarvik-0032", "slider", &fader, tarvikSet<0x26> },
                        { "UP_6", "6", 0x27, "tarvik-0033", "slider", &fader, tarvikSet<0x27> },
                        { "UP_7", "7", 0x28, "tarvik-0034", "slider", &fader, tarvikSet<0x28> },
                        { "UP_8", "8", 0x29, "tarvik-0035", "slider", &fader, tarvikSet<0x29> } } } } },
                { "touch_slider", "Touch Slider", {
                    { "touchSlider", "Touch CC Assign", {
                        { "UP_1", "1", 0x2A, "tarvik-0036", "slider", &fader, tarvikSet<0x2A> } } } } },
            },
            PageRules {}
        };
    }
}

const PanelCatalogue& TarvikDevSetV010000Panel::getTarvikCatalogue()
{
    static const PanelCatalogue catalogue = makeCatalogue();
    return catalogue;
}

TarvikDevSetV010000Panel::TarvikDevSetV010000Panel (SettingsPage* page)
    : SettingsPanel (getTarvikCatalogue(), page)
{
}

} // namespace Lumenstation::TarvikDevSetV010000Types
