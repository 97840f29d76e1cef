#pragma once

#include "LightDevice.h"

namespace Lumenstation
{
namespace Brisel
{

/** Gives every lit signal one colour. Dark signals (releases) stay dark in all colour operations. */
class Paint : public Device
{
public:
    explicit Paint (Color c = {}) : Device ("paint", "Paint"), color (c) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Paint> (color)); }

    Color color;
};

/** Shifts the hue of every lit signal and maps its saturation and value into ranges. The last
    few colours converted are remembered with the settings they were converted under, since the
    same colours come by again and again (a pad's grey level, a painted colour). */
class Tone : public Device
{
public:
    Tone (double hueShift = 0.0, double satHi = 1.0, double satLo = 0.0, double valHi = 1.0, double valLo = 0.0)
        : Device ("tone", "Tone"), hue (hueShift), satHigh (satHi), satLow (satLo), valHigh (valHi), valLow (valLo) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override
    {
        return withFlagsOf (std::make_unique<Tone> (hue, satHigh, satLow, valHigh, valLow));
    }

    double hue, satHigh, satLow, valHigh, valLow;

private:
    Color shifted (Color c) noexcept;
    void forgetIfChanged() noexcept;

    struct Remembered
    {
        std::uint32_t from = ~0u;   // packed input colour; ~0 for none
        Color to;
    };
    std::array<Remembered, 16> remembered;
    std::array<double, 5> rememberedFor { -1.0, -1.0, -1.0, -1.0, -1.0 };
};

/** Passes dark signals and the lit ones near a target colour; drops the others. */
class ColorFilter : public Device
{
public:
    ColorFilter (double targetHue = 0.0, double targetSaturation = 1.0, double targetValue = 1.0,
                 double hueTolerance = 0.05, double satTolerance = 0.05, double valTolerance = 0.05)
        : Device ("colorfilter", "Color Filter"), hue (targetHue), saturation (targetSaturation), value (targetValue),
          hueT (hueTolerance), satT (satTolerance), valT (valTolerance) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override
    {
        return withFlagsOf (std::make_unique<ColorFilter> (hue, saturation, value, hueT, satT, valT));
    }

    /** Whether a lit colour lies within the tolerances of the target. */
    bool passes (Color c) const noexcept;

    double hue, saturation, value, hueT, satT, valT;
};

} // namespace Brisel
} // namespace Lumenstation
