/*
 * Draws the keyboard's top view, marks its controls on it and opens a settings panel for the one
 * clicked. One control number, 0 to 63, ties it together: it indexes the table of relative areas,
 * picks the panel and decides availability. Painting works out where the picture lies, and hit
 * testing reads that rectangle, so the mouse finds nothing before the first paint. The preset held
 * in the shared state decides which controls react, and a change of it arrives through the state
 * listener.
 */
#include "CastelDeviceMap.h"
#include "CastelControlPanels.h"

namespace Lumenstation
{

using namespace Castel;

namespace
{
    using Area = juce::Rectangle<float>;

    // Areas are fractions of the picture's width and height, so one table serves both the drawing
    // of the image and the marks at any page size. The index is the control number, and makePanel
    // splits the numbers into the same groups.
    const std::array<Area, CastelDeviceMap::numControls>& controlAreas()
    {
        static const auto areas = []
        {
            std::array<Area, CastelDeviceMap::numControls> a;
            const float knobX[] { 0.1414f, 0.1703f, 0.1992f, 0.2281f, 0.2570f, 0.2859f, 0.3148f, 0.3438f, 0.3727f };
            for (int k = 0; k < 9; ++k)
            {
                a[(size_t) k] = { knobX[k], 0.2530f, 0.0234f, 0.0585f };
                // Knob k and fader k share a column: control 3 and control 12 both start at
                // 0.2281.
                a[(size_t) (9 + k)] = { knobX[k], 0.3442f, 0.0234f, 0.1181f };
            }
            for (int p = 0; p < 4; ++p)
                a[(size_t) (18 + p)] = { 0.4045f, 0.2650f + 0.05f * (float) p, 0.0220f, 0.0500f };
            // Pads run in two rows of eight: p = 9 is control 31, at x 0.6832 + 0.0375 = 0.7207 in
            // the row at 0.3839.
            for (int p = 0; p < 16; ++p)
                a[(size_t) (22 + p)] = { 0.6832f + 0.0375f * (float) (p % 8), p < 8 ? 0.2738f : 0.3839f, 0.0293f, 0.0744f };
            const Area daw[] {
                { 0.5960f, 0.4100f, 0.0200f, 0.0460f }, { 0.5745f, 0.4100f, 0.0200f, 0.0460f }, { 0.5745f, 0.3620f, 0.0200f, 0.0360f },
                { 0.5960f, 0.3620f, 0.0200f, 0.0360f }, { 0.6175f, 0.3620f, 0.0200f, 0.0360f }, { 0.6390f, 0.3620f, 0.0200f, 0.0360f },
                { 0.6390f, 0.4100f, 0.0200f, 0.0460f }, { 0.6175f, 0.4100f, 0.0200f, 0.0460f }, { 0.5960f, 0.3170f, 0.0200f, 0.0360f },
                { 0.5745f, 0.3170f, 0.0200f, 0.0360f }, { 0.5745f, 0.2720f, 0.0200f, 0.0360f }, { 0.5960f, 0.2720f, 0.0200f, 0.0360f },
                { 0.6175f, 0.2720f, 0.0200f, 0.0360f }, { 0.6390f, 0.2720f, 0.0200f, 0.0360f }, { 0.6390f, 0.3170f, 0.0200f, 0.0360f },
                { 0.6175f, 0.3170f, 0.0200f, 0.0360f }, { 0.5265f, 0.3700f, 0.0250f, 0.0460f }, { 0.5265f, 0.4245f, 0.0250f, 0.0460f },
                { 0.4485f, 0.4245f, 0.0250f, 0.0460f }, { 0.4485f, 0.3700f, 0.0250f, 0.0460f } };
            // The position in the list above sets the number, 38 to 57, so reordering entries
            // would move marks to other controls' panels.
            for (int d = 0; d < 20; ++d)
                a[(size_t) (38 + d)] = daw[d];
            a[58] = { 0.2070f, 0.4950f, 0.7750f, 0.0730f };
            a[59] = { 0.0200f, 0.5900f, 0.9600f, 0.4000f };
            a[60] = { 0.1295f, 0.0465f, 0.0220f, 0.0500f };
            a[61] = { 0.1520f, 0.0465f, 0.0220f, 0.0500f };
            a[62] = { 0.1745f, 0.0465f, 0.0220f, 0.0500f };
            a[63] = { 0.3200f, 0.0400f, 0.0250f, 0.0580f };
            return a;
        }();
        return areas;
    }

    // Each test relies on the ones before it, and the panel gets the number within its group:
    // control 40 opens DAW button 2 and control 17 fader 8. Controls from 58 on are single, so
    // they get 0.
    std::unique_ptr<CastelSettingsPanel> makePanel (int n, AppEnvironment& s, Device& d, ParameterState& st)
    {
        if (n < 9)   return std::make_unique<KnobSettingsPanel> (n, s, d, st);
        if (n < 18)  return std::make_unique<FaderSettingsPanel> (n - 9, s, d, st);
        if (n < 22)  return std::make_unique<PartSettingsPanel> (n - 18, s, d, st);
        if (n < 38)  return std::make_unique<PadSettingsPanel> (n - 22, s, d, st);
        if (n < 58)  return std::make_unique<DawButtonSettingsPanel> (n - 38, s, d, st);
        switch (n)
        {
            case 58: return std::make_unique<RibbonSettingsPanel> (0, s, d, st);
            case 59: return std::make_unique<KeyBoardSettingsPanel> (0, s, d, st);
            case 60: return std::make_unique<ModCVSettingsPanel> (0, s, d, st);
            case 61: return std::make_unique<GateSettingsPanel> (0, s, d, st);
            case 62: return std::make_unique<KBCVSettingsPanel> (0, s, d, st);
            case 63: return std::make_unique<PedalSettingsPanel> (0, s, d, st);
            default: return nullptr;
        }
    }

    /** A plain top view: body, the controls where the map marks them, and the keys. */
    juce::Image drawPicture()
    {
        constexpr int w = 1280, h = 504;
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        const Area all (0.0f, 0.0f, (float) w, (float) h);
        g.setColour (juce::Colour (0xFF2A2828));
        g.fillRoundedRectangle (all.reduced (2.0f), 16.0f);
        g.setColour (juce::Colour (0xFF3D3B3C));
        g.drawRoundedRectangle (all.reduced (2.0f), 16.0f, 3.0f);

        auto place = [&] (int n) { const auto& a = controlAreas()[(size_t) n]; return Area (a.getX() * w, a.getY() * h, a.getWidth() * w, a.getHeight() * h); };

        // Keys: 61 white keys across the keyboard area.
        const auto keys = place (59);
        // 36 white keys and 25 black ones make the 61: the black ones fall after five of each
        // seven white keys, and the last white key has none.
        const float keyWidth = keys.getWidth() / 36.0f;
        for (int k = 0; k < 36; ++k)
        {
            const Area key (keys.getX() + k * keyWidth, keys.getY(), keyWidth - 1.0f, keys.getHeight());
            g.setColour (juce::Colour (0xFFE8E6E6));
            g.fillRect (key);
            const int inOctave = k % 7;
            if (inOctave != 2 && inOctave != 6 && k != 35)
            {
                g.setColour (juce::Colour (0xFF111111));
                g.fillRect (key.getRight() - keyWidth * 0.3f, key.getY(), keyWidth * 0.6f, key.getHeight() * 0.6f);
            }
        }

        for (int n = 0; n < CastelDeviceMap::numControls; ++n)
        {
            // The keys are already painted; filling their area here would cover them.
            if (n == 59)
                continue;
            const auto area = place (n);
            g.setColour (n < 9 ? juce::Colour (0xFF9A9898) : n >= 22 && n < 38 ? juce::Colour (0xFF55504F) : juce::Colour (0xFF444142));
            if (n < 9)
                g.fillEllipse (area);
            else
                g.fillRoundedRectangle (area, 3.0f);
        }
        return image;
    }
}

CastelDeviceMap::CastelDeviceMap (AppEnvironment& s, Device& d, ParameterState& st)
    : sender (s), device (d), state (st)
{
    viewport.setScrollBarsShown (true, false, false, false);
    addAndMakeVisible (viewport);
    state.addListener (this);
}

CastelDeviceMap::~CastelDeviceMap()
{
    // The state is only referenced here and must not call a page that is gone.
    state.removeListener (this);
}

juce::Image CastelDeviceMap::picture()
{
    // Copies of a juce::Image share their pixels, so returning by value stays cheap.
    static const juce::Image image = drawPicture();
    return image;
}

bool CastelDeviceMap::isControlAvailable (int n) const
{
    // Controls 44 and 53 are unavailable in every preset.
    if (! juce::isPositiveAndBelow (n, numControls) || n == 44 || n == 53)
        return false;
    if (state.getValue (presetIndex) != 0)
        return true;
    // Preset 0 leaves 18 to 37, 49, 50, 52 and 54 to 63.
    return ! (n <= 17 || (n >= 38 && n <= 48) || n == 51);
}

juce::Rectangle<float> CastelDeviceMap::getControlBounds (int n) const
{
    if (! juce::isPositiveAndBelow (n, numControls))
        return {};
    // With the picture at x 10 and 1000 wide, control 58 starts at 10 + 1000 * 0.2070 = 217.
    const auto& a = controlAreas()[(size_t) n];
    return { pictureArea.getX() + pictureArea.getWidth() * a.getX(), pictureArea.getY() + pictureArea.getHeight() * a.getY(),
             pictureArea.getWidth() * a.getWidth(), pictureArea.getHeight() * a.getHeight() };
}

int CastelDeviceMap::getControlAt (juce::Point<float> position) const
{
    if (pictureArea.getWidth() <= 0 || pictureArea.getHeight() <= 0)
        return -1;
    // Where areas overlap, the lowest available number wins; an unavailable one lets the search go
    // on.
    for (int n = 0; n < numControls; ++n)
        if (getControlBounds (n).contains (position) && isControlAvailable (n))
            return n;
    return -1;
}

void CastelDeviceMap::selectControl (int n)
{
    if (! juce::isPositiveAndBelow (n, numControls))
        return;

    // Availability is not tested here: mouseDown passes a number that getControlAt has already
    // checked.
    selectedControl = n;
    auto panel = makePanel (n, sender, device, state);
    if (panel == nullptr)
        return;

    // Room for the scroll bar is kept even when none shows, and a short panel is stretched to the
    // viewport: 100 wanted in 200 gives 200, while 300 stays 300 and scrolls.
    const int width = viewport.getWidth() - viewport.getScrollBarThickness();
    panel->setBounds (0, 0, width, juce::jmax (panel->getPreferredHeight (width), viewport.getHeight()));
    // The viewport takes ownership and deletes the panel shown before.
    viewport.setViewedComponent (panel.release(), true);
}

void CastelDeviceMap::clearSelection()
{
    selectedControl = -1;
    viewport.setViewedComponent (nullptr, true);
}

void CastelDeviceMap::parameterChanged (int index, int)
{
    if (index != presetIndex)
        return;
    clearSelection();
    // The new preset may have disabled the control under a mouse that has not moved.
    if (hoveredControl >= 0 && ! isControlAvailable (hoveredControl))
        hoveredControl = -1;
    repaint();
}

void CastelDeviceMap::mouseMove (const juce::MouseEvent& e)
{
    const int n = getControlAt (e.position);
    if (n != hoveredControl)
    {
        hoveredControl = n;
        repaint();
    }
}

void CastelDeviceMap::mouseExit (const juce::MouseEvent&)
{
    if (hoveredControl != -1)
    {
        hoveredControl = -1;
        repaint();
    }
}

void CastelDeviceMap::mouseDown (const juce::MouseEvent& e)
{
    const int n = getControlAt (e.position);
    if (n >= 0)
    {
        selectControl (n);
        repaint();
    }
}

void CastelDeviceMap::resized()
{
    const int w = getWidth(), h = getHeight();
    // The picture is 504 / 1280 = 0.394 as high as wide; 0.395 leaves a little slack and 20 adds
    // the two margins. At w = 1300 that is 506 + 20 = 526. A lower page gives the picture
    // everything and the viewport no height.
    const int c = juce::jmin (juce::roundToInt ((w - 20) * 0.395) + 20, h);
    viewport.setBounds (0, c, w, (h - c) - juce::jmin (h - c, 10));
}

void CastelDeviceMap::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xFF222020));
    g.fillRoundedRectangle (bounds, 10.0f);

    const auto image = picture();
    const float aw = bounds.getWidth() - 20.0f, ah = bounds.getHeight() - 20.0f;
    if (! image.isValid() || aw <= 0 || ah <= 0)
        return;

    const float scale = juce::jmin (ah / (float) image.getHeight(), aw / (float) image.getWidth());
    // Set before any mark is drawn, because getControlBounds works from it.
    pictureArea = { bounds.getX() + 10.0f, bounds.getY() + 10.0f, scale * (float) image.getWidth(), scale * (float) image.getHeight() };
    g.drawImage (image, pictureArea);

    const juce::Colour accent (0xFFFFB608), red (0xFFFF0000);
    for (int n = 0; n < numControls; ++n)
        if (n != hoveredControl && n != selectedControl && isControlAvailable (n))
        {
            g.setColour (accent.withAlpha (0.35f));
            g.drawRoundedRectangle (getControlBounds (n), 2.0f, 1.0f);
        }

    if (selectedControl >= 0)
    {
        g.setColour (red.withAlpha (0.25f));
        g.fillRoundedRectangle (getControlBounds (selectedControl), 2.0f);
        g.setColour (red.withAlpha (0.9f));
        g.drawRoundedRectangle (getControlBounds (selectedControl), 2.0f, 2.0f);
    }

    if (hoveredControl >= 0 && hoveredControl != selectedControl)
    {
        g.setColour (red.withAlpha (0.9f));
        g.drawRoundedRectangle (getControlBounds (hoveredControl), 2.0f, 2.0f);
    }
}

} // namespace Lumenstation
