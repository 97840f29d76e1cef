/*
 * Turns signals into one colour per pad and streams the changed pads to the device. Applying a
 * signal only edits its pad's stack of layers; nothing is sent until a render composes every
 * stack, compares the result with the colours last passed on and hands the differences to
 * onChange. LightOutput wires that callback to sendLightsToDevice() and registers its screen with
 * the scheduler, which renders it in step with its timed work. Blending works on a 0..63 scale,
 * widened to 7 bits only when the LED records are built.
 */
#include "LightOutput.h"
#include "LightScheduler.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/core/AppEnvironment.h"

#include <algorithm>

namespace Lumenstation
{
namespace Brisel
{

void PadLayers::apply (const Signal& s)
{
    if (s.pad != padIndex)
        return;

    // The first entry not above s.layer is either that same layer or the one to insert before,
    // which keeps the order descending: with layers 5 and 2 stored, a signal on 3 lands between
    // them.
    auto it = std::find_if (entries.begin(), entries.end(), [&s] (const Entry& e) { return e.layer <= s.layer; });
    const bool present = it != entries.end() && it->layer == s.layer;

    if (! s.color.isLit())
    {
        if (present)
            entries.erase (it);
        return;
    }

    const Entry e { s.layer, s.blending, s.range, s.color };
    if (present)
        *it = e;
    else
        entries.insert (it, e);
}

Color PadLayers::compose() const noexcept
{
    const int n = (int) entries.size() + 1;
    auto item = [this, n] (int i) -> const Entry& { return i < n - 1 ? entries[(size_t) i] : background; };

    int r = 0, g = 0, b = 0;
    for (int i = 0; i < n; ++i)
    {
        // An entry whose blending is not 0 counts only if the next lower one, the background
        // included, lies within its range; otherwise it is skipped.
        const auto& e = item (i);
        // Layer distances in 64 bits: layer numbers from files may be anywhere in the int range.
        if (e.blending != 0 && (i == n - 1 || (std::int64_t) e.layer - item (i + 1).layer > e.range))
            continue;
        // Leaves out this entry's own colour and everything beneath it; what the layers above have
        // gathered stands.
        if (e.blending == 3)
            break;

        // Blending 2 on the entry above scales all that was gathered so far by this colour: 42
        // over 30 gives 42 * 30 / 63 = 20.
        if (i > 0 && item (i - 1).blending == 2 && (std::int64_t) item (i - 1).layer - e.layer <= item (i - 1).range)
        {
            r = (int) (e.color.r * r / 63.0);
            g = (int) (e.color.g * g / 63.0);
            b = (int) (e.color.b * b / 63.0);
        }
        else
        {
            // Otherwise colours add up without passing 63: 42 with 21 gives 63 - 42 * 21 / 63 =
            // 49. The first colour comes through unchanged, since r, g and b are still 0.
            r = (int) (63 - (63 - e.color.r) * (63 - r) / 63.0);
            g = (int) (63 - (63 - e.color.g) * (63 - g) / 63.0);
            b = (int) (63 - (63 - e.color.b) * (63 - b) / 63.0);
        }

        if (e.blending == 0)
            break;
    }
    return { r, g, b };
}

//==============================================================================
Screen::Screen()
{
    lastColours.fill (black);
    for (int i = 0; i < numPads; ++i)
        pads[(size_t) i].padIndex = (std::uint8_t) i;
    updates.reserve (numPads);
}

void Screen::render()
{
    updates.clear();
    // Taken before the callback runs, so a forgetPassedColours() made inside onChange counts for
    // the next render.
    const bool all = std::exchange (passAll, false);
    for (int i = 0; i < numPads; ++i)
    {
        const auto c = pads[(size_t) i].compose();
        if (all || c != lastColours[(size_t) i])
        {
            updates.push_back ({ (std::uint8_t) i, c });
            lastColours[(size_t) i] = c;
        }
    }
    if (! updates.empty() && onChange)
        onChange (updates, lastColours);
}

void Screen::clearAll()
{
    for (auto& p : pads)
        p.clear();
    render();
}

//==============================================================================
LightOutput::LightOutput (AppEnvironment* s, LightScheduler* sch) : sender (s), scheduler (sch)
{
    screen.onChange = [this] (const std::vector<RawUpdate>& changed, const std::array<Color, numPads>&)
    {
        sendLightsToDevice (this, changed);
    };
    if (scheduler != nullptr)
        scheduler->addScreen (&screen);
}

LightOutput::~LightOutput()
{
    // The scheduler holds a bare pointer to the screen, so it must outlive this object and drop
    // the pointer here.
    if (scheduler != nullptr)
        scheduler->removeScreen (&screen);
}

void LightOutput::invalidate()
{
    screen.forgetPassedColours();
    if (scheduler != nullptr)
        scheduler->requestRender();
}

int ledForPad (int index) noexcept
{
    if (index < 0 || index > 99)
        return -1;
    const int row = index / 10, column = index % 10;
    // Each row's eight pads are followed by its column 9 pad: 11 gives 8, 18 gives 15, 19 gives 16
    // and 21 gives 17.
    if (row >= 1 && row <= 8 && column >= 1 && column <= 8)
        return 9 * row + column - 2;
    if (row == 0 && column >= 1 && column <= 8)
        return column - 1;
    if (column == 9 && row >= 1 && row <= 8)
        return 9 * row + 7;
    return -1;
}

void sendLightsToDevice (LightOutput* output, const std::vector<RawUpdate>& updates)
{
    if (output == nullptr || output->sender == nullptr)
        return;

    static const juce::String description ("Light FX");
    BriselLedRecord records[briselMaxLedRecords];
    int n = 0;

    auto flush = [&]
    {
        if (n > 0)
            output->sender->sendToMidiOutputs (makeBriselLedSysex (records, n), description);
        n = 0;
    };

    for (const auto& u : updates)
    {
        const int led = ledForPad (u.index);
        if (led < 0)
            continue;
        records[n++] = { 3, (juce::uint8) led, ledChannel (u.color.r), ledChannel (u.color.g), ledChannel (u.color.b) };
        // Sending as soon as the array is full keeps the next write in bounds. Of 101 resent pads
        // 80 have an LED, which makes messages of 38, 38 and 4 records.
        if (n == briselMaxLedRecords)
            flush();
    }
    flush();
}

} // namespace Brisel
} // namespace Lumenstation
