/*
 * Checks how signals become bytes for the device: layers on one pad are blended into a colour,
 * pads are numbered as LEDs, and changed LEDs are packed into messages. The tests follow that
 * path, from PadLayers alone, through the two conversion functions, to a LightOutput whose
 * messages a CountingSender collects. Applying a signal sends nothing; render does, and only for
 * pads that changed. The last test lets a project's scheduler do the rendering and makes the
 * output send everything again.
 */
#include "LightTestSupport.h"

#include <climits>

using namespace LightTest;

namespace
{
    // The table below uses blending 0 for normal, 1 for screen, 2 for multiply and 3 for mask;
    // range is how many layers down the blending reaches.
    struct Layer { int layer, blending, range; Color color; };

    Color composeOf (std::initializer_list<Layer> layers)
    {
        PadLayers p;
        p.padIndex = 44;
        for (const auto& l : layers)
        {
            auto s = sig (44, l.color, l.layer);
            s.blending = l.blending;
            s.range = l.range;
            p.apply (s);
        }
        return p.compose();
    }

    const Color red (63, 0, 0), blue (0, 0, 63);
}

TEST (LightOutput, ComposesLayersByBlending)
{
    struct Case { const char* what; std::initializer_list<Layer> layers; Color expected; };
    // Layers are applied in the order written. Multiply scales by channel / 63 and cuts off the
    // fraction: 40 * 31 / 63 = 19.7 gives 19. A mask on layer 5 with range 3 reaches down to layer
    // 2, so red on layer 0 stays, while range 200 blanks it. A screen on layer 150 with range 200
    // ends at -50, above the background at -100, and adds nothing.
    const Case cases[] {
        { "background only",               {},                                                              black },
        { "top normal wins",               { { 0, 0, 200, red }, { 1, 0, 200, blue } },                     blue },
        { "black removes its layer",       { { 0, 0, 200, red }, { 1, 0, 200, blue }, { 1, 0, 200, black } }, red },
        { "black on an empty layer",       { { 0, 0, 200, red }, { 7, 0, 200, black } },                    red },
        { "screen",                        { { 0, 0, 200, { 0, 40, 0 } }, { 1, 1, 200, { 20, 0, 0 } } },   Color (20, 40, 0) },
        { "multiply",                      { { 0, 0, 200, { 40, 40, 40 } }, { 1, 2, 200, { 63, 31, 0 } } }, Color (40, 19, 0) },
        { "mask in range",                 { { 0, 0, 200, red }, { 5, 3, 200, blue } },                     black },
        { "mask out of range",             { { 0, 0, 200, red }, { 5, 3, 3, blue } },                       red },
        { "screen out of reach of -100",   { { 150, 1, 200, red } },                                        black },
        { "replacing a layer",             { { 2, 0, 200, red }, { 2, 0, 200, blue } },                     blue },
        // Layer numbers from anywhere in the int range neither overflow nor reach the background.
        { "lowest layer",                  { { INT_MIN, 0, 200, red } },                                    red },
        { "lowest layer removed",          { { 0, 0, 200, blue }, { INT_MIN, 0, 200, black } },             blue },
        { "highest screen over lowest",    { { INT_MIN, 0, 200, red }, { INT_MAX, 1, 200, blue } },         red },
        { "at the old background key",     { { -10000, 0, 200, red }, { -10000, 0, 200, black } },          black },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (composeOf (c.layers), c.expected);
    }

    PadLayers other;
    other.padIndex = 45;
    other.apply (sig (44, red));    // meant for another pad
    EXPECT_TRUE (other.getEntries().empty());
}

TEST (LightOutput, NumbersLedsAndConvertsChannels)
{
    // Row 0 has LEDs for columns 1 to 8, numbered pad - 1. Rows 1 to 8 have them for columns 1 to
    // 9, numbered 9 * row + column - 2, so 55 gives 45 + 5 - 2 = 48. That makes 80 LEDs, 0 to 79;
    // other pads give -1.
    struct Case { int pad, led; };
    for (const auto& c : { Case { 55, 48 }, Case { 19, 16 }, Case { 3, 2 }, Case { 11, 8 }, Case { 88, 78 }, Case { 89, 79 },
                           Case { 1, 0 }, Case { 8, 7 }, Case { 0, -1 }, Case { 9, -1 }, Case { 10, -1 }, Case { 95, -1 },
                           Case { 100, -1 }, Case { 81, 71 } })
        EXPECT_EQ (ledForPad (c.pad), c.led) << "pad " << c.pad;

    struct Channel { int in, out; };
    // Six bits become seven as (n << 1) | (n >> 5), so 32 gives 64 + 1 = 65 and full 63 reaches
    // 127.
    for (const auto& c : { Channel { 0, 0 }, Channel { 1, 2 }, Channel { 31, 62 }, Channel { 32, 65 }, Channel { 63, 127 } })
        EXPECT_EQ (ledChannel (c.in), c.out);
}

TEST (LightOutput, SendsChangedPadsInMessagesOf38Records)
{
    CountingSender sender;
    LightOutput out (&sender, nullptr);

    out.screen.apply (Signal (&out, 55, Color (63, 31, 1)));
    out.screen.apply (Signal (&out, 100, red));    // no LED: not sent
    out.screen.render();
    ASSERT_EQ (sender.sent.size(), 1u);
    // Nine header bytes, then a record of five for each pad (3, the LED, red, green, blue), then
    // the end byte.
    EXPECT_EQ (sender.sent[0].bytes, (std::vector<int> { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x70,
                                                         0x03, 48, 127, 62, 2, 0xF7 }));
    EXPECT_EQ (sender.sent[0].description, "Light FX");
    out.screen.render();
    EXPECT_EQ (sender.sent.size(), 1u);    // nothing changed, nothing sent

    // A message with n records has 9 + 5 * n + 1 bytes, so 38 records make 200. 80 pads split into
    // 38 + 38 + 4, and 39 into 38 + 1.
    struct Split { int pads; std::vector<size_t> sizes; };
    for (const auto& split : { Split { 80, { 200, 200, 30 } }, Split { 39, { 200, 15 } } })
    {
        CountingSender s;
        LightOutput o (&s, nullptr);
        int n = 0;
        for (int pad = 0; pad < 100 && n < split.pads; ++pad)
            if (ledForPad (pad) >= 0)
            {
                o.screen.apply (Signal (&o, (std::uint8_t) pad, blue));
                ++n;
            }
        o.screen.render();
        std::vector<size_t> sizes;
        for (const auto& m : s.sent)
            sizes.push_back (m.bytes.size());
        EXPECT_EQ (sizes, split.sizes) << split.pads << " pads";
    }

    // Without a sender the screen still keeps its colours.
    LightOutput silent (nullptr, nullptr);
    silent.screen.apply (Signal (&silent, 12, red));
    silent.screen.render();
    EXPECT_EQ (silent.screen.lastColours[12], red);
}

TEST (LightOutput, InvalidatedOutputResendsEveryLed)
{
    ProjectFixture f;
    auto& out = f.project.output;
    f.project.scheduler.queue (SignalList (Signal (&out, 11, red)));
    f.clock().advanceTo (30);
    ASSERT_EQ (f.sender.sent.size(), 1u);

    // Something else wrote to the LEDs: the next render sends all 80, the lit one and the dark.
    out.invalidate();
    f.clock().advanceTo (60);
    ASSERT_EQ (f.sender.sent.size(), 4u);
    const auto& first = f.sender.sent[1].bytes;
    EXPECT_EQ (std::vector<int> (first.begin() + 9, first.begin() + 14), (std::vector<int> { 3, 0, 0, 0, 0 }));
    // Records follow LED order from byte 9, so LED 8, which is pad 11, starts at 9 + 8 * 5 = 49.
    EXPECT_EQ (std::vector<int> (first.begin() + 49, first.begin() + 54), (std::vector<int> { 3, 8, 127, 0, 0 }));
    EXPECT_FALSE (f.project.scheduler.isTimerRunning());

    out.screen.clearAll();   // the lit pad goes dark at once, nothing else is sent
    ASSERT_EQ (f.sender.sent.size(), 5u);
    EXPECT_EQ (f.sender.sent[4].bytes, (std::vector<int> { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x70, 3, 8, 0, 0, 0, 0xF7 }));
}
