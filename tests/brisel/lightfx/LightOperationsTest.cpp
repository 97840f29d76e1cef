/*
 * Checks the light devices that move, recolour, filter, route or show signals, by sending them
 * lists and comparing what comes out. In the table tests each case builds a fresh device, padsOut
 * or coloursOut runs one list through it, and the result must match in order as well as content.
 * The output and preview tests use a ProjectFixture, because there the scheduler draws the screens
 * and the clock has to advance between sending and checking. The last test gives devices and their
 * clones the same input.
 */
#include "LightTestSupport.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/FilterOperations.h"
#include "devices/brisel/lightfx/engine/RoutingOperations.h"
#include "devices/brisel/lightfx/engine/ShapeOperations.h"

#include <climits>

using namespace LightTest;

namespace
{
    /** The pads that leave the device for a list of these pads; {} when nothing leaves. */
    std::vector<int> padsOut (Device& d, std::vector<int> pads)
    {
        // The signals share one colour and one layer, so the loop below can tell whether a device
        // that should only change pads has touched anything else.
        Signals in;
        for (int p : pads)
            in.push_back (sig (p, Color (1, 2, 3), 7));
        const auto out = runThrough (d, SignalList (std::move (in)));
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which doesn't
        // compile in a function that returns a vector.
        EXPECT_LE (out.size(), 1u);
        if (out.empty())
            return {};
        for (const auto& s : out[0].signals)
        {
            EXPECT_EQ (s.color, Color (1, 2, 3));
            EXPECT_EQ (s.layer, 7);
            EXPECT_TRUE (s.hasPad);
        }
        return padsOf (out[0]);
    }

    // The colours go in on pads 11, 12, 13 and so on. Signals from all lists are joined in order,
    // so {} doesn't tell an empty list from no list.
    std::vector<Color> coloursOut (Device& d, std::vector<Color> colours)
    {
        Signals in;
        for (size_t i = 0; i < colours.size(); ++i)
            in.push_back (sig (11 + (int) i, colours[i]));
        const auto out = runThrough (d, SignalList (std::move (in)));
        std::vector<Color> c;
        for (const auto& l : out)
            for (const auto& s : l.signals)
                c.push_back (s.color);
        return c;
    }

    using Pads = std::vector<int>;
    using Colours = std::vector<Color>;
    const Color red (63, 0, 0), green (0, 63, 0), blue (0, 0, 63), white (63, 63, 63);
}

// A pad is row * 10 + column. Flip and Rotate mirror a row or column n as 9 - n: flip diagonal -
// turns 12 (row 1, column 2) into row 9 - 2, column 9 - 1, which is 78, and rotate 180 turns 23
// into 76. Pad 100 stays where it is. With bypass the originals come first, then the changed
// copies, and 100 isn't doubled.
TEST (LightOperations, MoveFlipAndRotate)
{
    // make is a factory because a unique_ptr can't be copied out of a braced list; it also gives
    // each case a device without state from an earlier one.
    struct Case { const char* what; std::function<std::unique_ptr<Device>()> make; Pads in, out; };
    // Moving 19 right gives column 10, which is dropped without wrap and becomes column 0 with it.
    // In the square, 88 moved by (1, 1) falls out or wraps to 11, while pad 9 starts outside the
    // square and is dropped even with wrap. A fixed target accepts pad 3 all the same. The fixed
    // position (12, -1) lands on 55, just as (5, 5) does.
    const Case cases[] {
        { "move right, full",          [] { return std::make_unique<Move> (CopyOffset (1, 0, false, 5, 5)); },                   { 18, 19 },     { 19 } },
        { "move right, full, wrap",    [] { return std::make_unique<Move> (CopyOffset (1, 0, false, 5, 5), gridFull, true); },   { 19 },         { 10 } },
        { "move up to the extra pad",  [] { return std::make_unique<Move> (CopyOffset (0, -1, false, 5, 5)); },                  { 4, 3, 100 },  { 100, 100 } },
        { "move diagonal, square",     [] { return std::make_unique<Move> (CopyOffset (1, 1, false, 5, 5), gridSquare); },       { 11, 88, 9 },  { 22 } },
        { "move diagonal, square wrap",[] { return std::make_unique<Move> (CopyOffset (1, 1, false, 5, 5), gridSquare, true); }, { 88, 9 },      { 11 } },
        { "move -9, square wrap",      [] { return std::make_unique<Move> (CopyOffset (-9, 0, false, 5, 5), gridSquare, true); },{ 11 },         { 18 } },
        { "move to a fixed pad",       [] { return std::make_unique<Move> (CopyOffset (0, 0, true, 5, 5), gridSquare); },        { 11, 3, 100 }, { 55, 55, 100 } },
        { "offset limits",             [] { return std::make_unique<Move> (CopyOffset (10, -10, true, 12, -1)); },               { 11 },         { 55 } },
        { "flip horizontal",           [] { return std::make_unique<Flip> (0); },                                                { 11, 19, 100 },{ 18, 10, 100 } },
        { "flip vertical",             [] { return std::make_unique<Flip> (1); },                                                { 11 },         { 81 } },
        { "flip diagonal +",           [] { return std::make_unique<Flip> (2); },                                                { 12 },         { 21 } },
        { "flip diagonal -",           [] { return std::make_unique<Flip> (3); },                                                { 12 },         { 78 } },
        { "flip unknown mode",         [] { return std::make_unique<Flip> (9); },                                                { 12 },         { 12 } },
        { "flip with bypass",          [] { return std::make_unique<Flip> (0, true); },                                          { 11, 100 },    { 11, 100, 18 } },
        { "rotate 90",                 [] { return std::make_unique<Rotate> (0); },                                              { 18 },         { 11 } },
        { "rotate 180",                [] { return std::make_unique<Rotate> (1); },                                              { 11, 100 },    { 88, 100 } },
        { "rotate 270",                [] { return std::make_unique<Rotate> (2); },                                              { 11 },         { 18 } },
        { "rotate with bypass",        [] { return std::make_unique<Rotate> (1, true); },                                        { 11, 23 },     { 11, 23, 88, 76 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto d = c.make();
        EXPECT_EQ (padsOut (*d, c.in), c.out);
    }

    // gridIndex takes the column before the row and returns whether the position exists; index is
    // read only after a true result.
    int index = 0;
    EXPECT_TRUE (gridIndex (5, -1, gridFull, false, index));
    EXPECT_EQ (index, 100);
    EXPECT_FALSE (gridIndex (5, -1, gridSquare, false, index));
    EXPECT_TRUE (gridIndex (-8, 1, gridSquare, true, index));   // -8 - 1 wraps to column 8
    EXPECT_EQ (index, 18);
}

TEST (LightOperations, PaintToneAndColorFilter)
{
    struct Case { const char* what; std::function<std::unique_ptr<Device>()> make; Colours in, out; };
    // Tone turns hue around the circle, so -480 equals 240 and red becomes blue. Its last two
    // numbers bound the value: with 0.5 and 0.0, white gives 63 * 0.5 = 31.5, rounded to 32. The
    // default ColorFilter cuts between 60/63 = 0.952 and 59/63 = 0.937. Its hue distance also goes
    // around the circle, so red at 0 is 10 degrees from 350, not 350. With all tolerances 0 an
    // exact match still passes.
    const Case cases[] {
        { "paint",                   [] { return std::make_unique<Paint> (Color (10, 20, 30)); },    { red, black },      { Color (10, 20, 30), black } },
        { "paint black",             [] { return std::make_unique<Paint> (black); },                 { red, blue },       { black, black } },
        { "tone +120",               [] { return std::make_unique<Tone> (120.0); },                  { red, black },      { green, black } },
        { "tone -120",               [] { return std::make_unique<Tone> (-120.0); },                 { red },             { blue } },
        { "tone half value",         [] { return std::make_unique<Tone> (0.0, 1.0, 0.0, 0.5, 0.0); }, { white },           { Color (32, 32, 32) } },
        { "tone no saturation",      [] { return std::make_unique<Tone> (0.0, 0.0, 0.0); },          { Color (40, 0, 0) }, { Color (40, 40, 40) } },
        { "tone full value",         [] { return std::make_unique<Tone> (0.0, 1.0, 0.0, 1.0, 1.0); }, { Color (10, 0, 0) }, { red } },
        { "tone far negative shift", [] { return std::make_unique<Tone> (-480.0); },                 { red },             { blue } },
        { "filter defaults",         [] { return std::make_unique<ColorFilter>(); },
                                     { red, Color (60, 0, 0), Color (59, 0, 0), green, black },      { red, Color (60, 0, 0), black } },
        { "filter across 0 degrees", [] { return std::make_unique<ColorFilter> (350.0, 1.0, 1.0, 0.1); }, { red },          { red } },
        { "filter exact, no slack",  [] { return std::make_unique<ColorFilter> (120.0, 1.0, 1.0, 0, 0, 0); }, { red, green }, { green } },
        { "filter drops everything", [] { return std::make_unique<ColorFilter> (240.0); },           { red, green },      {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto d = c.make();
        EXPECT_EQ (coloursOut (*d, c.in), c.out);
    }

    // The default Tone gives every colour back unchanged.
    Tone tone;
    SignalList all;
    all.signals.reserve (64 * 64 * 64);
    for (int r = 0; r < 64; ++r)
        for (int g = 0; g < 64; ++g)
            for (int b = 0; b < 64; ++b)
                all.signals.push_back (sig (11, Color (r, g, b)));
    // Copied before the list is moved into the device, since all can't be read afterwards.
    const auto expected = all.signals;
    const auto out = runThrough (tone, std::move (all));
    ASSERT_EQ (out.size(), 1u);
    size_t changed = 0;
    // Colours are compared by position, so Tone has to keep the order of the signals. Counting the
    // differences gives one failure instead of up to 262144.
    for (size_t i = 0; i < expected.size(); ++i)
        changed += out[0].signals[i].color != expected[i].color ? 1 : 0;
    EXPECT_EQ (changed, 0u);

    // The same colours again after the settings change (the editor sets them in place): the new
    // settings hold, for a colour just converted under the old ones too.
    tone.hue = 120.0;
    EXPECT_EQ (coloursOut (tone, { red, red }), (std::vector<Color> { green, green }));
    tone.valHigh = tone.valLow = 0.5;
    // Red was the last colour converted before this change, so a result remembered from then would
    // still be (0, 63, 0). With both value bounds at 0.5 the input's own value no longer matters,
    // and 63 and 40 both end at 32.
    EXPECT_EQ (coloursOut (tone, { red, Color (40, 0, 0) }), (std::vector<Color> { Color (0, 32, 0), Color (0, 32, 0) }));
}

TEST (LightOperations, KeyLayerAndMacroFilters)
{
    auto layered = [] (std::vector<int> layers)
    {
        Signals v;
        for (int l : layers)
            v.push_back (sig (11, red, l));
        return SignalList (std::move (v));
    };
    auto layersOut = [] (const std::vector<SignalList>& out)
    {
        std::vector<int> l;
        for (const auto& list : out)
            for (const auto& s : list.signals)
                l.push_back (s.layer);
        return l;
    };

    KeyFilter keys;
    EXPECT_TRUE (runThrough (keys, listOf ({ sig (11) })).empty());   // nothing chosen: no list at all
    keys.filter[11] = keys.filter[44] = keys.filter[100] = true;
    EXPECT_EQ (padsOut (keys, { 11, 12, 44, 100, 45 }), (Pads { 11, 44, 100 }));

    // The range counts on both sides and includes its ends: target 5 with range 2 passes layers 3
    // to 7. A negative range passes nothing, not even the target layer. In the last case INT_MAX -
    // INT_MIN doesn't fit in an int, so a plain int subtraction would overflow; INT_MIN + 5 is
    // only 5 away and passes.
    struct LayerCase { int target, range; std::vector<int> in, out; };
    for (const auto& c : { LayerCase { 0, 0, { -1, 0, 1, 0 }, { 0, 0 } }, LayerCase { 5, 2, { 2, 3, 7, 8 }, { 3, 7 } },
                           LayerCase { 0, -1, { 0 }, {} }, LayerCase { INT_MIN, 200, { INT_MAX, INT_MIN + 5 }, { INT_MIN + 5 } } })
    {
        LayerFilter f (c.target, c.range);
        EXPECT_EQ (layersOut (runThrough (f, layered (c.in))), c.out) << c.target << " " << c.range;
    }

    // Macros are numbered from 1 but stored from 0, so macro 2 is macros[1]. The value is repeated
    // as the layer so that layersOut can show which signals passed.
    auto withMacro2 = [] (std::vector<int> values)
    {
        Signals v;
        for (int m : values)
        {
            auto s = sig (11, red, m);   // the layer marks the signal
            s.macros[1] = m;
            v.push_back (s);
        }
        return SignalList (std::move (v));
    };
    MacroFilter macros (2);
    EXPECT_TRUE (runThrough (macros, withMacro2 ({ 1, 100 })).empty());
    macros.filter[99] = true;
    // filter[99] stands for value 100, because values start at 1. The values 0 and 101 would fall
    // on entries -1 and 100, and they are dropped rather than looked up.
    EXPECT_EQ (layersOut (runThrough (macros, withMacro2 ({ 100, 0, 101, 5, 100 }))), (std::vector<int> { 100, 100 }));
    macros.macro = 7;    // outside 1..4: every signal counts as value 1
    EXPECT_TRUE (runThrough (macros, withMacro2 ({ 100 })).empty());
    macros.filter[0] = true;
    EXPECT_EQ (layersOut (runThrough (macros, withMacro2 ({ 0, 100 }))), (std::vector<int> { 0, 100 }));
}

TEST (LightOperations, OutputSendsToTheHardwareOutput)
{
    // Neither number names an output of its own; both have to end at the project's single hardware
    // output.
    for (int target : { -1, 7 })
    {
        ProjectFixture f;
        auto* track = f.project.addTrack ("t");
        track->chain->add (std::make_unique<Output> (target));
        track->chain->receive (listOf ({ sig (11, red), sig (12, blue) }));   // no destination yet
        f.clock().advanceTo (30);
        EXPECT_EQ (f.project.output.screen.lastColours[11], red);
        EXPECT_EQ (f.project.output.screen.lastColours[12], blue);
    }

    Output loose;   // without a project nothing changes, the list still passes
    const auto out = runThrough (loose, listOf ({ sig (11) }));
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].signals[0].output, nullptr);
}

TEST (LightOperations, PreviewDrawsIntoItsOwnScreen)
{
    ProjectFixture f;
    auto* track = f.project.addTrack ("t");
    track->chain->add (std::make_unique<Preview>());
    auto* preview = static_cast<Preview*> (track->chain->devices[0].get());
    EXPECT_EQ (preview->registeredWith, &f.project.scheduler);

    std::vector<Color> shown;
    preview->onDisplay = [&] (const std::vector<RawUpdate>& u, const std::array<Color, numPads>& all)
    {
        ASSERT_EQ (u.size(), 1u);
        EXPECT_EQ (u[0].index, 44);
        shown.push_back (all[44]);
    };
    std::vector<SignalList> passed;
    track->chain->onOutput = [&] (SignalList l) { passed.push_back (std::move (l)); };

    // The pad is set on the finished signal so that 101 arrives as it is. The preview must not
    // draw it, yet must pass it on.
    auto offGrid = sig (44, red);
    offGrid.pad = 101;
    track->chain->receive (listOf ({ sig (44, red), offGrid }));
    f.clock().advanceTo (30);
    track->chain->receive (listOf ({ sig (44, black) }));
    f.clock().advanceTo (60);
    EXPECT_EQ (shown, (Colours { red, black }));
    ASSERT_EQ (passed.size(), 2u);
    EXPECT_EQ (padsOf (passed[0]), (Pads { 44, 101 }));
    EXPECT_TRUE (f.sender.sent.empty());   // signals without destination reach no LED

    // Moved into another project's chain: rendered by that scheduler alone.
    ProjectFixture other;
    auto* otherTrack = other.project.addTrack ("u");
    // Moving the pointer keeps the Preview at its address, so preview stays valid, but leaves an
    // empty slot in the old chain. remove (0) then has to cope with that slot and must not undo
    // the new registration.
    otherTrack->chain->add (std::move (track->chain->devices[0]));
    track->chain->remove (0);
    EXPECT_EQ (preview->registeredWith, &other.project.scheduler);
    EXPECT_EQ (f.project.scheduler.getScreens().size(), 1u);
    // Each project's own hardware screen is counted too, so 1 means no preview and 2 means one.
    EXPECT_EQ (other.project.scheduler.getScreens().size(), 2u);

    // Deleted with a render planned: the render no longer visits its screen.
    otherTrack->chain->receive (listOf ({ sig (45, red) }));
    other.clock().advanceBy (2);
    otherTrack->chain->remove (0);
    EXPECT_EQ (other.project.scheduler.getScreens().size(), 1u);
    // Runs past the planned render. A scheduler that still held the screen would now use a deleted
    // object, and preview itself must not be used after the remove.
    other.clock().advanceBy (50);

    Preview fresh;
    auto copy = fresh.clone();
    EXPECT_EQ (static_cast<Preview&> (*copy).registeredWith, nullptr);
}

TEST (LightOperations, ClonesKeepSettingsAndFlags)
{
    std::vector<std::unique_ptr<Device>> originals;
    originals.push_back (std::make_unique<Move> (CopyOffset (1, 2, false, 5, 5), gridSquare, true));
    originals.push_back (std::make_unique<Flip> (3, true));
    originals.push_back (std::make_unique<Rotate> (2, true));
    originals.push_back (std::make_unique<Paint> (Color (1, 2, 3)));
    originals.push_back (std::make_unique<Tone> (30.0, 0.5, 0.2, 0.9, 0.1));
    originals.push_back (std::make_unique<ColorFilter> (0.0, 1.0, 0.5, 0.3, 0.9, 0.6));
    auto keys = std::make_unique<KeyFilter>();
    keys->filter[12] = keys->filter[33] = true;
    originals.push_back (std::move (keys));
    originals.push_back (std::make_unique<LayerFilter> (1, 1));
    auto macros = std::make_unique<MacroFilter> (1);
    macros->filter[0] = true;
    originals.push_back (std::move (macros));
    originals.push_back (std::make_unique<Output> (3));

    // A function rather than a list, because runThrough takes its list over and both the original
    // and the copy need the same input.
    auto input = [] { return listOf ({ sig (12, Color (40, 10, 0), 0), sig (33, Color (20, 20, 20), 2), sig (66, red, 1) }); };
    for (auto& d : originals)
    {
        SCOPED_TRACE (d->typeId.toStdString());
        // Set before cloning and different from a new device's state, so the copy can only have it
        // from the original.
        d->collapsed = true;
        auto copy = d->clone();
        EXPECT_EQ (copy->typeId, d->typeId);
        EXPECT_EQ (copy->name, d->name);
        EXPECT_TRUE (copy->collapsed);
        const auto a = runThrough (*d, input()), b = runThrough (*copy, input());
        ASSERT_EQ (a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ (a[i].signals, b[i].signals);
    }
}
