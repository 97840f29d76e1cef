#include "LightTestSupport.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/brisel/lightfx/engine/Duration.h"

#include <thread>

using namespace LightTest;

namespace
{
    std::array<int, 3> rgbOf (juce::Colour c) { return { c.getRed(), c.getGreen(), c.getBlue() }; }
}

TEST (LightValues, ColoursClampAndConvertForDisplay)
{
    EXPECT_EQ (Color(), Color (63, 63, 63));
    EXPECT_EQ (Color (70, 63, 200), Color (63, 63, 63));
    EXPECT_FALSE (black.isLit());
    EXPECT_TRUE (Color (0, 0, 1).isLit());

    // The screen rounds down, the palette to nearest: 32 shows as 129 but scales to 130.
    EXPECT_EQ (Color::toDisplay (63), 255);
    EXPECT_EQ (Color::toDisplay (1), 4);
    EXPECT_EQ (Color::toDisplay (32), 129);
    EXPECT_EQ (Lumenstation::briselPalette[99][0], 32);
    EXPECT_EQ (Lumenstation::briselPaletteColour (99).getRed(), 130);
}

TEST (LightValues, PaletteLookupNearestAndDisplayOrder)
{
    using Lumenstation::briselPaletteColour;
    EXPECT_EQ (rgbOf (briselPaletteColour (-5)), (std::array<int, 3> { 0, 0, 0 }));
    EXPECT_EQ (rgbOf (briselPaletteColour (500)), (std::array<int, 3> { 73, 20, 0 }));
    EXPECT_EQ (rgbOf (briselPaletteColour (3)), (std::array<int, 3> { 255, 255, 255 }));
    EXPECT_EQ (rgbOf (briselPaletteColour (1)), (std::array<int, 3> { 28, 28, 28 }));

    EXPECT_EQ (nearestPaletteIndex (juce::Colour (255, 0, 0)), 5);
    EXPECT_EQ (nearestPaletteIndex (juce::Colours::black), 0);

    const auto& order = paletteDisplayOrder();
    std::array<int, 128> sorted = order;
    std::sort (sorted.begin(), sorted.end());
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (sorted[(size_t) i], i);
    EXPECT_EQ (order.front(), 0);
    EXPECT_GE (briselPaletteColour (order.back()).getSaturation(), 0.15f);
    const auto pos = [&order] (int index) { return std::find (order.begin(), order.end(), index) - order.begin(); };
    EXPECT_LT (pos (2), pos (70));
}

TEST (LightValues, SignalEqualityAndHash)
{
    int outputA = 0, outputB = 0;
    auto* a = reinterpret_cast<LightOutput*> (&outputA);
    auto* b = reinterpret_cast<LightOutput*> (&outputB);

    auto base = [&] { Signal s (a, 44, Color (10, 20, 30)); s.routeStack = { { 1, 2 } }; return s; };
    struct Case { const char* what; std::function<void (Signal&)> change; bool equal; };
    const Case cases[] {
        { "range only",           [] (Signal& s) { s.range = 3; },                      true },
        { "lower route entries",  [] (Signal& s) { s.routeStack = { { 9 }, { 1, 2 } }; }, true },
        { "output",               [&] (Signal& s) { s.output = b; },                    false },
        { "pad",                  [] (Signal& s) { s.pad = 45; },                       false },
        { "colour",               [] (Signal& s) { s.color = Color (10, 20, 31); },     false },
        { "macro",                [] (Signal& s) { s.macros[3] = 2; },                  false },
        { "layer",                [] (Signal& s) { s.layer = 1; },                      false },
        { "blending",             [] (Signal& s) { s.blending = 1; },                   false },
        { "top route entry",      [] (Signal& s) { s.routeStack = { { 1, 2, 3 } }; },  false },
        { "empty route stack",    [] (Signal& s) { s.routeStack.clear(); },             false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto x = base(), y = base();
        c.change (y);
        EXPECT_EQ (x == y, c.equal);
        EXPECT_EQ (y == x, c.equal);
        if (c.equal)
        {
            EXPECT_EQ (hashSignal (x), hashSignal (y));
        }
    }

    // Without hasPad on one side the pad is not compared, yet the hash of the other still holds
    // it: per-signal maps key by signalKey, under which equal keys always hash alike.
    auto withPad = base(), noPad = base();
    noPad.hasPad = false;
    noPad.pad = 12;
    EXPECT_TRUE (withPad == noPad);
    EXPECT_NE (hashSignal (withPad), hashSignal (noPad));
    auto samePad = noPad;
    samePad.pad = 44;
    EXPECT_EQ (signalKey (samePad), signalKey (withPad));
    EXPECT_EQ (SignalKeyHash() (signalKey (samePad)), SignalKeyHash() (signalKey (withPad)));
    EXPECT_NE (signalKey (noPad), signalKey (withPad));
}

// The hash's value for one signal, worked out by hand: FNV-1a of the pointer's bytes
// ef cd ab 89 67 45 23 01, then pad, packed colour, layer, blending, the four macros and the top
// route's ints, negative ones sign-extended to 64 bits. Without hasPad the pad is left out.
TEST (LightValues, SignalHashFollowsTheFormula)
{
    Signal s (reinterpret_cast<LightOutput*> ((std::uintptr_t) 0x0123456789abcdefull), 44, Color (10, 20, 30));
    s.layer = -2;
    s.blending = 3;
    s.macros = { 1, -1, 7, 0 };
    s.routeStack = { { 9 }, { 1, -2 } };
    s.range = 17;
    EXPECT_EQ (hashSignal (s), 0xb257f2b4d9ac5ae0ull);

    s.hasPad = false;
    EXPECT_EQ (hashSignal (s), 0x9a943e31b181b4eaull);
}

TEST (LightValues, SignalConstructionAndWithPad)
{
    const Signal d;
    EXPECT_EQ (d.output, nullptr);
    EXPECT_EQ (d.color, Color (63, 63, 63));
    EXPECT_EQ (d.macros, (std::array<int, 4> { 1, 1, 1, 1 }));
    EXPECT_TRUE (d.hasPad);
    EXPECT_EQ (d.pad, 11);
    EXPECT_EQ (d.range, 200);
    EXPECT_EQ (Signal (nullptr, 101, {}).pad, 11);
    EXPECT_EQ (Signal (nullptr, 100, {}).pad, 100);

    Signal s (nullptr, 44, Color (1, 2, 3));
    s.hasPad = false;
    for (int position : { 255, 101, -1 })
    {
        const auto moved = s.withPad (position);
        EXPECT_EQ (moved.pad, 44);
        EXPECT_TRUE (moved.hasPad);
    }
    EXPECT_EQ (s.withPad (100).pad, 100);
    const auto recoloured = s.withPad (12, Color (5, 5, 5));
    EXPECT_EQ (recoloured.pad, 12);
    EXPECT_EQ (recoloured.color, Color (5, 5, 5));

    // A moved-from signal keeps everything but its route stack.
    Signal routed (nullptr, 30, Color (1, 1, 1));
    routed.routeStack = { { 4 } };
    Signal taken (std::move (routed));
    EXPECT_TRUE (routed.routeStack.empty());
    EXPECT_EQ (routed.pad, 30);
    EXPECT_EQ (taken.routeStack.size(), 1u);
}

TEST (LightValues, RouteStacksKeepEveryLevelPastTheirInlineRoom)
{
    // Levels of 1, 3 and 8 indexes: the stack outgrows the room inside the signal at the second.
    const std::vector<std::vector<int>> levels { { 1 }, { 2, 3, 4 }, { 5, 6, 7, 8, 9, 10, 11, 12 } };
    RouteStack stack;
    for (const auto& l : levels)
        stack.push_back (l);

    RouteStack copy (stack);
    EXPECT_EQ (copy, stack);
    RouteStack moved (std::move (copy));
    EXPECT_TRUE (copy.empty());
    EXPECT_EQ (moved, stack);

    for (size_t depth = levels.size(); depth > 0; --depth)
    {
        SCOPED_TRACE (depth);
        ASSERT_EQ (moved.size(), depth);
        const auto top = moved.back();
        EXPECT_EQ (std::vector<int> (top.begin(), top.end()), levels[depth - 1]);
        moved.pop_back();
    }
    EXPECT_TRUE (moved.empty());
    EXPECT_NE (moved, stack);

    // Assigning a short stack over a spilled one and the other way round.
    RouteStack shortStack { { 7 } };
    copy = stack;
    copy = shortStack;
    EXPECT_EQ (copy, shortStack);
    shortStack = stack;
    EXPECT_EQ (shortStack, stack);
}

TEST (LightValues, ListStorageDroppedOnAnotherThreadIsReusedThereWhole)
{
    // A list made on this thread and dropped on another leaves its storage there; a list of any
    // count that rounds up to the same power of two gets that storage back and fills all of it.
    // Beyond 32 signals storage is not kept, nor in an address-sanitizer build, whose allocator
    // holds freed memory back for a while, so nothing is handed out again there.
   #if defined (__SANITIZE_ADDRESS__)
    constexpr bool storageKept = false;
   #else
    constexpr bool storageKept = true;
   #endif
    for (size_t count : { 1, 3, 5, 12, 17, 32, 33 })
    {
        SCOPED_TRACE (count);
        const size_t whole = count > 32 ? count : juce::nextPowerOfTwo ((int) count);
        Signals made;
        made.reserve (count);
        const void* block = made.data();
        bool reused = false, intact = true;

        std::thread other ([&]
        {
            { Signals dropped (std::move (made)); }
            Signals again;
            again.reserve (whole);
            reused = again.data() == block;
            for (size_t i = 0; i < whole; ++i)
                again.push_back (Signal (nullptr, (std::uint8_t) (11 + i % 8), Color ((int) i % 64, 1, 2)));
            for (size_t i = 0; i < whole; ++i)
                intact = intact && again[i].color == Color ((int) i % 64, 1, 2) && again[i].pad == 11 + i % 8;
        });
        other.join();

        EXPECT_TRUE (intact);
        if (count <= 32)
        {
            EXPECT_EQ (reused, storageKept);
        }
    }
}

TEST (LightValues, HsvConversion)
{
    struct Case { Color c; double h, s, v; };
    for (const auto& c : { Case { { 0, 0, 0 }, 0, 0, 0 }, Case { { 63, 0, 0 }, 0, 1, 1 }, Case { { 0, 0, 63 }, 240, 1, 1 },
                           Case { { 0, 63, 0 }, 120, 1, 1 }, Case { { 63, 0, 63 }, 300, 1, 1 } })
    {
        const auto hsv = rgbToHsv (c.c);
        EXPECT_DOUBLE_EQ (hsv.hue, c.h);
        EXPECT_DOUBLE_EQ (hsv.saturation, c.s);
        EXPECT_DOUBLE_EQ (hsv.value, c.v);
    }
    EXPECT_EQ (hsvToRgb (360, 1, 1), Color (63, 0, 0));
    EXPECT_EQ (hsvToRgb (-120, 1, 1), Color (0, 0, 63));
    EXPECT_EQ (hsvToRgb (0, 0, 0.5), Color (32, 32, 32));       // 31.5 rounds away from zero
    EXPECT_EQ (hsvToRgb (0, -1, 2), Color (63, 63, 63));         // out-of-range levels clamp
}

TEST (LightValues, DurationLengthsAndSteps)
{
    Duration synced (true, 5, 1000), freeLength (false, 5, 1000);
    EXPECT_DOUBLE_EQ (synced.toMilliseconds (120), 500.0);
    EXPECT_DOUBLE_EQ (freeLength.toMilliseconds (120), 1000.0);
    EXPECT_DOUBLE_EQ (freeLength.toMilliseconds (20), 1000.0);

    struct Case { int step, bpm; double ms; };
    for (const auto& c : { Case { 0, 120, 15.625 }, Case { 7, 120, 2000 }, Case { 9, 120, 8000 }, Case { 9, 20, 48000 } })
        EXPECT_DOUBLE_EQ (Duration (true, c.step, 0).toMilliseconds (c.bpm), c.ms);
    EXPECT_NEAR (Duration (true, 0, 0).toMilliseconds (999), 1.877, 0.001);

    synced.setStep (10);
    synced.setStep (-1);
    EXPECT_EQ (synced.step, 5);
    synced.setStep (9);
    EXPECT_EQ (synced.step, 9);
    EXPECT_EQ (Duration::stepRule (10), 5);
    EXPECT_EQ (Duration::stepRule (-1), 5);
    EXPECT_EQ (Duration::stepRule (0), 0);
    EXPECT_STREQ (Duration::divisionName (0), "1/128");
    EXPECT_STREQ (Duration::divisionName (9), "4/1");

    Duration zero (false, 0, 0);
    EXPECT_EQ (zero.free, 0);
    EXPECT_EQ (zero.maxFree, 2147483647);
    zero.setBounds (1, 30000);
    EXPECT_EQ (zero.free, 1);
    Duration big (false, 0, 90000);
    big.setBounds (1, 5000);
    EXPECT_EQ (big.free, 5000);
}
