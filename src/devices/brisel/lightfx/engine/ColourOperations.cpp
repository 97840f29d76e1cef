/*
 * Recolours or filters a list of light signals and hands the result on to the next stage. Paint
 * and Tone change lit signals in place and forward the whole list; ColorFilter changes no colour
 * but drops lit signals that do not match. Tone alone keeps state, a 16-entry cache valid for one
 * set of settings.
 */
#include "ColourOperations.h"

#include <algorithm>
#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    /** fmod (x, 360), without the library call for the usual 0 <= x < 720 (where x - 360 is exact). */
    double wrapDegrees (double x) noexcept
    {
        if (x >= 0.0 && x < 720.0)
            return x >= 360.0 ? x - 360.0 : x;
        return std::fmod (x, 360.0);
    }
}

void Paint::process (SignalList list)
{
    for (auto& s : list.signals)
        if (s.color.isLit())
            s.color = color;
    invokeOutput (std::move (list));
}

void Tone::forgetIfChanged() noexcept
{
    // The settings are public and the editor changes them at any time.
    const std::array<double, 5> settings { hue, satHigh, satLow, valHigh, valLow };
    if (settings != rememberedFor)
    {
        // No packed colour of small components reaches ~0, so this value marks an empty entry.
        for (auto& r : remembered)
            r.from = ~0u;
        rememberedFor = settings;
    }
}

Color Tone::shifted (Color c) noexcept
{
    const auto from = (std::uint32_t) ((c.r << 12) | (c.g << 6) | c.b);
    // Folds the higher bits into a slot number; the mask needs a power-of-two size. Packed 0x3F000
    // lands in slot 14. Colours sharing a slot overwrite each other, hence the comparison with
    // from.
    auto& r = remembered[(from ^ (from >> 5) ^ (from >> 11)) & (remembered.size() - 1)];
    if (r.from != from)
    {
        const auto hsv = rgbToHsv (c);
        const double sat = satLow + hsv.saturation * (satHigh - satLow);
        const double val = valLow + hsv.value * (valHigh - valLow);
        // Adding 360 keeps shifts down to -360 from going negative: hue 10 shifted by -30 gives
        // 340.
        r.to = hsvToRgb (wrapDegrees (hsv.hue + hue + 360.0), sat, val);
        r.from = from;
    }
    return r.to;
}

void Tone::process (SignalList list)
{
    // Must come before the loop, because shifted() compares only the colour, not the settings.
    forgetIfChanged();
    for (auto& s : list.signals)
        if (s.color.isLit())
            s.color = shifted (s.color);
    invokeOutput (std::move (list));
}

bool ColorFilter::passes (Color c) const noexcept
{
    const auto hsv = rgbToHsv (c);
    const double h0 = wrapDegrees (hue + 360.0);
    // Distance the short way round the circle, as a fraction of 180 degrees: hues 350 and 10 are
    // 20 degrees apart, 0.11. A tolerance of 0.05 therefore means 9 degrees.
    const double hueDistance = (180.0 - std::abs (std::abs (hsv.hue - h0) - 180.0)) / 180.0;
    return hueT >= hueDistance && satT >= std::abs (hsv.saturation - saturation) && valT >= std::abs (hsv.value - value);
}

void ColorFilter::process (SignalList list)
{
    passFiltered (*this, std::move (list), [this] (const Signal& s) { return ! s.color.isLit() || passes (s.color); });
}

} // namespace Brisel
} // namespace Lumenstation
