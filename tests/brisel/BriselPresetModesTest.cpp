/*
 * Compares the nine built-in layouts with tables of names, channels, mode buttons, notes, colours
 * and controller values. Note layouts are turned into text by cell and compared row by row in
 * expectGrid. Layouts with controllers go through expectPads, which also requires each unlisted
 * pad to be at its defaults. The last test changes records by hand and calls initLayout again, to
 * show which fields a preset rewrites and which it leaves alone.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselPresetModes.h"

using namespace Lumenstation;

namespace
{
    const char* noteNames[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    /** A pad as a grid cell: "." when disabled, else the note name and the stored octave. */
    std::string cell (const Brisel::PadData& p)
    {
        if (! p.enabled)
            return ".";
        // Note 1 with octave 4 gives "C#4". A note of 12 or more has no name of its own and gives
        // "?", which matches none of the grids.
        return (p.note < 12 ? std::string (noteNames[p.note]) : "?") + std::to_string (p.octaves);
    }

    // Expects eight rows, the first for pads 0 to 7, with cells separated by one space. A whole
    // row is compared at once, so a failure prints it complete. The type is checked on enabled
    // pads only.
    void expectGrid (const BriselDataAdapter& a, const std::vector<std::string>& rows, int type = Brisel::midiNote)
    {
        for (int row = 0; row < 8; ++row)
        {
            std::string line;
            for (int column = 0; column < 8; ++column)
            {
                const auto& p = a.getPad (row * 8 + column);
                line += (column > 0 ? " " : "") + cell (p);
                if (p.enabled)
                {
                    EXPECT_EQ (p.type, type) << "row " << row << " column " << column;
                }
            }
            EXPECT_EQ (line, rows[(size_t) row]) << "row " << row;
        }
    }

    // The state of a pad that no preset has written: disabled, with the two default colours and
    // zero everywhere else.
    bool isDefault (const Brisel::PadData& p)
    {
        return ! p.enabled && p.type == 0 && p.colour == 0xFF333333 && p.onColour == 0xFF00FF00 && p.note == 0
            && p.octaves == 0 && p.mode == 0 && p.channel == 0 && p.param1 == 0 && p.param2 == 0;
    }

    // Filled from brace lists, so the order of the members matters. Channel and onColour are left
    // out because expectPads requires the same value of them for each listed pad.
    struct PadRow { int row, column, type; juce::uint32 colour; int mode, param1, param2, note, octaves; };

    /** The listed pads as given, every other pad untouched. */
    void expectPads (const BriselDataAdapter& a, const std::vector<PadRow>& rows)
    {
        std::set<int> listed;
        for (const auto& r : rows)
        {
            const int i = r.row * 8 + r.column;
            // Remembers the index, for example row 1, column 7 as 15, so that the second loop can
            // skip it.
            listed.insert (i);
            const auto& p = a.getPad (i);
            EXPECT_TRUE (p.enabled) << i;
            EXPECT_EQ (p.type, r.type) << i;
            EXPECT_EQ (p.colour, r.colour) << i;
            EXPECT_EQ (p.mode, r.mode) << i;
            EXPECT_EQ (p.param1, r.param1) << i;
            EXPECT_EQ (p.param2, r.param2) << i;
            EXPECT_EQ (p.note, r.note) << i;
            EXPECT_EQ (p.octaves, r.octaves) << i;
            EXPECT_EQ (p.channel, 0) << i;
            EXPECT_EQ (p.onColour, 0xFF00FF00) << i;
        }
        for (int i = 0; i < 64; ++i)
            if (listed.count (i) == 0)
            {
                EXPECT_TRUE (isDefault (a.getPad (i))) << i;
            }
    }
}

TEST (BriselPresetModes, SelectorNamesClassesAndChannels)
{
    const char* names[] { "Custom Mode", "Factory Mode 1", "Factory Mode 2", "Factory Mode 3", "Bongo Mode",
                          "Bass Performer", "Beats Glitcher", "Logic Keys", "Logic Drum Grid" };
    const int channels[] { 0, 10, 1, 1, 1, 1, 1, 1, 1 };
    // Functions of mode buttons 0-3 per preset.
    const int functions[9][4] { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 },
                                { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 } };

    EXPECT_EQ (BriselDataAdapter::getPresetNames().size(), 9);
    // A number outside 0 to 8 gives a null pointer, so callers with an unchecked number have to
    // test the result.
    EXPECT_EQ (BriselDataAdapter::createPreset (9), nullptr);
    EXPECT_EQ (BriselDataAdapter::createPreset (-1), nullptr);

    for (int n = 0; n < 9; ++n)
    {
        EXPECT_EQ (BriselDataAdapter::getPresetNames()[n], names[n]);
        auto a = BriselDataAdapter::createPreset (n);
        ASSERT_NE (a, nullptr);
        EXPECT_EQ (a->getDefaultChannelIndex(), channels[n]) << n;

        // Buttons 0 and 1 form group 1, buttons 2 and 3 group 2. Buttons 4 to 7 are disabled, with
        // function and group 0.
        const int groups[] { 1, 1, 2, 2 };
        for (int b = 0; b < 8; ++b)
        {
            const auto& m = a->getModeButton (b);
            EXPECT_EQ (m.enabled, b < 4) << n << " mode " << b;
            EXPECT_EQ (m.colour, 0xFF333333u);
            EXPECT_EQ (m.function, b < 4 ? functions[n][b] : 0) << n << " mode " << b;
            EXPECT_EQ (m.group, b < 4 ? groups[b] : 0) << n << " mode " << b;
            EXPECT_FALSE (a->getFunctionButton (b).enabled);
            EXPECT_EQ (a->getFunctionButton (b).colour, 0xFF333333u);
        }
    }

    CustomMode custom;
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE (isDefault (custom.getPad (i)));
}

TEST (BriselPresetModes, NoteLayoutsCellByCell)
{
    // One chromatic run from left to right and top to bottom: pad 0 is C4, and pad 63 lies 63
    // semitones higher, at D#9.
    expectGrid (FactoryMode1(), {
        "C4 C#4 D4 D#4 E4 F4 F#4 G4",   "G#4 A4 A#4 B4 C5 C#5 D5 D#5",
        "E5 F5 F#5 G5 G#5 A5 A#5 B5",   "C6 C#6 D6 D#6 E6 F6 F#6 G6",
        "G#6 A6 A#6 B6 C7 C#7 D7 D#7",  "E7 F7 F#7 G7 G#7 A7 A#7 B7",
        "C8 C#8 D8 D#8 E8 F8 F#8 G8",   "G#8 A8 A#8 B8 C9 C#9 D9 D#9" });

    // Two rows make one octave like a piano: sharps above, naturals below. The gaps in columns 2
    // and 6 are there because E and B have no sharp, and column 7 is unused.
    expectGrid (FactoryMode2(), {
        "C#5 D#5 . F#5 G#5 A#5 . .", "C5 D5 E5 F5 G5 A5 B5 .",
        "C#6 D#6 . F#6 G#6 A#6 . .", "C6 D6 E6 F6 G6 A6 B6 .",
        "C#7 D#7 . F#7 G#7 A#7 . .", "C7 D7 E7 F7 G7 A7 B7 .",
        "C#8 D#8 . F#8 G#8 A#8 . .", "C8 D8 E8 F8 G8 A8 B8 ." });

    // Each half rises from its bottom-left pad, four semitones a row. The right half goes on where
    // the left ends: G5 at the top left, G#5 at the bottom right half.
    expectGrid (FactoryMode3(), {
        "E5 F5 F#5 G5 C8 C#8 D8 D#8",     "C5 C#5 D5 D#5 G#7 A7 A#7 B7",
        "G#4 A4 A#4 B4 E7 F7 F#7 G7",     "E4 F4 F#4 G4 C7 C#7 D7 D#7",
        "C4 C#4 D4 D#4 G#6 A6 A#6 B6",    "G#3 A3 A#3 B3 E6 F6 F#6 G6",
        "E3 F3 F#3 G3 C6 C#6 D6 D#6",     "C3 C#3 D3 D#3 G#5 A5 A#5 B5" });

    // Neighbouring pads share a note, and some notes span two rows as well, so one note may cover
    // four pads.
    expectGrid (BongoMode(), {
        "D4 D4 D#4 D#4 . . . .",   "G#3 G#3 A3 A3 . . . .",
        "G#3 G#3 A3 A3 . . . .",   "A#3 A#3 B3 B3 . . . .",
        ". . . . F#3 F#3 G3 G3",   ". . . . C3 C3 C#3 C#3",
        ". . . . C3 C3 C#3 C#3",   ". . . . D3 D3 D#3 D#3" });

    // Each pair of columns is one octave rising from the bottom, sharps on the left, with the
    // highest octave at the left edge. The top C of a pair is the bottom C of the pair to its
    // left, such as C4 in the last two.
    expectGrid (LogicKeys(), {
        ". C7 . C6 . C5 . C4",                 "A#6 B6 A#5 B5 A#4 B4 A#3 B3",
        "G#6 A6 G#5 A5 G#4 A4 G#3 A3",         "F#6 G6 F#5 G5 F#4 G4 F#3 G3",
        ". F6 . F5 . F4 . F3",                 "D#6 E6 D#5 E5 D#4 E4 D#3 E3",
        "C#6 D6 C#5 D5 C#4 D4 C#3 D3",         ". C6 . C5 . C4 . C3" });

    // Notes rise up a column and go on in the column to the left. The lower four rows run from C3
    // at the bottom right to G5, and the upper four continue from G#5 to D#8.
    expectGrid (LogicDrumGride(), {
        "D#8 B7 G7 D#7 B6 G6 D#6 B5",    "D8 A#7 F#7 D7 A#6 F#6 D6 A#5",
        "C#8 A7 F7 C#7 A6 F6 C#6 A5",    "C8 G#7 E7 C7 G#6 E6 C6 G#5",
        "G5 D#5 B4 G4 D#4 B3 G3 D#3",    "F#5 D5 A#4 F#4 D4 A#3 F#3 D3",
        "F5 C#5 A4 F4 C#4 A3 F3 C#3",    "E5 C5 G#4 E4 C4 G#3 E3 C3" });
}

TEST (BriselPresetModes, NoteLayoutColours)
{
    struct Row { int preset, pad; juce::uint32 colour; };
    // Samples from each coloured area, often two opposite corners: in preset 1, pads 0 and 27
    // bound the top-left quarter. Preset 3 keeps the default colour even though its pads are
    // enabled.
    const Row rows[] {
        { 1, 0, 0xFFFF80C0 }, { 1, 4, 0xFF90FF90 }, { 1, 27, 0xFFFF80C0 }, { 1, 31, 0xFF90FF90 },
        { 1, 32, 0xFFFFFF55 }, { 1, 36, 0xFF50B0FF }, { 1, 59, 0xFFFFFF55 }, { 1, 63, 0xFF50B0FF },
        { 2, 0, 0xFFC000C0 }, { 2, 8, 0xFFB0B0B0 }, { 2, 2, 0xFF333333 }, { 2, 15, 0xFF333333 },
        { 3, 0, 0xFF333333 }, { 3, 63, 0xFF333333 },
        { 4, 0, 0xFFD0A0F0 }, { 4, 2, 0xFFB8B0FF }, { 4, 17, 0xFF70FFD0 }, { 4, 19, 0xFF00D8D8 },
        { 4, 24, 0xFF50B0FF }, { 4, 27, 0xFF80D0FF }, { 4, 36, 0xFFFFFF55 }, { 4, 39, 0xFFFFC480 },
        { 4, 52, 0xFFFF80C0 }, { 4, 55, 0xFFFF7060 }, { 4, 60, 0xFFFF4040 }, { 4, 63, 0xFFFFF2A8 },
        { 7, 1, 0xFFC000C0 }, { 7, 57, 0xFFC000C0 }, { 7, 8, 0xFF80D0FF }, { 7, 39, 0xFF80D0FF }, { 7, 0, 0xFF333333 },
        { 8, 63, 0xFFFFFF55 }, { 8, 36, 0xFFFFFF55 }, { 8, 59, 0xFFFF80C0 }, { 8, 32, 0xFFFF80C0 },
        { 8, 31, 0xFF50B0FF }, { 8, 4, 0xFF50B0FF }, { 8, 27, 0xFF90FF90 }, { 8, 0, 0xFF90FF90 },
    };
    for (auto r : rows)
        EXPECT_EQ (BriselDataAdapter::createPreset (r.preset)->getPad (r.pad).colour, r.colour) << r.preset << " pad " << r.pad;
}

TEST (BriselPresetModes, ControllerLayoutsCellByCell)
{
    using namespace Brisel;
    std::vector<PadRow> bass;
    // Steps above 11 are stored as they are, with the octave left at 3 for the whole row. So 17
    // lies one octave above 5, and reducing it to 5 would make the last pad repeat the first.
    const int scaleNotes[] { 5, 7, 8, 10, 12, 14, 15, 17 };
    for (int c = 0; c < 8; ++c)
    {
        bass.push_back ({ 0, c, scaleKeyboard, (c == 0 || c == 7) ? 0xFF80D0FF : 0xFFB0FF50, 2, 0, 0, scaleNotes[c], 3 });
        bass.push_back ({ 2, c, faderHBi, 0xFFFFF2A8, 0, 7, 0, 0, 0 });
        bass.push_back ({ 5, c, faderH, 0xFF70FFD0, 0, 8, 0, 0, 0 });
        // param1 goes up with the column, from 35 to 42, while the rest of the row is the same.
        bass.push_back ({ 7, c, ccButton, 0xFFFF7060, 1, 35 + c, 127, 0, 0 });
    }
    bass.push_back ({ 1, 7, ccButton, 0xFF50B0FF, 0, 67, 127, 0, 0 });
    bass.push_back ({ 3, 0, ccButton, 0xFFFFF2A8, 1, 7, 64, 0, 0 });
    bass.push_back ({ 4, 0, ccButton, 0xFF90FF90, 2, 55, 127, 0, 0 });
    expectPads (BassPerformer(), bass);

    std::vector<PadRow> beats;
    for (int r = 0; r < 8; ++r)
    {
        // All eight pads of a fader column carry the same record; the position on the fader is not
        // stored in them.
        beats.push_back ({ r, 0, faderV, 0xFF50B0FF, 0, 7, 0, 0, 0 });
        beats.push_back ({ r, 1, faderVBi, 0xFF80D0FF, 0, 7, 0, 0, 0 });
    }
    for (int r = 0; r < 3; ++r)
        beats.push_back ({ r, 3, ccButton, 0xFFB0B0B0, 2, 16 + r, 127, 0, 0 });
    // The third row ends in 120 where the others end in 127, so the rows cannot be made from one
    // shared list.
    const int on[3][4] { { 30, 60, 90, 127 }, { 30, 60, 90, 127 }, { 30, 60, 90, 120 } };
    const juce::uint32 colours[] { 0xFFFFFF55, 0xFFB8B0FF, 0xFF80D0FF };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            beats.push_back ({ r, 4 + c, ccButton, colours[r], 0, 10 + r, on[r][c], 0, 0 });
    for (int r = 4; r < 8; ++r)
        for (int c = 4; c < 8; ++c)
            beats.push_back ({ r, c, drumGrid, 0xFFB0FF50, 0, 36, 0, 0, 3 });
    expectPads (BeatsGlitcher(), beats);
}

TEST (BriselPresetModes, ResetWritesOnlyWhatThePresetDefines)
{
    BongoMode bongo;
    auto& placed = bongo.getPad (40);   // row 5, column 0: not part of the preset
    placed = { true, 0xFF123456, 0xFF654321, Brisel::ccButton, 0, 0, 2, 3, 20, 100 };
    bongo.getPad (0).channel = 4;
    // Pad 40 is a disabled pad in this layout, and a second initLayout does not clear what was
    // placed there.
    bongo.initLayout();
    EXPECT_EQ (bongo.getPad (40).type, Brisel::ccButton);
    EXPECT_EQ (bongo.getPad (40).param1, 20);
    EXPECT_EQ (bongo.getPad (0).channel, 4);     // channel is not part of the preset

    FactoryMode1 factory;
    factory.getPad (7).channel = 5;
    factory.getPad (7).note = 11;
    factory.initLayout();
    EXPECT_EQ (factory.getPad (7).channel, 5);
    // The note is written back, from 11 to the preset's 7, while the channel set beside it
    // survives.
    EXPECT_EQ (factory.getPad (7).note, 7);

    CustomMode custom;
    custom.getPad (3).enabled = true;
    custom.getPad (3).type = Brisel::faderV;
    custom.getModeButton (0).colour = 0xFF010203;
    custom.getModeButton (0).enabled = false;
    // Here only part of each record is reset: a pad loses its type but stays enabled, and a mode
    // button is enabled again but keeps its colour.
    custom.initLayout();
    EXPECT_TRUE (custom.getPad (3).enabled);
    EXPECT_EQ (custom.getPad (3).type, Brisel::emptyPad);
    EXPECT_EQ (custom.getModeButton (0).colour, 0xFF010203u);
    EXPECT_TRUE (custom.getModeButton (0).enabled);

    // Bass Performer leaves the mode of its row 1 controller button alone.
    BassPerformer bass;
    bass.getPad (15).mode = 4;
    bass.initLayout();
    EXPECT_EQ (bass.getPad (15).mode, 4);
}
