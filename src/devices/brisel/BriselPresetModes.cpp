/*
 * Holds the built-in layouts and the shared helpers that fill them. createPreset turns a preset
 * number into the matching class, whose constructor runs its initLayout; that sets the four mode
 * buttons first and then the pads. The pad helpers build on each other and write only the fields
 * they are given, so a pad or field that a layout does not mention keeps what it held before.
 * Several layouts count a running number n over the grid and store it as note n % 12 with an
 * octave that grows by one every 12 steps.
 */
#include "BriselPresetModes.h"

namespace Lumenstation
{

using namespace Brisel;

namespace
{
    // Pads are numbered row by row, eight to a row: row 7, column 3 is pad 59.
    constexpr int padIndex (int row, int column) { return row * 8 + column; }
}

//==============================================================================
const juce::StringArray& BriselDataAdapter::getPresetNames()
{
    // The position of a name is the number createPreset takes, so the two lists must change
    // together. The list is built on the first call and lives until the program ends, which keeps
    // the returned reference valid.
    static const juce::StringArray names { "Custom Mode", "Factory Mode 1", "Factory Mode 2", "Factory Mode 3",
                                           "Bongo Mode", "Bass Performer", "Beats Glitcher", "Logic Keys",
                                           "Logic Drum Grid" };
    return names;
}

std::unique_ptr<BriselDataAdapter> BriselDataAdapter::createPreset (int presetNumber)
{
    // The caller owns the new layout. A number outside 0 to 8 gives a null pointer, which has to
    // be checked for.
    switch (presetNumber)
    {
        case 0: return std::make_unique<CustomMode>();
        case 1: return std::make_unique<FactoryMode1>();
        case 2: return std::make_unique<FactoryMode2>();
        case 3: return std::make_unique<FactoryMode3>();
        case 4: return std::make_unique<BongoMode>();
        case 5: return std::make_unique<BassPerformer>();
        case 6: return std::make_unique<BeatsGlitcher>();
        case 7: return std::make_unique<LogicKeys>();
        case 8: return std::make_unique<LogicDrumGride>();
        default: return nullptr;
    }
}

// Buttons 0 and 1 go into group 1, buttons 2 and 3 into group 2, whatever their functions are.
// Their colours are not touched.
void BriselDataAdapter::initModeButtons (int f0, int f1, int f2, int f3)
{
    const int functions[] { f0, f1, f2, f3 };
    const int groups[] { 1, 1, 2, 2 };
    for (int i = 0; i < 4; ++i)
    {
        auto& b = getModeButton (i);
        b.enabled = true;
        b.function = functions[i];
        b.group = groups[i];
    }
}

// Puts a pad back to the defaults of PadData but carries its enabled flag across, so clearing
// neither switches a pad on nor off.
void BriselDataAdapter::clearPad (int index)
{
    auto& p = getPad (index);
    const bool enabled = p.enabled;
    p = PadData {};
    p.enabled = enabled;
}

// Leaves note, octaves, mode, channel and both parameters alone; a caller that needs particular
// values there has to set them itself afterwards.
void BriselDataAdapter::setTypedPad (int index, juce::uint32 colour, int type)
{
    auto& p = getPad (index);
    p.enabled = true;
    p.colour = colour;
    p.type = type;
}

// Both numbers are narrowed to a byte without a check, so callers must pass 0 to 255.
void BriselDataAdapter::setNotePad (int index, juce::uint32 colour, int note, int octaves, int type)
{
    setTypedPad (index, colour, type);
    auto& p = getPad (index);
    p.note = (juce::uint8) note;
    p.octaves = (juce::uint8) octaves;
}

//==============================================================================
void CustomMode::initLayout()
{
    initModeButtons (0, 0, 0, 0);
    for (int i = 0; i < numPads; ++i)
        clearPad (i);
}

void FactoryMode1::initLayout()
{
    initModeButtons (0, 0, 0, 0);
    for (int k = 0; k < numPads; ++k)
    {
        // Splits the grid into four 4 by 4 quarters for the colour only; the notes run on across
        // them.
        const bool top = k / 8 < 4, left = k % 8 < 4;
        const juce::uint32 colour = top ? (left ? 0xFFFF80C0 : 0xFF90FF90) : (left ? 0xFFFFFF55 : 0xFF50B0FF);
        // Counts up in pad order: pad 13 gets note 1 with octaves 5, and pad 63 gets note 3 with
        // octaves 9, the highest octave value a preset file can carry.
        setNotePad (k, colour, k % 12, 4 + k / 12);
    }
}

void FactoryMode2::initLayout()
{
    initModeButtons (1, 1, 1, 1);
    // Each sharp takes the column of the natural a semitone below it, one row earlier: note 6
    // shares column 3 with note 5. Notes 4 and 11 have no sharp, which leaves columns 2 and 6 of
    // the even rows unset; column 7 is unset in all rows.
    const int sharpColumns[] { 0, 1, 3, 4, 5 }, sharpNotes[] { 1, 3, 6, 8, 10 };
    const int naturalNotes[] { 0, 2, 4, 5, 7, 9, 11 };

    for (int row = 0; row < 8; ++row)
    {
        // Two rows, sharps and then naturals, make up one octave: rows 0 and 1 get 5, rows 6 and 7
        // get 8.
        const int octaves = 5 + row / 2;
        if (row % 2 == 0)
            for (int i = 0; i < 5; ++i)
                setNotePad (padIndex (row, sharpColumns[i]), 0xFFC000C0, sharpNotes[i], octaves);
        else
            for (int column = 0; column < 7; ++column)
                setNotePad (padIndex (row, column), 0xFFB0B0B0, naturalNotes[column], octaves);
    }
}

void FactoryMode3::initLayout()
{
    initModeButtons (0, 0, 0, 0);
    for (int half = 0; half < 2; ++half)
        for (int row = 7; row >= 0; --row)
            for (int c = 0; c < 4; ++c)
            {
                // Counts four pads to a row from row 7 up to row 0, first in the left half and
                // then in the right. The right half starts at n = 32: pad 60 gets note 8 with
                // octaves 5.
                const int n = half * 32 + (7 - row) * 4 + c;
                setNotePad (padIndex (row, half * 4 + c), defaultPadColour, n % 12, 3 + n / 12);
            }
}

void BongoMode::initLayout()
{
    initModeButtons (1, 1, 1, 1);
    // A block is two columns wide and all its pads share one note. The block with rows 1 to 2 and
    // first column 0 covers pads 8, 9, 16 and 17, each with note 8 and octaves 3. Rows 0 to 3 use
    // only columns 0 to 3, rows 4 to 7 only columns 4 to 7.
    struct Block { int firstRow, lastRow, firstColumn, note, octaves; juce::uint32 colour; };
    const Block blocks[] {
        { 0, 0, 0, 2, 4, 0xFFD0A0F0 },  { 0, 0, 2, 3, 4, 0xFFB8B0FF },
        { 1, 2, 0, 8, 3, 0xFF70FFD0 },  { 1, 2, 2, 9, 3, 0xFF00D8D8 },
        { 3, 3, 0, 10, 3, 0xFF50B0FF }, { 3, 3, 2, 11, 3, 0xFF80D0FF },
        { 4, 4, 4, 6, 3, 0xFFFFFF55 },  { 4, 4, 6, 7, 3, 0xFFFFC480 },
        { 5, 6, 4, 0, 3, 0xFFFF80C0 },  { 5, 6, 6, 1, 3, 0xFFFF7060 },
        { 7, 7, 4, 2, 3, 0xFFFF4040 },  { 7, 7, 6, 3, 3, 0xFFFFF2A8 },
    };

    for (auto& b : blocks)
        for (int row = b.firstRow; row <= b.lastRow; ++row)
            for (int column = b.firstColumn; column < b.firstColumn + 2; ++column)
                setNotePad (padIndex (row, column), b.colour, b.note, b.octaves);
}

void BassPerformer::initLayout()
{
    initModeButtons (1, 1, 1, 1);

    // Unlike the other layouts' notes, these are not folded at 12: they run on to 17 while octaves
    // stays 3. The first and last are 12 semitones apart, and their two pads get a colour of their
    // own.
    const int scaleNotes[] { 5, 7, 8, 10, 12, 14, 15, 17 };
    for (int column = 0; column < 8; ++column)
    {
        const int i = padIndex (0, column);
        setNotePad (i, (column == 0 || column == 7) ? 0xFF80D0FF : 0xFFB0FF50, scaleNotes[column], 3, scaleKeyboard);
        getPad (i).mode = 2;
    }

    // A negative mode means "leave the pad's mode as it is". The constant needs its Brisel::
    // prefix because this lambda has the same name and would hide it.
    auto ccButton = [this] (int i, juce::uint32 colour, int mode, int controller, int onValue)
    {
        setTypedPad (i, colour, Brisel::ccButton);
        auto& p = getPad (i);
        if (mode >= 0)
            p.mode = (juce::uint8) mode;
        p.param1 = (juce::uint8) controller;
        p.param2 = (juce::uint8) onValue;
    };

    auto fader = [this] (int i, juce::uint32 colour, int type, int controller)
    {
        setTypedPad (i, colour, type);
        getPad (i).param1 = (juce::uint8) controller;
    };

    ccButton (padIndex (1, 7), 0xFF50B0FF, -1, 67, 127);   // its mode is not part of the preset
    for (int column = 0; column < 8; ++column)
        fader (padIndex (2, column), 0xFFFFF2A8, faderHBi, 7);
    ccButton (padIndex (3, 0), 0xFFFFF2A8, 1, 7, 64);
    ccButton (padIndex (4, 0), 0xFF90FF90, 2, 55, 127);
    for (int column = 0; column < 8; ++column)
        fader (padIndex (5, column), 0xFF70FFD0, faderH, 8);
    // One controller per pad, 35 in column 0 up to 42 in column 7.
    for (int column = 0; column < 8; ++column)
        ccButton (padIndex (7, column), 0xFFFF7060, 1, 35 + column, 127);
}

void BeatsGlitcher::initLayout()
{
    initModeButtons (1, 1, 1, 1);

    auto typed = [this] (int i, juce::uint32 colour, int type, int param1)
    {
        setTypedPad (i, colour, type);
        getPad (i).param1 = (juce::uint8) param1;
    };
    // Captures by reference because it calls the lambda above as well as the pad access of the
    // class.
    auto ccButton = [&] (int i, juce::uint32 colour, int mode, int controller, int onValue)
    {
        typed (i, colour, Brisel::ccButton, controller);
        getPad (i).mode = (juce::uint8) mode;
        getPad (i).param2 = (juce::uint8) onValue;
    };

    for (int row = 0; row < 8; ++row)
    {
        typed (padIndex (row, 0), 0xFF50B0FF, faderV, 7);
        typed (padIndex (row, 1), 0xFF80D0FF, faderVBi, 7);
    }

    for (int row = 0; row < 3; ++row)
        ccButton (padIndex (row, 3), 0xFFB0B0B0, 2, 16 + row, 127);

    const int onValues[3][4] { { 30, 60, 90, 127 }, { 30, 60, 90, 127 }, { 30, 60, 90, 120 } };
    const juce::uint32 rowColours[] { 0xFFFFFF55, 0xFFB8B0FF, 0xFF80D0FF };
    // The four pads of a row share one controller (10, 11 or 12) and differ in param2, taken from
    // the table: the pad in row 1, column 5 gets controller 11 and value 60.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c)
            ccButton (padIndex (row, 4 + c), rowColours[row], 0, 10 + row, onValues[row][c]);

    for (int row = 4; row < 8; ++row)
        for (int column = 4; column < 8; ++column)
        {
            const int i = padIndex (row, column);
            typed (i, 0xFFB0FF50, drumGrid, 36);
            // Note and octaves are set here because the lambda does not write them. All sixteen
            // pads of this block carry the same data.
            getPad (i).note = 0;
            getPad (i).octaves = 3;
        }
}

void LogicKeys::initLayout()
{
    initModeButtons (0, 0, 1, 1);

    // Rows 6 to 1 hold the black-and-white key pairs from C#-D up to A#-B; -1 leaves the cell empty.
    const int pairs[8][2] { { -1, 0 }, { 10, 11 }, { 8, 9 }, { 6, 7 }, { -1, 5 }, { 3, 4 }, { 1, 2 }, { -1, 0 } };

    for (int g = 0; g < 4; ++g)
    {
        // Each group is two columns wide and holds one octave; the leftmost gets 6 and the
        // rightmost 3.
        const int octaves = 3 + (3 - g);
        for (int row = 0; row < 8; ++row)
            for (int side = 0; side < 2; ++side)
            {
                const int i = padIndex (row, 2 * g + side);
                const int note = pairs[row][side];
                if (note < 0)
                {
                    // Cleared explicitly, since a cell that was merely skipped would keep an
                    // earlier note.
                    clearPad (i);
                    continue;
                }

                // Rows 0 and 7 both hold a C. The one in row 0 closes the octave and so counts as
                // the next one up: in group 1, pad 59 gets octaves 5 and pad 3 gets octaves 6, the
                // same note that starts group 0.
                const bool c = row == 0 || row == 7;
                setNotePad (i, c ? 0xFFC000C0 : 0xFF80D0FF, note, row == 0 ? octaves + 1 : octaves);
            }
    }
}

void LogicDrumGride::initLayout()
{
    initModeButtons (0, 0, 1, 1);

    struct Block { int lastRow, lastColumn; juce::uint32 colour; };
    const Block blocks[] { { 7, 7, 0xFFFFFF55 }, { 7, 3, 0xFFFF80C0 }, { 3, 7, 0xFF50B0FF }, { 3, 3, 0xFF90FF90 } };

    for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
            {
                // Each block of 16 starts at its lastRow and lastColumn corner, goes up four rows,
                // then moves one column left. For b = 1, c = 0, r = 1, n is 17: pad 51 gets note 5
                // with octaves 4. The last step, n = 63, reaches pad 0.
                const int n = b * 16 + c * 4 + r;
                setNotePad (padIndex (blocks[b].lastRow - r, blocks[b].lastColumn - c), blocks[b].colour, n % 12, 3 + n / 12);
            }
}

} // namespace Lumenstation
