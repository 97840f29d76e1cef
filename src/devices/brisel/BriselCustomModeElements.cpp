/*
 * Turns drags on an 8 x 8 pad grid into edits of faders, keyboards, drum grids and single buttons,
 * and rewrites an element's pads when its settings change. A drag carries a string, either a
 * tool's type id or a prefix with the source pad, which drives both the highlights and the drop.
 * Pads run from 0 to 63 row by row, so pad / 8 is the row and pad % 8 the column. The adapter's
 * records hold the settings and padEntries mirrors them for display and hit decisions, so an edit
 * must keep both in step. Keyboards and grids store their first pad in param1.
 */
#include "BriselCustomMode.h"

namespace Lumenstation
{

using namespace Brisel;

namespace
{
    const juce::String movePrefixText ("pad_move:");
    // The order matters: typeOfId returns index + 1, so fader_v gives 1 and drum_grid 7, and the
    // results are compared with the pad type constants. The four faders must stay in front,
    // because dropNewElement picks their colour with type - 1.
    const char* const typeIds[] { "fader_v", "fader_v_bi", "fader_h", "fader_h_bi", "chromatic_keyboard",
                                  "scale_keyboard", "drum_grid", "midi_note", "cc_button", "pc_button", "key_stroke" };

    /** Pad type of a tool's type id, 0 for anything else. */
    int typeOfId (const juce::String& id)
    {
        for (int i = 0; i < 11; ++i)
            if (id == typeIds[i])
                return i + 1;
        return 0;
    }

    /** The source pad of a move description, -1 when it is not one or not 0-63. */
    int moveSource (const juce::String& d)
    {
        if (! d.startsWith (movePrefixText))
            return -1;
        const auto number = d.fromFirstOccurrenceOf (":", false, false);
        if (number.isEmpty() || ! number.containsOnly ("0123456789") || number.length() > 2)
            return -1;
        const int src = number.getIntValue();
        return juce::isPositiveAndBelow (src, 64) ? src : -1;
    }

    bool isVertical (int type)   { return type == faderV || type == faderVBi; }
    bool isHorizontal (int type) { return type == faderH || type == faderHBi; }
    // First row of a two-row keyboard, held at 6 so that a second row still fits. Pad 60 lies in
    // row 7 and gives 6, which puts the keyboard on pads 48 to 63.
    int chromaticRow (int pad)   { return juce::jmin (pad / 8, 6); }
    // Top left pad of a 4 x 4 grid, moved left and up until the grid fits. For pad 63, row 7 and
    // column 7 both become 4, so the grid starts at 36 and ends at 36 + 27 = 63.
    int gridAnchor (int pad)     { return juce::jmin (pad / 8, 4) * 8 + juce::jmin (pad % 8, 4); }

    constexpr int blackKeyNotes[8] { -1, 1, 3, -1, 6, 8, 10, -1 };
    constexpr int whiteKeyNotes[8] { 0, 2, 4, 5, 7, 9, 11, 0 };
    constexpr juce::uint32 keyColour = 0xFF80D0FF, rootColour = 0xFFC000C0;
}

// Semitones above the root for the eight pads of each scale. A 12 is the root an octave up, while
// a 0 after the first place fills up a shorter scale and means that the pad has no step. The scale
// at index 7 has eight steps below the octave and so no 12.
const std::array<std::array<int, 8>, 16> BriselCustomMode::scaleIntervals {{
    {{ 0, 2, 3, 5, 7, 8, 10, 12 }}, {{ 0, 2, 4, 5, 7, 9, 11, 12 }}, {{ 0, 2, 3, 5, 7, 9, 10, 12 }},
    {{ 0, 1, 3, 5, 7, 8, 10, 12 }}, {{ 0, 2, 4, 5, 7, 9, 10, 12 }}, {{ 0, 2, 3, 5, 7, 9, 11, 12 }},
    {{ 0, 2, 3, 5, 7, 8, 11, 12 }}, {{ 0, 2, 3, 4, 5, 7, 9, 10 }}, {{ 0, 3, 5, 6, 7, 10, 12, 0 }},
    {{ 0, 3, 5, 7, 10, 12, 0, 0 }}, {{ 0, 2, 3, 6, 7, 8, 11, 12 }}, {{ 0, 2, 3, 6, 7, 9, 10, 12 }},
    {{ 0, 1, 4, 6, 7, 9, 11, 12 }}, {{ 0, 1, 3, 6, 7, 8, 11, 12 }}, {{ 0, 2, 4, 6, 8, 10, 12, 0 }},
    {{ 0, 2, 3, 7, 8, 12, 0, 0 }}
}};

//==============================================================================
void BriselCustomMode::syncEntry (int pad)
{
    // Has to follow a write to a record, since the highlights and the clearing code read the type
    // from padEntries and not from the adapter.
    const auto& record = adapter->getPad (pad);
    auto& e = padEntries[(size_t) pad];
    e.type = record.type;
    e.colour = record.colour;
    e.enabled = record.enabled;
}

// Empties one pad in both stores, whatever element it belongs to; clearElementAt is the method
// that removes whole elements. The record returns to its default values but keeps its enabled
// flag.
void BriselCustomMode::clearPad (int pad)
{
    auto& record = adapter->getPad (pad);
    const bool enabled = record.enabled;
    record = PadData();
    record.enabled = enabled;
    auto& e = padEntries[(size_t) pad];
    e.type = emptyPad;
    e.colour = defaultPadColour;
    e.enabled = false;
}

// Must run before each drop. Marks left from an earlier one would make clearElementAt skip a line
// that has been filled again since.
void BriselCustomMode::beginClearing()
{
    clearedColumns.fill (false);
    clearedRows.fill (false);
    clearedAnchors.fill (false);
}

int BriselCustomMode::elementAnchor (int pad) const
{
    const int type = padEntries[(size_t) pad].type;
    const int param1 = adapter->getPad (pad).param1;
    // param1 counts as the anchor only if it names a pad of the same type; otherwise the place is
    // worked out from the pad itself. Grid pad 20 with param1 9 gives 9, but with param1 200 it
    // gives gridAnchor (20) = 20.
    const bool own = param1 < 64 && padEntries[(size_t) param1].type == type;
    switch (type)
    {
        case chromaticKeyboard: return chromaticRow (own ? param1 : pad) * 8;
        case drumGrid:          return gridAnchor (own ? param1 : pad);
        case scaleKeyboard:     return (pad / 8) * 8;
        default:                return pad;
    }
}

// Removes the whole element under a pad: a column, a row, two rows, a 4 x 4 block or one pad,
// depending on the type in padEntries. Callers loop over all pads of an area, so a second hit on
// the same element must do nothing, which the emptied types and the marks ensure.
void BriselCustomMode::clearElementAt (int pad)
{
    if (! juce::isPositiveAndBelow (pad, 64) || adapter == nullptr)
        return;

    const int type = padEntries[(size_t) pad].type;
    if (type == emptyPad)
        return;

    if (isVertical (type))
    {
        auto& done = clearedColumns[(size_t) (pad % 8)];
        if (! done)
            for (int r = 0; r < 8; ++r)
                clearPad (r * 8 + pad % 8);
        done = true;
    }
    else if (isHorizontal (type) || type == scaleKeyboard)
    {
        auto& done = clearedRows[(size_t) (pad / 8)];
        if (! done)
            for (int c = 0; c < 8; ++c)
                clearPad ((pad / 8) * 8 + c);
        done = true;
    }
    else if (type == chromaticKeyboard || type == drumGrid)
    {
        const int anchor = adapter->getPad (pad).param1;
        // Without an anchor pad of the same type the extent of the element is not known, so
        // nothing is cleared.
        if (anchor >= 64 || padEntries[(size_t) anchor].type != type || clearedAnchors[(size_t) anchor])
            return;
        clearedAnchors[(size_t) anchor] = true;

        if (type == chromaticKeyboard)
        {
            // Takes two rows from the start of the anchor's row, or one if that is the last row:
            // anchor 48 clears 48 to 63, anchor 56 clears 56 to 63.
            for (int i = anchor - anchor % 8; i < juce::jmin (64, anchor - anchor % 8 + (anchor <= 55 ? 16 : 8)); ++i)
                clearPad (i);
        }
        else
        {
            // A grid read from a file may sit too far right or down; it never wraps into the
            // next row or past the last pad.
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 4; ++k)
                    if (anchor + 8 * i + k < 64 && anchor % 8 + k < 8)
                        clearPad (anchor + 8 * i + k);
        }
    }
    else
    {
        clearPad (pad);
    }
}

//==============================================================================
void BriselCustomMode::mouseDrag (const juce::MouseEvent& e)
{
    if (e.getDistanceFromDragStart() <= 7 || isDragAndDropActive())
        return;

    // The press position decides, because the pointer may have reached a neighbouring pad by now.
    const int pad = getButtonIndexAt (e.getMouseDownPosition());
    if (! juce::isPositiveAndBelow (pad, 64))
        return;

    const auto& entry = padEntries[(size_t) pad];
    const int type = entry.type;
    // The preview has the element's shape: 32 x 80 for vertical faders, 80 x 32 for horizontal
    // faders and keyboards, 80 x 80 for grids, 32 x 32 otherwise. The range test needs the type
    // constants from faderH to scaleKeyboard to stay together.
    const int w = isVertical (type) ? 32 : (type >= faderH && type <= scaleKeyboard) || type == drumGrid ? 80 : 32;
    const int h = isVertical (type) || type == drumGrid ? 80 : 32;
    juce::Image image (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (image);
        const float f = (80.0f - 2.0f) / 8.0f;
        if (type == drumGrid)
        {
            // Four squares and five gaps of 3 pixels fill the 80 pixels, so a side is 65 / 4 =
            // 16.25.
            const float side = (80.0f - 15.0f) / 4.0f;
            g.setColour (juce::Colour (entry.colour));
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 4; ++k)
                    g.fillRoundedRectangle (3.0f + (float) k * (side + 3.0f), 3.0f + (float) i * (side + 3.0f), side, side, 2.0f);
        }
        else if (type == chromaticKeyboard)
        {
            const float kh = (32.0f - 6.0f) / 2.0f;
            g.setColour (juce::Colour (0xFFB0B0B0));
            for (int i = 0; i < 8; ++i)
                g.fillRect (1.0f + (float) i * f, kh + 4.0f, f - 2.0f, kh);
            g.setColour (juce::Colour (0xFF333333));
            for (int i : { 1, 2, 4, 5, 6 })
                g.fillRect (1.0f + (float) i * f, 2.0f, f - 2.0f, kh);
        }
        else if (type == scaleKeyboard)
        {
            g.setColour (juce::Colour (0xFFB0B0B0));
            for (int i = 0; i < 8; ++i)
            {
                const juce::Rectangle<float> key (1.0f + (float) i * f, 2.0f, f - 2.0f, 32.0f - 4.0f);
                if (i == 0 || i == 7) g.fillRect (key); else g.drawRect (key, 1.0f);
            }
        }
        else
        {
            g.setColour (juce::Colour (entry.colour));
            g.fillRoundedRectangle (image.getBounds().toFloat().reduced (2.0f), 4.0f);
        }
    }
    startDragging (movePrefixText + juce::String (pad), this, juce::ScaledImage (image, 1.0), false);
}

bool BriselCustomMode::isInterestedInDragSource (const SourceDetails& details)
{
    const auto d = details.description.toString();
    // A move is accepted by its prefix alone. Its number is checked in moveSource, and a bad one
    // makes the drop end without a change.
    return typeOfId (d) != 0 || d.startsWith (movePrefixText);
}

// Works out the highlights for a drag over a target pad without changing any state. The order of
// the eight values must match the fields array in setFeedback, and -1 means no highlight. Hovering
// over the place an element already has gives none, in line with moveElement, which refuses such a
// move.
std::array<int, 8> BriselCustomMode::feedbackFor (const juce::String& d, int target) const
{
    // dropTargetPad, highlightColumn, conflictColumn, highlightRow, conflictRow, gridHighlight,
    // chromaticHighlight, scaleHighlight
    std::array<int, 8> v;
    v.fill (-1);
    const int src = moveSource (d);
    const int srcType = src >= 0 ? padEntries[(size_t) src].type : -1;
    const int param1 = src >= 0 ? (int) adapter->getPad (src).param1 : -1;
    const bool hasTarget = target >= 0;

    if (d == "scale_keyboard" || srcType == scaleKeyboard)
    {
        if (hasTarget && ! (src >= 0 && target / 8 == src / 8))
            v[7] = (target / 8) * 8;
        return v;
    }
    if (d == "chromatic_keyboard" || srcType == chromaticKeyboard)
    {
        if (hasTarget)
            v[6] = chromaticRow (target) * 8;
        if (src >= 0 && v[6] == param1)
            v[6] = -1;
        return v;
    }
    if (d == "drum_grid" || srcType == drumGrid)
    {
        if (hasTarget)
            v[5] = gridAnchor (target);
        if (src >= 0 && v[5] == param1)
            v[5] = -1;
        return v;
    }

    const bool vertical = d == "fader_v" || d == "fader_v_bi" || isVertical (srcType);
    const bool horizontal = d == "fader_h" || d == "fader_h_bi" || isHorizontal (srcType);
    if (src >= 0 && hasTarget
        && ((vertical && target % 8 == src % 8) || (horizontal && target / 8 == src / 8) || target == src))
        target = -1;
    if (target < 0)
        return v;

    const int column = target % 8, row = target / 8;
    auto lineHasElement = [this] (int first, int step)
    {
        for (int i = 0; i < 8; ++i)
            if (padEntries[(size_t) (first + i * step)].type != emptyPad)
                return true;
        return false;
    };
    v[0] = target;
    v[1] = vertical ? column : -1;
    v[3] = horizontal ? row : -1;
    // A vertical fader needs the whole column, so any element in it is a conflict; other drags
    // conflict only if the target pad itself is part of a vertical fader. For fader_v over pad 19
    // this is column 3, pads 3, 11, 19 and on to 59. The next line does the same for rows.
    v[2] = vertical ? (lineHasElement (column, 8) ? column : -1) : (isVertical (padEntries[(size_t) target].type) ? column : -1);
    v[4] = horizontal ? (lineHasElement (row * 8, 1) ? row : -1) : (isHorizontal (padEntries[(size_t) target].type) ? row : -1);
    return v;
}

// Repaints only if a value differs, since drag moves arrive far more often than the highlighted
// pad changes.
void BriselCustomMode::setFeedback (std::array<int, 8> v)
{
    std::array<int*, 8> fields { &dropTargetPad, &highlightColumn, &conflictColumn, &highlightRow, &conflictRow,
                                 &gridHighlight, &chromaticHighlight, &scaleHighlight };
    bool changed = false;
    for (size_t i = 0; i < 8; ++i)
    {
        changed = changed || *fields[i] != v[i];
        *fields[i] = v[i];
    }
    if (changed)
        repaint();
}

void BriselCustomMode::resetFeedback()
{
    std::array<int, 8> none;
    none.fill (-1);
    setFeedback (none);
}

void BriselCustomMode::itemDragMove (const SourceDetails& details)
{
    setFeedback (feedbackFor (details.description.toString(), getPadIndexAt (details.localPosition)));
}

void BriselCustomMode::itemDragExit (const SourceDetails&)
{
    resetFeedback();
}

// Ends a drag by creating or moving an element. Both helpers return false before they touch a pad,
// so in that case the selection, the unsaved flag and the settings shown can stay as they are.
// They need a target of 0 or more, which is tested here first.
void BriselCustomMode::itemDropped (const SourceDetails& details)
{
    resetFeedback();
    const int target = getPadIndexAt (details.localPosition);
    const auto d = details.description.toString();
    int selected = -1;
    beginClearing();

    const bool changed = target >= 0 && adapter != nullptr
                         && (d.startsWith (movePrefixText) ? moveElement (moveSource (d), target, selected)
                                                           : dropNewElement (d, target, selected));
    if (! changed)
    {
        repaint();
        return;
    }

    unsavedChanges = true;
    selectedPad = selected;
    repaint();
    showPadSettings (selected);
}

//==============================================================================
bool BriselCustomMode::dropNewElement (const juce::String& d, int target, int& selected)
{
    // Each branch finds the first pad, clears the elements in the area, writes the start values
    // and reports the first pad as selected. An unknown id has type 0 and falls through to the
    // final return false.
    const int type = typeOfId (d);
    auto write = [this] (int pad, PadData data)
    {
        adapter->getPad (pad) = data;
        syncEntry (pad);
    };
    auto padOf = [] (int type, juce::uint32 colour, int channel)
    {
        PadData p;
        p.enabled = true;
        p.type = type;
        p.colour = colour;
        p.channel = (juce::uint8) channel;
        return p;
    };

    if (type == chromaticKeyboard)
    {
        // chromaticRow stops at 6, so anchor is at most 48 and anchor + 15 does not pass pad 63.
        const int anchor = chromaticRow (target) * 8;
        for (int i = anchor; i < anchor + 16; ++i)
            clearElementAt (i);
        for (int k = 0; k < 8; ++k)
        {
            // Pads without a black key still belong to the keyboard through type and param1, but
            // they are disabled, take the default colour and have param2 set to 1.
            auto upper = padOf (chromaticKeyboard, blackKeyNotes[k] >= 0 ? keyColour : defaultPadColour, 0);
            upper.param1 = (juce::uint8) anchor;
            upper.enabled = blackKeyNotes[k] >= 0;
            upper.note = (juce::uint8) juce::jmax (0, blackKeyNotes[k]);
            upper.octaves = blackKeyNotes[k] >= 0 ? 5 : 0;
            upper.param2 = blackKeyNotes[k] >= 0 ? 0 : 1;
            write (anchor + k, upper);

            auto lower = padOf (chromaticKeyboard, k == 0 || k == 7 ? rootColour : keyColour, 0);
            lower.param1 = (juce::uint8) anchor;
            lower.note = (juce::uint8) whiteKeyNotes[k];
            lower.octaves = k == 7 ? 6 : 5;
            write (anchor + 8 + k, lower);
        }
        selected = anchor;
    }
    else if (type == scaleKeyboard)
    {
        const int anchor = (target / 8) * 8;
        for (int k = 0; k < 8; ++k)
            clearElementAt (anchor + k);
        // These are the steps of the first row of scaleIntervals, with its final 12 written as
        // note 0 one octave higher.
        const int notes[8] { 0, 2, 3, 5, 7, 8, 10, 0 };
        for (int k = 0; k < 8; ++k)
        {
            auto p = padOf (scaleKeyboard, k == 0 || k == 7 ? rootColour : keyColour, 0);
            p.param1 = (juce::uint8) anchor;
            p.note = (juce::uint8) notes[k];
            p.octaves = k == 7 ? 6 : 5;
            write (anchor + k, p);
        }
        selected = anchor;
    }
    else if (type == drumGrid)
    {
        const int anchor = gridAnchor (target);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
                clearElementAt (anchor + 8 * i + k);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
            {
                // Notes rise to the right and from the bottom row up: 48 at the top left, 36 at
                // the bottom left and 39 at the bottom right, which is stored as note 3 in octave
                // 3.
                const int n = 48 + k - 4 * i;
                auto p = padOf (drumGrid, 0xFFFF7060, 16);
                p.note = (juce::uint8) (n % 12);
                p.octaves = (juce::uint8) (n / 12);
                p.param1 = (juce::uint8) anchor;
                write (anchor + 8 * i + k, p);
            }
        selected = anchor;
    }
    else if (isVertical (type) || isHorizontal (type))
    {
        const bool vertical = isVertical (type);
        // Both directions share the loops below. Pad 21 gives first 5 and step 8 for a vertical
        // fader, first 16 and step 1 for a horizontal one.
        const int first = vertical ? target % 8 : (target / 8) * 8, step = vertical ? 8 : 1;
        const juce::uint32 colours[] { 0xFF50B0FF, 0xFF80D0FF, 0xFF90FF90, 0xFFB0FF50 };
        for (int i = 0; i < 8; ++i)
            clearElementAt (first + i * step);
        for (int i = 0; i < 8; ++i)
            write (first + i * step, padOf (type, colours[type - 1], 16));
        selected = first;
    }
    else if (type >= midiNote)
    {
        clearElementAt (target);
        // Copied after the clear, so that settings of an element removed there do not end up in
        // the new button.
        auto p = adapter->getPad (target);
        p.enabled = true;
        p.type = type;
        switch (type)
        {
            case midiNote: p.colour = 0xFFFF4040; p.octaves = 2; break;
            case ccButton: p.colour = 0xFFFF80C0; p.mode = 1; p.channel = 16; p.param1 = 0; p.param2 = 127; break;
            case pcButton: p.colour = 0xFFB8B0FF; p.channel = 16; p.param1 = 0; break;
            default:       p.colour = 0xFFF0E4C0; break;
        }
        write (target, p);
        selected = target;
    }
    else
    {
        return false;
    }
    return true;
}

// Moves the element under src to the place of target together with its settings. It returns false
// before any change when the source cannot be used or the place would stay the same.
bool BriselCustomMode::moveElement (int src, int target, int& selected)
{
    if (src < 0)
        return false;

    const int type = padEntries[(size_t) src].type;

    // from and to must be the first pads of two different lines. On the same line the clearing
    // loop would delete the element before it is copied.
    auto moveLine = [&] (int from, int to, int step, bool setAnchor)
    {
        for (int i = 0; i < 8; ++i)
            clearElementAt (to + i * step);
        for (int i = 0; i < 8; ++i)
        {
            auto record = adapter->getPad (from + i * step);
            // A scale keyboard has its first pad in param1, which changes with the row. For faders
            // param1 moves along unchanged.
            if (setAnchor)
                record.param1 = (juce::uint8) to;
            adapter->getPad (to + i * step) = record;
            syncEntry (to + i * step);
            clearPad (from + i * step);
        }
    };

    if (isVertical (type))
    {
        if (target % 8 == src % 8)
            return false;
        moveLine (src % 8, target % 8, 8, false);
        selected = target % 8;
    }
    else if (isHorizontal (type) || type == scaleKeyboard)
    {
        if (target / 8 == src / 8)
            return false;
        moveLine ((src / 8) * 8, (target / 8) * 8, 1, type == scaleKeyboard);
        selected = (target / 8) * 8;
    }
    else if (type == chromaticKeyboard || type == drumGrid)
    {
        const int w = adapter->getPad (src).param1;
        if (w >= 64)
            return false;
        const bool grid = type == drumGrid;
        // The stored anchor is limited again so that all pads listed below exist. A grid with
        // anchor 39, for example, is read from 36.
        const int from = grid ? gridAnchor (w) : chromaticRow (w) * 8;
        const int to = grid ? gridAnchor (target) : chromaticRow (target) * 8;
        if (to == w)
            return false;

        std::vector<int> fromPads, toPads;
        for (int i = 0; i < (grid ? 4 : 2); ++i)
            for (int k = 0; k < (grid ? 4 : 8); ++k)
            {
                fromPads.push_back (from + 8 * i + k);
                toPads.push_back (to + 8 * i + k);
            }

        // The old and new place may overlap: a grid going from 0 to 1 shares 12 of its 16 pads.
        // All records are therefore read before the first one is cleared or written.
        std::vector<PadData> saved;
        for (int p : fromPads)
            saved.push_back (adapter->getPad (p));
        for (int p : fromPads)
            clearPad (p);

        for (int p : toPads)
        {
            // A drum grid overwrites single pads and keyboards under it, but clears whole faders
            // and other grids, which cannot live on in part.
            const int t = padEntries[(size_t) p].type;
            if (! grid || isVertical (t) || isHorizontal (t) || t == drumGrid)
                clearElementAt (p);
        }

        for (size_t i = 0; i < toPads.size(); ++i)
        {
            // clearElementAt and elementAnchor find the element through param1, so every pad needs
            // the new anchor.
            saved[i].param1 = (juce::uint8) to;
            adapter->getPad (toPads[i]) = saved[i];
            syncEntry (toPads[i]);
        }
        selected = to;
    }
    else
    {
        if (target == src)
            return false;
        // The target pad may belong to a larger element, which has to go as a whole. The source is
        // cleared last, once its record has been copied.
        clearElementAt (target);
        adapter->getPad (target) = adapter->getPad (src);
        syncEntry (target);
        clearPad (src);
        selected = target;
    }
    return true;
}

//==============================================================================
void BriselCustomMode::finishEdit()
{
    unsavedChanges = true;
    repaint();
}

// Updates colour and type in the display entry alone. Unlike the methods below, it does not write
// to the adapter.
void BriselCustomMode::applySinglePad (int pad, PadData* record)
{
    if (! juce::isPositiveAndBelow (pad, 64) || record == nullptr)
        return;
    padEntries[(size_t) pad].colour = record->colour;
    padEntries[(size_t) pad].type = record->type;
    finishEdit();
}

void BriselCustomMode::applyLineElement (int pad, PadData* record, bool column)
{
    if (! juce::isPositiveAndBelow (pad, 64) || record == nullptr)
        return;
    const auto source = *record;
    for (int n = 0; n < 8; ++n)
    {
        const int i = column ? n * 8 + pad % 8 : (pad / 8) * 8 + n;
        auto& p = adapter->getPad (i);
        // Just these five fields are shared along the line; the remaining ones keep what each pad
        // had.
        p.enabled = source.enabled;
        p.colour = source.colour;
        p.type = source.type;
        p.channel = source.channel;
        p.param1 = source.param1;
        padEntries[(size_t) i].colour = p.colour;
        padEntries[(size_t) i].type = p.type;
    }
    finishEdit();
}

void BriselCustomMode::applyRowElement (int pad, PadData* record)    { applyLineElement (pad, record, false); }
void BriselCustomMode::applyColumnElement (int pad, PadData* record) { applyLineElement (pad, record, true); }

// Rewrites a drum grid from one record, whose note and octave stand for the bottom left pad. An
// empty type removes the grid instead.
void BriselCustomMode::applyGridElement (int anchor, PadData* record)
{
    if (! juce::isPositiveAndBelow (anchor, 64) || record == nullptr)
        return;
    // A copy, because record may point at one of the pads that the loop rewrites.
    const auto source = *record;
    const int base = source.octaves * 12 + source.note;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
        {
            const int pad = anchor + 8 * i + k;
            // Cuts the grid off at the right edge and after the last pad. With anchor 38, k gets
            // no further than 1, as 38 % 8 + 2 = 8 would land in the next row.
            if (pad >= 64 || anchor % 8 + k >= 8)
                continue;
            if (source.type == emptyPad)
            {
                clearPad (pad);
                continue;
            }
            // Each row down is 4 lower. With octave 3 and note 0 the base is 36, so the top left
            // pad gets 48 and the bottom left 36 again.
            const int n = base + 12 - 4 * i + k;
            auto& p = adapter->getPad (pad);
            p.note = (juce::uint8) (n % 12);
            // Octaves stop at 9 while the note keeps its place in the octave: 134 becomes note 2
            // in octave 9.
            p.octaves = (juce::uint8) juce::jmin (n / 12, 9);
            p.channel = source.channel;
            p.colour = source.colour;
            p.type = drumGrid;
            p.enabled = true;
            p.param1 = (juce::uint8) anchor;
            padEntries[(size_t) pad].colour = p.colour;
            padEntries[(size_t) pad].type = drumGrid;
        }
    finishEdit();
}

// Lays a scale over one row. The root, octave, channel, scale number and root colour come from
// settings and the colour of the other keys from primary, while record only decides, by an empty
// type, whether the row is cleared instead.
void BriselCustomMode::fillScaleKeyboardPads (int anchor, const PadData& primary, const PadData& settings, const PadData* record)
{
    if (! juce::isPositiveAndBelow (anchor, 64) || record == nullptr)
        return;
    anchor -= anchor % 8;
    const bool removed = record->type == emptyPad;
    // Read before the loop, since settings may refer to a pad that the loop rewrites, and a
    // changed root would shift the notes after it.
    const auto root = settings.note, octave = settings.octaves, channel = settings.channel;
    const auto rootColour = settings.colour, keyColour = primary.colour;
    const int s = juce::jlimit (0, 15, (int) settings.mode);
    for (int k = 0; k < 8; ++k)
    {
        const int pad = anchor + k;
        if (removed)
        {
            clearPad (pad);
            continue;
        }
        const int v = scaleIntervals[(size_t) s][(size_t) k];
        auto& p = adapter->getPad (pad);
        p.type = scaleKeyboard;
        p.param1 = (juce::uint8) anchor;
        p.mode = (juce::uint8) s;
        p.enabled = true;
        p.channel = channel;
        // Root 9 in octave 4 with step 4 gives 13, which is note 1 in octave 5.
        p.note = (juce::uint8) ((root + v) % 12);
        p.octaves = (juce::uint8) juce::jlimit (0, 9, octave + (root + v) / 12);
        // A filler 0 from the table sets param2 to 1 and leads to the default colour, yet the pad
        // stays part of the keyboard.
        p.param2 = (v == 0 && k > 0) ? 1 : 0;
        p.colour = (v == 12 || k == 0) ? rootColour : v != 0 ? keyColour : defaultPadColour;
        syncEntry (pad);
    }
    finishEdit();
}

void BriselCustomMode::fillChromaticKeyboardPads (int anchor, const PadData& primary, const PadData& settings, const PadData* record)
{
    if (! juce::isPositiveAndBelow (anchor, 64) || record == nullptr)
        return;
    // An anchor in the last row moves up to 48, so that the lower row stays on the grid.
    anchor = chromaticRow (anchor) * 8;
    const bool removed = record->type == emptyPad;
    const int octave = settings.octaves;
    const auto rootColour = settings.colour, keyColour = primary.colour;
    for (int k = 0; k < 8; ++k)
    {
        if (removed)
        {
            clearPad (anchor + k);
            clearPad (anchor + 8 + k);
            continue;
        }
        auto& upper = adapter->getPad (anchor + k);
        upper.type = chromaticKeyboard;
        upper.param1 = (juce::uint8) anchor;
        // Upper pads without a black key are switched off and keep their old note and octave. They
        // still carry type and anchor, so the keyboard can be cleared or moved as one.
        upper.enabled = blackKeyNotes[k] >= 0;
        if (upper.enabled)
        {
            upper.note = (juce::uint8) blackKeyNotes[k];
            upper.octaves = (juce::uint8) juce::jlimit (0, 9, octave);
            upper.colour = keyColour;
        }
        else
        {
            upper.colour = 0xFF1E1E2E;
        }
        syncEntry (anchor + k);

        auto& lower = adapter->getPad (anchor + 8 + k);
        lower.type = chromaticKeyboard;
        lower.param1 = (juce::uint8) anchor;
        lower.enabled = true;
        lower.note = (juce::uint8) whiteKeyNotes[k];
        // Only the last key goes up an octave, as its note starts again at 0.
        lower.octaves = (juce::uint8) juce::jlimit (0, 9, octave + (k == 7 ? 1 : 0));
        lower.colour = k == 0 || k == 7 ? rootColour : keyColour;
        syncEntry (anchor + 8 + k);
    }
    finishEdit();
}

} // namespace Lumenstation
