/*
 * Checks how elements are placed, moved, cleared and edited on the 8 by 8 pad grid of the
 * custom-mode page. The tests call the page's drag and drop handlers with a tool id or a pad_move
 * description, then read the resulting pad records from its adapter. Pads are numbered row by row
 * from the top left, so pad 19 is row 2, column 3. An element of several pads is found through its
 * anchor, the first pad of its footprint, which its pads keep in param1. The last test writes
 * records directly, as a loaded file might, and expects anchors to be pulled back inside the grid.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselCustomMode.h"

using namespace Lumenstation;
using namespace Lumenstation::Brisel;
using namespace BriselTest;

namespace
{
    /** An empty custom-mode layout on a page big enough to drop onto. */
    struct Page
    {
        Page()
        {
            // Drop positions come from the pads' bounds, so the page needs a size before the first
            // drop.
            page.setSize (1000, 600);
            page.getCustomSync().setShowsWindow (false);
        }

        juce::Point<int> at (int pad) const { return page.getPadEntry (pad).bounds.getCentre(); }

        void drop (const juce::String& description, int pad)
        {
            page.itemDropped ({ description, &page, at (pad) });
        }

        void drag (const juce::String& description, int pad)
        {
            // Only feedback is updated here; nothing is placed until a drop.
            page.itemDragMove ({ description, &page, at (pad) });
        }

        // Returns the live record, so a test can change it without the page noticing. The page's
        // own entries follow after refreshFromAdapter().
        PadData& pad (int i) { return page.getAdapter()->getPad (i); }

        /** Types of all 64 pads as text, one row per line. */
        std::string types()
        {
            std::string s;
            for (int i = 0; i < 64; ++i)
            {
                // Types from 10 upwards become letters to keep one character per pad: type 11, the
                // key stroke, prints as b.
                s += (char) (pad (i).type < 10 ? '0' + pad (i).type : 'a' + pad (i).type - 10);
                if (i % 8 == 7)
                    s += '\n';
            }
            return s;
        }

        BriselCustomMode page { nullptr, nullptr };
    };

    // Joins the rows in the format of types(), including the line break after the last row.
    std::string rows (std::initializer_list<const char*> r)
    {
        std::string s;
        for (auto* row : r)
            s += std::string (row) + "\n";
        return s;
    }
}

TEST (BriselPadElements, EachToolDropsItsFootprintAndDefaults)
{
    struct Case { const char* id; int target; int selected; std::string footprint; };
    // The target is only a pad under the drop; the footprint is fitted around it. A vertical fader
    // on 19 starts at the top of column 3. A chromatic keyboard on 60 needs two rows, so it starts
    // at row 6, pad 48. A drum grid on 63 is pushed back to row 4, column 4, which is pad 36.
    const Case cases[] {
        { "fader_v", 19, 3, rows ({ "00010000", "00010000", "00010000", "00010000", "00010000", "00010000", "00010000", "00010000" }) },
        { "fader_h_bi", 19, 16, rows ({ "00000000", "00000000", "44444444", "00000000", "00000000", "00000000", "00000000", "00000000" }) },
        { "chromatic_keyboard", 60, 48, rows ({ "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "55555555", "55555555" }) },
        { "scale_keyboard", 13, 8, rows ({ "00000000", "66666666", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000" }) },
        { "drum_grid", 63, 36, rows ({ "00000000", "00000000", "00000000", "00000000", "00007777", "00007777", "00007777", "00007777" }) },
        { "key_stroke", 9, 9, rows ({ "00000000", "0b000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000" }) },
    };
    for (const auto& c : cases)
    {
        Page p;
        p.drop (c.id, c.target);
        EXPECT_EQ (p.types(), c.footprint) << c.id;
        EXPECT_EQ (p.page.getSelectedPad(), c.selected) << c.id;
        EXPECT_TRUE (p.page.hasUnsavedChanges()) << c.id;
        // The page keeps its own entry for each pad, which has to agree with the adapter's record
        // after the drop.
        EXPECT_EQ (p.page.getPadEntry (c.selected).type, p.pad (c.selected).type) << c.id;
    }

    Page p;
    p.drop ("drum_grid", 0);   // bottom row 36-39, top row 48-51, on the global channel
    // The absolute note is octaves * 12 + note. Notes rise from the bottom row upwards, so pad 24
    // has the lowest and pad 0, three rows higher, lies 12 above it.
    EXPECT_EQ (p.pad (0).octaves * 12 + p.pad (0).note, 48);
    EXPECT_EQ (p.pad (27).octaves * 12 + p.pad (27).note, 39);
    EXPECT_EQ (p.pad (24).octaves * 12 + p.pad (24).note, 36);
    EXPECT_EQ (p.pad (27).channel, 16);
    EXPECT_EQ (p.pad (27).param1, 0);
    EXPECT_EQ (p.pad (27).colour, 0xFFFF7060u);

    p.drop ("chromatic_keyboard", 40);   // rows 5 and 6, anchor 40
    // The upper row holds the black keys. Its first position has none, so the pad is switched off,
    // greyed and marked with 1 in param2.
    EXPECT_FALSE (p.pad (40).enabled);
    EXPECT_EQ (p.pad (40).param2, 1);
    EXPECT_EQ (p.pad (40).colour, 0xFF333333u);
    EXPECT_EQ (p.pad (41).note, 1);
    EXPECT_EQ (p.pad (41).octaves, 5);
    // The lower row holds eight white keys from C to C, so its last pad is note 0 one octave up.
    EXPECT_EQ (p.pad (55).note, 0);
    EXPECT_EQ (p.pad (55).octaves, 6);
    EXPECT_EQ (p.pad (55).colour, 0xFFC000C0u);
    // Pads of the second row also name the anchor in the first.
    EXPECT_EQ (p.pad (49).param1, 40);

    const std::tuple<const char*, int, juce::uint32, int, int, int, int> singles[] {
        // id, type, colour, octaves, mode, channel, param2
        { "midi_note", midiNote, 0xFFFF4040, 2, 0, 0, 0 }, { "cc_button", ccButton, 0xFFFF80C0, 0, 1, 16, 127 },
        { "pc_button", pcButton, 0xFFB8B0FF, 0, 0, 16, 0 }, { "key_stroke", keyStroke, 0xFFF0E4C0, 0, 0, 0, 0 } };
    for (auto [id, type, colour, octaves, mode, channel, param2] : singles)
    {
        Page q;
        q.drop (id, 5);
        EXPECT_EQ (q.pad (5).type, type) << id;
        EXPECT_EQ (q.pad (5).colour, colour) << id;
        EXPECT_EQ (q.pad (5).octaves, octaves) << id;
        EXPECT_EQ (q.pad (5).mode, mode) << id;
        EXPECT_EQ (q.pad (5).channel, channel) << id;
        EXPECT_EQ (q.pad (5).param2, param2) << id;
    }

    Page q;
    q.drop ("something_else", 5);
    // A source pad outside 0 to 63 is ignored just like an unknown tool id, and neither marks the
    // layout as changed.
    q.drop ("pad_move:99", 5);
    EXPECT_EQ (q.types(), rows ({ "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000" }));
    EXPECT_FALSE (q.page.hasUnsavedChanges());
}

TEST (BriselPadElements, DropsClearWholeElementsUnderThem)
{
    Page p;
    p.drop ("fader_v", 2);
    p.drop ("scale_keyboard", 40);
    p.drop ("midi_note", 18);   // on the fader: the whole column goes
    EXPECT_EQ (p.types(), rows ({ "00000000", "00000000", "00800000", "00000000", "00000000", "66666666", "00000000", "00000000" }));
    // Pad 10 belonged to the fader's column without being dropped on, so it must be back to the
    // empty pad's colours.
    EXPECT_EQ (p.pad (10).colour, 0xFF333333u);
    EXPECT_EQ (p.pad (10).onColour, 0xFF00FF00u);

    p.drop ("chromatic_keyboard", 33);   // rows 4 and 5: the scale keyboard goes whole
    EXPECT_EQ (p.types(), rows ({ "00000000", "00000000", "00800000", "00000000", "55555555", "55555555", "00000000", "00000000" }));
    // Pad 27 is row 3, column 3, so the block covers rows 3 to 6 and columns 3 to 6 and cuts both
    // keyboard rows.
    p.drop ("drum_grid", 27);   // the block from 27 takes two pads of each keyboard row: the keyboard goes whole
    EXPECT_EQ (p.types(), rows ({ "00000000", "00000000", "00800000", "00077770", "00077770", "00077770", "00077770", "00000000" }));
}

TEST (BriselPadElements, MovesKeepTheElementAndRefuseItsOwnPlace)
{
    Page p;
    p.drop ("drum_grid", 0);
    // Taken as a copy, because the move clears pad 24.
    const auto before = p.pad (24);
    // Reset so that the check after the move sees this move alone.
    p.page.setUnsavedChanges (false);
    // Pad 9 only tells which element is meant. The target becomes the new anchor whichever pad was
    // grabbed, so the grid starts at 1.
    p.drop ("pad_move:9", 1);   // one column to the right
    EXPECT_EQ (p.types(), rows ({ "07777000", "07777000", "07777000", "07777000", "00000000", "00000000", "00000000", "00000000" }));
    // Pad 25 is now the bottom left corner and must carry the settings that pad 24 had.
    EXPECT_EQ (p.pad (25).note, before.note);
    EXPECT_EQ (p.pad (25).octaves, before.octaves);
    // The stored anchor has to follow the move, or later edits would look for the element in its
    // old place.
    EXPECT_EQ (p.pad (25).param1, 1);
    EXPECT_EQ (p.page.getSelectedPad(), 1);
    EXPECT_TRUE (p.page.hasUnsavedChanges());

    p.page.setUnsavedChanges (false);
    p.drop ("pad_move:9", 9);   // the grid's own place
    p.drop ("fader_v", 6);
    // Pad 46 is row 5 of column 6. A vertical fader fills its column, so moving it there would
    // change nothing.
    p.drop ("pad_move:6", 46);  // another row of its own column
    p.drop ("midi_note", 39);
    p.drop ("pad_move:39", 39);
    EXPECT_EQ (p.pad (39).type, midiNote);
    // The drops in between marked the layout as changed, so the refused move is repeated with the
    // flag cleared to show that it leaves the flag alone.
    p.page.setUnsavedChanges (false);
    p.drop ("pad_move:6", 46);
    EXPECT_FALSE (p.page.hasUnsavedChanges());

    p.drop ("pad_move:39", 55);   // a single pad moves and leaves an empty pad
    EXPECT_EQ (p.pad (55).type, midiNote);
    EXPECT_EQ (p.pad (39).type, emptyPad);

    p.drop ("scale_keyboard", 56);
    // Grabs the keyboard by its middle pad and drops it one row higher, across the single note on
    // pad 55.
    p.drop ("pad_move:60", 48);
    EXPECT_EQ (p.pad (48).type, scaleKeyboard);
    EXPECT_EQ (p.pad (55).param1, 48);
    EXPECT_EQ (p.pad (55).type, scaleKeyboard);   // the single pad in row 6 was cleared and overwritten
    EXPECT_EQ (p.pad (60).type, emptyPad);
}

TEST (BriselPadElements, DragFeedbackShowsTargetsAndConflicts)
{
    Page p;
    p.drop ("fader_h", 24);
    p.drop ("midi_note", 0);

    // Pad 27 is in row 3, which the fader fills. In these fields -1 stands for nothing to show.
    p.drag ("pad_move:0", 27);   // a single pad over a horizontal fader: its row in red
    EXPECT_EQ (p.page.dropTargetPad, 27);
    EXPECT_EQ (p.page.conflictRow, 3);
    EXPECT_EQ (p.page.conflictColumn, -1);

    p.drag ("fader_v", 27);
    EXPECT_EQ (p.page.highlightColumn, 3);
    EXPECT_EQ (p.page.conflictColumn, 3);
    EXPECT_EQ (p.page.conflictRow, 3);   // the target pad itself is a horizontal fader

    p.drag ("pad_move:24", 30);  // a horizontal fader within its own row: no target
    EXPECT_EQ (p.page.dropTargetPad, -1);
    EXPECT_EQ (p.page.highlightRow, -1);

    // The highlight uses the same fitting as the drop, so pad 63 shows a block that starts at 36.
    p.drag ("drum_grid", 63);
    EXPECT_EQ (p.page.gridHighlight, 36);
    p.drag ("chromatic_keyboard", 63);
    EXPECT_EQ (p.page.chromaticHighlight, 48);
    // Each drag step replaces the earlier feedback, so the grid's highlight must not remain beside
    // the keyboard's.
    EXPECT_EQ (p.page.gridHighlight, -1);
    p.page.itemDragExit ({ "chromatic_keyboard", &p.page, {} });
    EXPECT_EQ (p.page.chromaticHighlight, -1);

    EXPECT_TRUE (p.page.isInterestedInDragSource ({ "pad_move:3", &p.page, {} }));
    // A tool id has to match in full; the beginning of fader_v is not enough.
    EXPECT_FALSE (p.page.isInterestedInDragSource ({ "fader", &p.page, {} }));
}

TEST (BriselPadElements, ElementCallbacksSpreadEditsOverTheirPads)
{
    Page p;
    p.drop ("scale_keyboard", 8);
    // Copies, because filling the keyboard overwrites the pads they come from.
    auto settings = p.pad (8), primary = p.pad (9);
    settings.mode = 9;   // Minor Pentatonic: 0 3 5 7 10 12 0 0
    settings.note = 2;
    settings.octaves = 4;
    settings.colour = 0xFF112233;
    p.page.fillScaleKeyboardPads (8, primary, settings, &settings);
    // Each scale step plus the root note 2: 0 3 5 7 10 12 becomes 2 5 7 9 12 14. Octave 4 adds 48,
    // so the pads run from 50 to 62.
    const int expected[] { 2, 5, 7, 9, 12, 14 };
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ (p.pad (8 + k).octaves * 12 + p.pad (8 + k).note, 48 + expected[k]) << k;
        EXPECT_EQ (p.pad (8 + k).param2, 0) << k;
    }
    EXPECT_EQ (p.pad (8).colour, 0xFF112233u);
    EXPECT_EQ (p.pad (13).colour, 0xFF112233u);   // the octave root
    EXPECT_EQ (p.pad (10).colour, primary.colour);
    // The scale has six entries for eight pads, so the last two are marked unused in param2 and
    // greyed.
    for (int k : { 6, 7 })
    {
        EXPECT_EQ (p.pad (8 + k).param2, 1);
        EXPECT_EQ (p.pad (8 + k).colour, 0xFF333333u);
    }

    p.drop ("chromatic_keyboard", 40);
    auto keys = p.pad (48);
    keys.octaves = 3;
    p.page.fillChromaticKeyboardPads (40, p.pad (41), keys, &keys);
    // Positions 0, 3 and 7 of the upper row have no black key above the white ones, so they stay
    // off. This fill gives them a different colour from the grey that a drop uses.
    for (int k : { 0, 3, 7 })
    {
        EXPECT_FALSE (p.pad (40 + k).enabled);
        EXPECT_EQ (p.pad (40 + k).colour, 0xFF1E1E2Eu);
    }
    // The settings put the lower C in octave 3; the eighth white key is the next C, in octave 4.
    EXPECT_EQ (p.pad (55).octaves, 4);
    // Position 4 is the first black key after the gap, F sharp, 6 semitones above C.
    EXPECT_EQ (p.pad (44).note, 6);

    p.drop ("drum_grid", 4);
    auto bottomLeft = p.pad (28);
    bottomLeft.note = 0;
    bottomLeft.octaves = 3;
    // The edited record is the bottom left pad, whose note is the lowest: 3 * 12 = 36. Each row up
    // adds 4, so pad 4 becomes 48 and pad 7 becomes 51.
    p.page.applyGridElement (4, &bottomLeft);
    EXPECT_EQ (p.pad (28).octaves * 12 + p.pad (28).note, 36);
    EXPECT_EQ (p.pad (4).octaves * 12 + p.pad (4).note, 48);
    EXPECT_EQ (p.pad (7).octaves * 12 + p.pad (7).note, 51);
    bottomLeft.type = emptyPad;
    // Applying an empty record removes the whole block, which the four corners stand for.
    p.page.applyGridElement (4, &bottomLeft);
    for (int i : { 4, 7, 28, 31 })
        EXPECT_EQ (p.pad (i).type, emptyPad);

    p.drop ("fader_v", 1);
    p.pad (1).onColour = 0xFF0000FF;
    auto removed = PadData();
    // Pad 17 is in the middle of the fader, not its anchor; emptying it must still clear the
    // column from top to bottom.
    p.pad (17) = removed;
    p.page.applyColumnElement (17, &p.pad (17));
    for (int r = 0; r < 8; ++r)
    {
        EXPECT_EQ (p.pad (r * 8 + 1).type, emptyPad);
        EXPECT_EQ (p.pad (r * 8 + 1).colour, 0xFF333333u);
    }
    // Removal resets type and colour but leaves each pad's onColour as it was.
    EXPECT_EQ (p.pad (1).onColour, 0xFF0000FFu);
}

TEST (BriselPadElements, AnchorsReadFromAFileStayInsideTheGrid)
{
    Page p;
    // A chromatic keyboard needs two rows, so an anchor of 56 would put its second row past pad
    // 63. The page has to treat it as starting at 48.
    for (int i = 56; i < 64; ++i)   // a chromatic keyboard whose anchor is the last row
    {
        p.pad (i).type = chromaticKeyboard;
        p.pad (i).param1 = 56;
        p.pad (i).enabled = true;
    }
    // Pad 31 is the last column of row 3. A block four pads wide has to begin at column 4, which
    // is pad 28.
    p.pad (31).type = drumGrid;     // a grid anchored at column 7
    p.pad (31).param1 = 31;
    p.pad (31).enabled = true;
    // The records were written behind the page's back, so its entries have to be reloaded before
    // anchors are looked up.
    p.page.refreshFromAdapter();

    EXPECT_EQ (p.page.elementAnchor (60), 48);
    EXPECT_EQ (p.page.elementAnchor (31), 28);

    auto settings = p.pad (60);
    // Passes the unfitted anchor 56 on purpose. The black keys must land in row 6, with note 1 on
    // pad 49, and the upper C on pad 63.
    p.page.fillChromaticKeyboardPads (56, p.pad (57), settings, &settings);
    EXPECT_EQ (p.pad (49).note, 1);
    EXPECT_EQ (p.pad (63).note, 0);

    // Starts a new round of clearing, which has to come before clearElementAt().
    p.page.beginClearing();
    p.page.clearElementAt (31);     // only the pads of its own block's columns, none of row 4
    EXPECT_EQ (p.pad (31).type, emptyPad);
    // Pad 32 follows 31 in number but lies at the left edge of the next row. Counting columns on
    // from 31 without fitting the anchor would run into it.
    p.drop ("midi_note", 32);
    p.pad (31).type = drumGrid;
    p.pad (31).param1 = 31;
    p.page.refreshFromAdapter();
    p.page.beginClearing();
    p.page.clearElementAt (31);
    EXPECT_EQ (p.pad (32).type, midiNote);
}
