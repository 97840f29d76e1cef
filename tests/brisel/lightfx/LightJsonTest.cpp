/*
 * Checks the JSON form of light effects: how missing, odd and out-of-range values are read, the
 * order of the keys written, and that each kind of operation survives being written and read
 * again. The reader repairs rather than rejects: a bad value is moved into range or replaced by a
 * default, and only an entry of unknown type is dropped. The tests go from single devices to
 * chains, whole projects and finally nesting too deep to be kept.
 */
#include "LightTestSupport.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/ContainerOperations.h"
#include "devices/brisel/lightfx/engine/CopyOperation.h"
#include "devices/brisel/lightfx/engine/FilterOperations.h"
#include "devices/brisel/lightfx/engine/LightEffectJson.h"
#include "devices/brisel/lightfx/engine/OperationCatalogue.h"
#include "devices/brisel/lightfx/engine/PatternOperation.h"
#include "devices/brisel/lightfx/engine/RoutingOperations.h"

#include <functional>
#include <map>

using namespace LightTest;

namespace
{
    juce::var json (const char* text) { return juce::JSON::parse (juce::String (text)); }

    // The reference points into the device that d owns, so the tests keep the unique_ptr in a
    // variable for as long as they use it.
    template <typename T>
    T& as (const std::unique_ptr<Device>& d)
    {
        auto* t = dynamic_cast<T*> (d.get());
        EXPECT_NE (t, nullptr);
        return *t;
    }

    // Anything but an object gives an empty list, so a wrong result shows up as a failed
    // comparison of keys.
    juce::StringArray keysOf (const juce::var& v)
    {
        juce::StringArray k;
        if (auto* o = v.getDynamicObject())
            for (const auto& p : o->getProperties())
                k.add (p.name.toString());
        return k;
    }
}

TEST (LightJson, ReaderVectors)
{
    // Type ids are matched with their case: "Fade" is unknown, "fade" is not. Something that is no
    // object gives nullptr too.
    EXPECT_EQ (readDevice (json (R"({"type":"Fade"})")), nullptr);
    EXPECT_EQ (readDevice (json ("[1]")), nullptr);

    auto fade = readDevice (json (R"({"type":"fade"})"));
    auto& f = as<Fade> (fade);
    EXPECT_EQ (f.playMode, 0);
    EXPECT_TRUE (f.colors.empty() && f.positions.empty() && f.types.empty());
    EXPECT_EQ (f.time.step, 0);
    EXPECT_FALSE (f.time.mode);
    // The free time of a fade has no upper limit of its own, unlike that of a copy, which ends at
    // 5000.
    EXPECT_EQ (f.time.maxFree, 2147483647);
    // The missing gate and length read as 0 and are moved into the editor's ranges, so no
    // interval of the operation can be zero.
    EXPECT_EQ (f.gate, 0.01);
    EXPECT_EQ (f.time.free, 1);
    EXPECT_TRUE (f.enabled);
    EXPECT_FALSE (f.collapsed);

    // Neither field is in the text, yet both come out as 1, the lowest value in use.
    auto sw = readDevice (json (R"({"type":"switch"})"));
    EXPECT_EQ (as<Switch> (sw).target, 1);
    EXPECT_EQ (as<Switch> (sw).value, 1);

    // A step outside 0 to 9 becomes the default 5 and is not moved to the nearest end: 12 gives 5,
    // not 9.
    for (auto [step, expected] : { std::pair { 12, 5 }, { -1, 5 }, { 9, 9 } })
        EXPECT_EQ (readDuration (json (("{\"step\":" + std::to_string (step) + "}").c_str())).step, expected);

    // Offsets follow the same rule with defaults of their own: x = 10 is beyond 9 and becomes 0,
    // ax = 10 becomes 5. y = -9 is just in range and stays, and the missing ay reads as 0.
    const auto o = readCopyOffset (json (R"({"x":10,"y":-9,"ax":10})"));
    EXPECT_EQ (std::make_tuple (o.x, o.y, o.abs, o.ax, o.ay), std::make_tuple (0, -9, false, 5, 0));

    juce::String many = "[";
    // There are 101 keys, 0 to 100, so the last 19 of these 120 entries have no place and must be
    // ignored. A shorter list leaves the remaining keys off, as the three entries further down
    // show.
    for (int i = 0; i < 120; ++i)
        many << (i > 0 ? "," : "") << "true";
    auto keys = readDevice (json ((R"({"type":"keyfilter","filter":)" + many + "]}").toRawUTF8()));
    EXPECT_EQ (std::count (as<KeyFilter> (keys).filter.begin(), as<KeyFilter> (keys).filter.end(), true), 101);
    auto few = readDevice (json (R"({"type":"keyfilter","filter":[true,true,true]})"));
    EXPECT_EQ (std::count (as<KeyFilter> (few).filter.begin(), as<KeyFilter> (few).filter.end(), true), 3);
    EXPECT_TRUE (as<KeyFilter> (few).filter[2]);

    // A pattern holds at least one frame, so an empty list still gives one.
    auto empty = readDevice (json (R"({"type":"pattern","frames":[]})"));
    EXPECT_EQ (as<Pattern> (empty).frames.size(), 1u);
    juce::String screen = "[";
    // 63 * 65536 + 63 * 256 + 63 = 4144959. Fifty entries fill the colours 0 to 49, and those from
    // 50 to 100 stay black.
    for (int i = 0; i < 50; ++i)
        screen << (i > 0 ? "," : "") << "4144959";   // (63, 63, 63)
    auto half = readDevice (json ((R"({"type":"pattern","frames":[{"screen":)" + screen + "]}]}").toRawUTF8()));
    const auto& colours = as<Pattern> (half).frames.at (0).colors;
    EXPECT_EQ (colours[49], Color (63, 63, 63));
    EXPECT_EQ (colours[50], black);
    EXPECT_EQ (colours[100], black);

    // The unknown "sparkle" is left out and its neighbours move together, so the delay ends up at
    // index 1.
    auto chain = readChain (json (R"([{"type":"paint"},{"type":"sparkle"},{"type":"delay","enabled":false}])"));
    ASSERT_EQ (chain->devices.size(), 2u);
    EXPECT_EQ (chain->devices[0]->typeId, "paint");
    EXPECT_EQ (chain->devices[1]->typeId, "delay");
    EXPECT_FALSE (chain->devices[1]->enabled);

    // Each channel keeps its low six bits and is not limited to 63: 127 becomes 63, but 64 becomes
    // 0.
    EXPECT_EQ (colourFromInt ((127 << 16) | (63 << 8) | 64), Color (63, 63, 0));
}

TEST (LightJson, TimingsAnglesAndLayersAreKeptInTheEditorsRanges)
{
    // Here values go to the nearest end of the range: a free time of -5 to 1, a gate of -1 to
    // 0.01, the repeats to 128. A zero or negative interval would leave a loop without a next time
    // to wait for.
    auto loop = readDevice (json (R"({"type":"loop","rate":{"free":-5},"gate":-1,"repeats":2147483647})"));
    EXPECT_EQ (as<Loop> (loop).rate.free, 1);
    EXPECT_EQ (as<Loop> (loop).gate, 0.01);
    EXPECT_EQ (as<Loop> (loop).repeats, 128);

    // Upper and lower ends in one document. The angles stop at 150 either way, which keeps them
    // short of the half turn that an arc cannot be built from; 90 is in range and stays.
    auto copy = readDevice (json (R"({"type":"copy","time":{"free":99999},"gate":1e300,"pinch":-7,"angles":[180,-2147483648,90]})"));
    EXPECT_EQ (as<Copy> (copy).time.free, 5000);
    EXPECT_EQ (as<Copy> (copy).gate, 4.0);
    EXPECT_EQ (as<Copy> (copy).pinch, -2.0);
    EXPECT_EQ (as<Copy> (copy).angles, (std::vector<int> { 150, -150, 90 }));

    auto pattern = readDevice (json (R"({"type":"pattern","repeats":0,"frames":[{"time":{"mode":false,"free":0}}]})"));
    EXPECT_EQ (as<Pattern> (pattern).repeats, 1);
    EXPECT_EQ (as<Pattern> (pattern).frames.at (0).duration.free, 1);

    auto layer = readDevice (json (R"({"type":"layer","target":-2147483648})"));
    EXPECT_EQ (as<Layer> (layer).target, -9999);
}

TEST (LightJson, LoadingALightEffect)
{
    struct Case { const char* document; int bpm; std::array<int, 4> macros; std::vector<juce::String> tracks; };
    // A tempo of 5 is raised to 20 and a missing one becomes 120. Macro 0 is out of range and
    // keeps the project's 7, as do the macros not listed; 50 is taken. An empty track list still
    // gives one "New Track", and the entry 3, which is no object, becomes a track named "Track".
    const Case cases[] {
        { R"({"bpm":5,"macros":[0,50],"tracks":[]})", 20, { 7, 50, 7, 7 }, { "New Track" } },
        { R"({"tracks":[{"name":"A","chain":[{"type":"paint"}]},3]})", 120, { 7, 7, 7, 7 }, { "A", "Track" } },
    };
    for (const auto& c : cases)
    {
        ProjectFixture f;
        // Set apart from the values in the documents, so that a kept macro can be told from a
        // loaded one.
        f.project.params.macros = { 7, 7, 7, 7 };
        // Loading replaces the tracks, so "Old" must not be among the names afterwards.
        f.project.addTrack ("Old")->chain->add (std::make_unique<Delay>());
        loadLightEffect (f.project, json (c.document));
        EXPECT_EQ (f.project.params.bpm, c.bpm);
        EXPECT_EQ (f.project.params.macros, c.macros);
        std::vector<juce::String> names;
        for (const auto& t : f.project.tracks)
            names.push_back (t->name);
        EXPECT_EQ (names, c.tracks);
    }
}

TEST (LightJson, KeyOrder)
{
    Fade fade;
    // type, enabled and collapsed lead for each device, followed by its own parameters. The order
    // is part of the format, so a new key changes these lists.
    EXPECT_EQ (keysOf (writeDevice (fade)), juce::StringArray ({ "type", "enabled", "collapsed", "time", "gate", "playMode", "colors", "positions", "types" }));
    EXPECT_EQ (keysOf (writeDuration (fade.time)), juce::StringArray ({ "mode", "step", "free" }));
    EXPECT_EQ (keysOf (writeCopyOffset ({})), juce::StringArray ({ "x", "y", "abs", "ax", "ay" }));
    Multi multi;
    EXPECT_EQ (keysOf (writeDevice (multi)), juce::StringArray ({ "type", "enabled", "collapsed", "mode", "preprocess", "chains" }));
    ProjectFixture f;
    f.project.addTrack ("T");
    const auto effect = writeLightEffect (f.project);
    EXPECT_EQ (keysOf (effect), juce::StringArray ({ "bpm", "macros", "tracks" }));
    EXPECT_EQ (keysOf (effect["tracks"][0]), juce::StringArray ({ "name", "enabled", "chain" }));
}

TEST (LightJson, EveryKindSurvivesARoundTripWithRandomParameters)
{
    // A fixed seed gives the same parameters in every run, so a failure can be repeated.
    juce::Random r (2024);
    // Both ends are included: nextInt (n) stops at n - 1, so i (0, 9) needs n = 10 to reach 9.
    auto i = [&r] (int lo, int hi) { return lo + r.nextInt (hi - lo + 1); };
    auto d = [&r] (double lo, double hi) { return lo + r.nextDouble() * (hi - lo); };
    auto c = [&] { return Color (i (0, 63), i (0, 63), i (0, 63)); };
    // Goes up to 30000, more than a copy takes, so the copy entry below builds its own duration
    // with at most 5000.
    auto dur = [&] { return Duration (r.nextBool(), i (0, 9), i (1, 30000)); };
    auto off = [&] { return CopyOffset (i (-9, 9), i (-9, 9), r.nextBool(), i (0, 9), i (0, 9)); };
    auto inner = [&] { auto ch = std::make_unique<Chain>(); ch->devices.push_back (std::make_unique<Paint> (c())); return ch; };

    // One entry for each type id. The values have to stay within the ranges the reader accepts, or
    // reading would move them and the second text would differ from the first.
    const std::map<juce::String, std::function<void (Device&)>> randomise {
        { "paint", [&] (Device& x) { static_cast<Paint&> (x).color = c(); } },
        { "tone", [&] (Device& x) { auto& t = static_cast<Tone&> (x); t.hue = d (-180, 180); t.satHigh = d (0, 1); t.satLow = d (0, 1); t.valHigh = d (0, 1); t.valLow = d (0, 1); } },
        { "colorfilter", [&] (Device& x) { auto& t = static_cast<ColorFilter&> (x); t.hue = d (0, 360); t.saturation = d (0, 1); t.value = d (0, 1); t.hueT = d (0, 1); t.satT = d (0, 1); t.valT = d (0, 1); } },
        { "move", [&] (Device& x) { auto& t = static_cast<Move&> (x); t.offset = off(); t.grid = i (0, 1); t.wrap = r.nextBool(); } },
        { "flip", [&] (Device& x) { auto& t = static_cast<Flip&> (x); t.mode = i (0, 3); t.bypass = r.nextBool(); } },
        { "rotate", [&] (Device& x) { auto& t = static_cast<Rotate&> (x); t.mode = i (0, 2); t.bypass = r.nextBool(); } },
        { "keyfilter", [&] (Device& x) { for (auto& b : static_cast<KeyFilter&> (x).filter) b = r.nextBool(); } },
        { "layerfilter", [&] (Device& x) { auto& t = static_cast<LayerFilter&> (x); t.target = i (-100, 100); t.range = i (0, 200); } },
        { "macrofilter", [&] (Device& x) { auto& t = static_cast<MacroFilter&> (x); t.macro = i (1, 4); for (auto& b : t.filter) b = r.nextBool(); } },
        { "layer", [&] (Device& x) { auto& t = static_cast<Layer&> (x); t.target = i (-100, 100); t.blending = i (0, 3); t.range = i (1, 200); } },
        { "switch", [&] (Device& x) { auto& t = static_cast<Switch&> (x); t.target = i (1, 4); t.value = i (1, 100); } },
        { "refresh", [&] (Device& x) { for (auto& b : static_cast<Refresh&> (x).macros) b = r.nextBool(); } },
        { "output", [&] (Device& x) { static_cast<Output&> (x).target = i (-1, 16); } },
        { "clear", [&] (Device& x) { static_cast<Clear&> (x).mode = i (0, 2); } },
        { "delay", [&] (Device& x) { auto& t = static_cast<Delay&> (x); t.time = dur(); t.gate = d (0.01, 4); } },
        { "loop", [&] (Device& x) { auto& t = static_cast<Loop&> (x); t.rate = dur(); t.gate = d (0.01, 4); t.repeats = i (1, 128); t.hold = r.nextBool(); } },
        { "hold", [&] (Device& x) { auto& t = static_cast<Hold&> (x); t.time = dur(); t.gate = d (0.01, 4); t.holdMode = i (0, 2); t.release = r.nextBool(); } },
        { "copy", [&] (Device& x) { auto& t = static_cast<Copy&> (x); t.time = Duration (r.nextBool(), i (0, 9), i (1, 5000)); t.gate = d (0.01, 4); t.pinch = d (-2, 2); t.bilateral = r.nextBool();
                                    t.reverse = r.nextBool(); t.infinite = r.nextBool(); t.copyMode = i (0, 4); t.grid = i (0, 1); t.wrap = r.nextBool();
                                    t.offsets = { off(), off() }; t.angles = { i (-150, 150), i (-150, 150) }; } },
        { "pattern", [&] (Device& x) { auto& t = static_cast<Pattern&> (x); t.repeats = i (1, 128); t.gate = d (0.01, 4); t.pinch = d (-2, 2);
                                       t.bilateral = r.nextBool(); t.mode = i (0, 2); t.infinite = r.nextBool(); t.rootKey = i (-1, 99); t.wrap = r.nextBool();
                                       // The index includes 100, the last of the 101 colours of a
                                       // frame.
                                       t.frames.assign (2, Frame (dur())); t.frames[1].colors[(size_t) i (0, 100)] = c(); } },
        { "fade", [&] (Device& x) { auto& t = static_cast<Fade&> (x); t.time = dur(); t.gate = d (0.01, 4); t.playMode = i (0, 1);
                                    // Positions run from 0 to 1 in rising order, one for each
                                    // colour, and there is one type for each gap between two
                                    // colours: three colours, two types.
                                    t.colors = { c(), c(), c() }; t.positions = { 0.0, d (0, 1), 1.0 }; t.types = { i (0, 6), i (0, 6) }; } },
        { "group", [&] (Device& x) { auto& t = static_cast<Group&> (x); t.add (inner()); t.add (inner()); } },
        { "multi", [&] (Device& x) { auto& t = static_cast<Multi&> (x); t.mode = i (0, 4); t.add (inner()); t.preprocess = inner(); } },
        { "choke", [&] (Device& x) { auto& t = static_cast<Choke&> (x); t.target = i (1, 16); t.innerChain = inner(); } },
        { "preview", [] (Device&) {} },
    };

    // Goes by the catalogue and not by the map, so a new kind of operation is picked up here by
    // itself. Without an entry in randomise, at() throws and the test fails.
    for (const auto& kind : operationKinds())
    {
        SCOPED_TRACE (kind.typeId);
        for (int round = 0; round < 20; ++round)
        {
            // Devices are created by display name, while the map and the JSON go by type id.
            auto original = createDevice (kind.displayName);
            randomise.at (kind.typeId) (*original);
            original->enabled = r.nextBool();
            original->collapsed = r.nextBool();

            // Goes through real text and not just the var, so that the way numbers are printed and
            // parsed is tested as well.
            const auto written = juce::JSON::toString (writeDevice (*original));
            auto read = readDevice (juce::JSON::parse (written));
            ASSERT_NE (read, nullptr);
            EXPECT_EQ (read->typeId, original->typeId);
            EXPECT_EQ (read->enabled, original->enabled);
            EXPECT_EQ (read->collapsed, original->collapsed);
            // Comparing the two texts covers every written parameter at once, nested chains
            // included, without a comparison for each type.
            EXPECT_EQ (juce::JSON::toString (writeDevice (*read)), written);
        }
    }
}

TEST (LightJson, DeepNestingIsCutOff)
{
    juce::String text;
    // Each round opens a group, its list of chains and one chain in it, which the "]]}" below
    // closes again.
    for (int i = 0; i < 200; ++i)
        text << R"({"type":"group","chains":[[)";
    text << R"({"type":"paint"})";
    for (int i = 0; i < 200; ++i)
        text << "]]}";

    auto top = readDevice (juce::JSON::parse (text));
    ASSERT_NE (top, nullptr);
    int depth = 0;
    // Follows the first device of the first chain downwards. The conditions stop it at a group
    // without chains, at an empty chain and at a device that is no group.
    for (auto* g = dynamic_cast<Group*> (top.get()); g != nullptr && ! g->chains.empty() && ! g->chains[0]->devices.empty();
         g = dynamic_cast<Group*> (g->chains[0]->devices[0].get()))
        ++depth;
    // The outer levels are kept and only what lies deeper is dropped, so the result is a shorter
    // tree and not a nullptr. The paint at the bottom of the 200 groups is lost with them.
    EXPECT_EQ (depth, maxNesting - 1);
}
