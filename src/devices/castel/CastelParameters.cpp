/*
 * Builds the keyboard's flat parameter table and its message block layouts, and converts between
 * parameter values and block payloads. Both tables are built on first use; the rows take their
 * block and offset from blockTable(), so the blocks must never depend on parameterTable(). For
 * sending, a parameter index leads through its row to a block, whose items are filled from the
 * caller's ParameterState. For receiving, command and index select the block and its bytes are
 * written back to the state. The order of the field lists, the base constants in the header and
 * the layouts in buildBlocks() must agree, because parameters are found by position alone.
 */
#include "CastelParameters.h"
#include "CastelProtocol.h"

namespace Lumenstation::Castel
{

namespace
{
    // The template of one parameter, shared by all instances of its group. The name lacks the
    // group word and number, which addGroup() puts in front.
    struct Field
    {
        const char* name;
        int defaultValue, minimum, maximum;
        int list;   // 0: none; otherwise one of the value lists below
    };

    enum List { none = 0, channels, colours, scales, keySpans, keyLocks, dawModes, daw15Modes, userChannels };

    // The values follow combo box order: item i stands for element i. A list without a case here,
    // none included, is empty, and valueOfItem() then takes the item index itself as the value.
    std::vector<int> listValues (int list)
    {
        // Both ends are included, so range (1, 17) gives 17 values.
        auto range = [] (int from, int to) { std::vector<int> v; for (int i = from; i <= to; ++i) v.push_back (i); return v; };
        switch (list)
        {
            case channels:     return range (1, 17);
            case colours:      return range (1, 16);
            case scales:       return range (1, 17);
            case keySpans:     return { 2, 4, 6 };
            case keyLocks:     return range (1, 12);
            // 3 is left out, so from there on item and value differ: item 3 stands for 4. The
            // value 3 is offered only by daw15Modes.
            case dawModes:     return { 0, 1, 2, 4, 5 };
            case daw15Modes:   return { 3 };
            case userChannels: return range (1, 16);
            default:           return {};
        }
    }

    juce::StringArray listTexts (int list, const std::vector<int>& values)
    {
        juce::StringArray texts;
        // These five texts pair by position with the values 0, 1, 2, 4, 5 from listValues(); a
        // change to one list needs the same change to the other.
        if (list == dawModes)
            return { "OFF", "Midi Note", "Switched Control", "Patch Change", "MMC" };
        // Only a channel list shows 17 as "USER"; the scales list also reaches 17 but keeps the
        // number.
        for (int v : values)
            texts.add (list == channels && v == 17 ? juce::String ("USER") : juce::String (v));
        return texts;
    }

    // In the groups that have a name, these follow Mode directly, so the name starts at the
    // instance's base + 1: for the second knob 0 + 20 + 1 = 21, the index that nameText() and
    // setName() take as first.
    const char* const nameChars[] { "Char1", "Char2", "Char3", "Char4", "Char5", "Char6", "Char7", "Char8" };

    // The position in this list is the offset used by the layouts: Mode is 0, the name 1 to 8,
    // Channel 9, and so on to Rel3CC at 19. The 20 entries must equal knobSize, or every later
    // group would shift. The name default 32 is a blank.
    std::vector<Field> knobFields()
    {
        std::vector<Field> f { { "Mode", 0, 0, 4, none } };
        for (auto* c : nameChars) f.push_back ({ c, 32, 0, 127, none });
        f.insert (f.end(), { { "Channel", 1, 1, 17, channels }, { "Acc", 0, 0, 2, none }, { "CC", 0, 0, 127, none },
                             { "Min", 0, 0, 127, none }, { "Max", 0, 0, 127, none },
                             { "Rel1Channel", 1, 1, 17, channels }, { "Rel1CC", 0, 0, 127, none },
                             { "Rel2Channel", 1, 1, 17, channels }, { "Rel2CC", 0, 0, 127, none },
                             { "Rel3Channel", 1, 1, 17, channels }, { "Rel3CC", 0, 0, 127, none } });
        return f;
    }

    // Thirteen entries, as faderSize says; the layout for command 0x37 uses their positions 0 to
    // 12.
    std::vector<Field> faderFields()
    {
        std::vector<Field> f { { "Mode", 0, 0, 2, none } };
        for (auto* c : nameChars) f.push_back ({ c, 32, 0, 127, none });
        f.insert (f.end(), { { "Channel", 1, 1, 17, channels }, { "CC", 0, 0, 127, none },
                             { "Min", 0, 0, 127, none }, { "Max", 0, 0, 127, none } });
        return f;
    }

    // Drawbars form a group of their own in the table but have no block of their own: each one
    // travels at the end of the fader block with the same index.
    std::vector<Field> drawbarFields()
    {
        return { { "Channel", 1, 1, 17, channels }, { "CC", 0, 0, 127, none },
                 { "Min", 0, 0, 127, none }, { "Max", 0, 0, 127, none } };
    }

    // Twenty-four entries, matching partSize, with MMC last at offset 23.
    std::vector<Field> partFields()
    {
        std::vector<Field> f { { "Mode", 0, 0, 4, none } };
        for (auto* c : nameChars) f.push_back ({ c, 32, 0, 127, none });
        f.insert (f.end(), { { "MidiChannel", 1, 1, 17, channels }, { "MidiOption", 0, 0, 1, none },
                             { "MidiNote", 60, 0, 127, none }, { "MidiOffVelocity", 0, 0, 127, none },
                             { "MidiOnVelocity", 0, 0, 127, none },
                             { "SwitchedChannel", 1, 1, 17, channels }, { "SwitchedOption", 0, 0, 1, none },
                             { "SwitchedCC", 0, 0, 127, none }, { "SwitchedOffValue", 0, 0, 127, none },
                             { "SwitchedOnValue", 0, 0, 127, none },
                             { "PatchChannel", 1, 1, 17, channels }, { "PatchProgram", 0, 0, 127, none },
                             { "PatchBankLSB", 0, 0, 127, none }, { "PatchBankMSB", 0, 0, 127, none },
                             { "MMC", 0, 0, 2, none } });
        return f;
    }

    // Twenty-six entries, matching padSize. Unlike a part, a pad has a colour after each mode's
    // settings, so the offsets of the two groups differ from MidiColor (12) on.
    std::vector<Field> padFields()
    {
        std::vector<Field> f { { "Mode", 0, 0, 4, none } };
        for (auto* c : nameChars) f.push_back ({ c, 32, 0, 127, none });
        f.insert (f.end(), { { "MidiChannel", 1, 1, 17, channels }, { "MidiOption", 0, 0, 1, none },
                             { "MidiNote", 60, 0, 127, none }, { "MidiColor", 1, 1, 16, colours },
                             { "SwitchedChannel", 1, 1, 17, channels }, { "SwitchedOption", 0, 0, 1, none },
                             { "SwitchedCC", 0, 0, 127, none }, { "SwitchedOffValue", 0, 0, 127, none },
                             { "SwitchedOnValue", 0, 0, 127, none }, { "SwitchedColor", 1, 1, 16, colours },
                             { "PatchChannel", 1, 1, 17, channels }, { "PatchProgram", 0, 0, 127, none },
                             { "PatchBankLSB", 0, 0, 127, none }, { "PatchBankMSB", 0, 0, 127, none },
                             { "PatchColor", 1, 1, 16, colours }, { "MMC", 0, 0, 2, none },
                             { "MMCColor", 1, 1, 16, colours } });
        return f;
    }

    // Nineteen entries, matching dawSize. There is no name here, so the settings start at offset
    // 1. addGroup() replaces Mode for the fifteenth instance.
    std::vector<Field> dawFields()
    {
        return { { "Mode", 0, 0, 5, dawModes }, { "MidiChannel", 1, 1, 17, channels }, { "MidiOption", 0, 0, 1, none },
                 { "MidiNote", 0, 0, 127, none }, { "MidiOffVelocity", 0, 0, 127, none },
                 { "MidiOnVelocity", 0, 0, 127, none }, { "SwitchedChannel", 1, 1, 17, channels },
                 { "SwitchedOption", 0, 0, 1, none }, { "SwitchedCC", 0, 0, 127, none },
                 { "SwitchedOffValue", 0, 0, 127, none }, { "SwitchedOnValue", 0, 0, 127, none },
                 { "HoldChannel", 1, 1, 17, channels }, { "HoldFunction", 0, 0, 2, none },
                 { "HoldOption", 0, 0, 1, none }, { "PatchChannel", 1, 1, 17, channels },
                 { "PatchProgram", 0, 0, 127, none }, { "PatchBankLSB", 0, 0, 127, none },
                 { "PatchBankMSB", 0, 0, 127, none }, { "MMC", 0, 0, 2, none } };
    }

    // These 15 rows fill the indices 845 to 859, between the pads and the DAW buttons; another row
    // here would move dawBase and everything after it.
    std::vector<Field> singleFields()
    {
        return {
            { "RibbonMode", 0, 0, 3, none }, { "RibbonPitchBendChannel", 1, 1, 17, channels },
            { "RibbonPitchBendSensitivity", 10, 10, 90, none }, { "RibbonThereminChannel", 1, 1, 17, channels },
            { "RibbonThereminScale", 1, 1, 17, scales }, { "RibbonThereminKeySpan", 2, 2, 6, keySpans },
            { "RibbonThereminKeyLock", 1, 1, 12, keyLocks }, { "RibbonThereminOctaveShift", 0, 0, 6, none },
            { "RibbonThereminGlide", 0, 0, 127, none }, { "RibbonThereminHold", 0, 0, 1, none },
            { "RibbonThereminPitchBendRange", 1, 1, 12, none }, { "RibbonModChannel", 1, 1, 17, channels },
            { "RibbonModHold", 0, 0, 1, none }, { "RibbonModCCNumber", 1, 1, 119, none },
            { "RibbonModSensitivity", 10, 10, 90, none },
        };
    }

    // These 35 rows start at 1240. The bases written as numbers in buildBlocks() and the single
    // indices in the header's Group enum count on this order, and Reserve must stay last to have
    // index 1274.
    std::vector<Field> tailFields()
    {
        return {
            { "KeyBoardMode", 0, 0, 1, none }, { "KeyBoardChannel", 1, 1, 17, channels },
            { "KeyBoardTransSemitone", 0, 0, 22, none }, { "KeyBoardTransOctave", 0, 0, 6, none },
            { "KeyBoardAfterTouchType", 0, 0, 1, none }, { "KeyBoardAfterTouchMaxVal", 0, 0, 1, none },
            { "ModCVMode", 0, 0, 1, none }, { "ModCVSource", 0, 0, 3, none }, { "ModCVVoltage", 0, 0, 7, none },
            { "GateMode", 0, 0, 1, none }, { "GateLevel", 0, 0, 2, none },
            { "KBCVMode", 0, 0, 1, none }, { "KBCVPitchCV", 0, 0, 1, none }, { "KBCVZeroVNote", 60, 0, 127, none },
            { "KBCVOneVNote", 60, 0, 127, none }, { "KBCVBendRange", 0, 0, 24, none },
            { "PedalMode", 0, 0, 1, none }, { "PedalChannel", 1, 1, 17, channels },
            { "PedalFunction", 0, 0, 2, none }, { "PedalOption", 0, 0, 1, none },
            { "VelocityMode", 0, 0, 1, none }, { "VelocityKeyBoardCurve", 0, 0, 3, none },
            { "VelocityKeyBoardFixed", 0, 0, 127, none }, { "VelocityDrumCurve", 0, 0, 3, none },
            { "VelocityDrumFixed", 0, 0, 127, none },
            { "AfterTouchMode", 0, 0, 1, none }, { "AfterTouchKeyBoard", 0, 0, 3, none },
            { "AfterTouchDrum", 0, 0, 3, none },
            { "UserMidiChannel", 1, 1, 16, userChannels }, { "PresetIndex", 0, 0, 10, none },
            { "DAWMode", 0, 0, 1, none }, { "USBMode", 0, 0, 2, none }, { "DAWFaderMode", 0, 0, 1, none },
            { "PadLedBrightness", 0, 0, 1, none },
            { "Reserve", 0, 0, 127, none },
        };
    }

    // The row's block and offset are not set here; buildRows() fills them in once all rows exist.
    ParameterRow makeRow (const juce::String& key, const Field& f)
    {
        ParameterRow row;
        row.key = key;
        row.defaultValue = f.defaultValue;
        row.minimum = f.minimum;
        row.maximum = f.maximum;
        row.itemValues = listValues (f.list);
        row.items = listTexts (f.list, row.itemValues);
        return row;
    }

    // Instances are numbered from 1 in the key but from 0 in the block index. The key "Knob3CC",
    // for example, belongs to index 0 + 2 * 20 + 11 = 51 and travels in the knob block with index
    // 2.
    void addGroup (std::vector<ParameterRow>& rows, const char* word, int instances, const std::vector<Field>& fields)
    {
        for (int k = 1; k <= instances; ++k)
            for (const auto& f : fields)
            {
                // A copy, since the field list is shared by all instances and only the fifteenth
                // DAW button gets a different Mode: default 3, with 3 as its only list entry.
                auto field = f;
                if (juce::String (word) == "Daw" && k == 15 && juce::String (f.name) == "Mode")
                    field = { f.name, 3, 0, 5, daw15Modes };
                rows.push_back (makeRow (juce::String (word) + juce::String (k) + f.name, field));
            }
    }

    constexpr int R = -1;   // a reserved position in a layout

    /** A block of an instance: the literal index, then for each layout entry the parameter at
        base + offset (offsets from 100 on count from the second base), or Reserve. */
    Block makeBlock (juce::uint8 command, int index, int base, std::initializer_list<int> layout, int secondBase = 0)
    {
        // The index is stored as item 0, so that item j and payload byte j stay aligned.
        Block b { command, { { true, index } } };
        for (int offset : layout)
        {
            // For the second fader, base is 180 + 13 = 193 and secondBase 297 + 4 = 301: offset 12
            // gives parameter 205 and offset 100 gives 301. Offsets into the first group must
            // therefore stay below 100. R is tested first because it is negative.
            const int parameter = offset == R ? reserve : offset >= 100 ? secondBase + offset - 100 : base + offset;
            b.items.push_back ({ false, parameter });
        }
        return b;
    }

    // The order here is the sync order and defines the block numbers stored in the rows. The 67
    // parameter blocks must come before the reserve block, which has to land at index
    // reserveBlock.
    std::vector<Block> buildBlocks()
    {
        std::vector<Block> blocks;
        // Reserved positions shift later parameters: the first knob's Rel1Channel has offset 14
        // but is payload byte 17, after the index byte and two reserved bytes.
        for (int k = 0; k < 9; ++k)
            blocks.push_back (makeBlock (0x36, k, knobBase + k * knobSize,
                                         { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, R, R, 14, 15, R, R, 16, 17, R, R, 18, 19, R, R }));
        for (int k = 0; k < 9; ++k)
            blocks.push_back (makeBlock (0x37, k, faderBase + k * faderSize,
                                         { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, R, R, 100, 101, 102, 103, R, R },
                                         drawbarBase + k * drawbarSize));
        for (int k = 0; k < 4; ++k)
            blocks.push_back (makeBlock (0x38, k, partBase + k * partSize,
                                         { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, R, R, 14, 15, 16, 17, 18, R, R,
                                           19, 20, 21, 22, R, R, 23, R, R, R }));
        for (int k = 0; k < 16; ++k)
            blocks.push_back (makeBlock (0x39, k, padBase + k * padSize,
                                         { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, R, R, 13, 14, 15, 16, 17, 18, R, R,
                                           19, 20, 21, 22, 23, R, R, 24, 25, R, R }));
        blocks.push_back (makeBlock (0x3c, 0, ribbonBase, { 0, 1, 2, R, R, 3, 4, 5, 6, 7, 8, 9, 10, R, R, 11, 12, 13, 14 }));
        for (int k = 0; k < 20; ++k)
            blocks.push_back (makeBlock (0x43, k, dawBase + k * dawSize,
                                         { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 }));
        // From here each base is the previous one plus the number of parameters in that block:
        // 1240 + 6 = 1246, then + 3 = 1249, and so on to 1268.
        blocks.push_back (makeBlock (0x3f, 0, 1240, { 0, 1, 2, 3, 4, 5, R, R }));
        blocks.push_back (makeBlock (0x41, 0, 1246, { 0, 1, 2, R, R }));
        blocks.push_back (makeBlock (0x40, 0, 1249, { 0, 1, R, R, R }));
        blocks.push_back (makeBlock (0x3e, 0, 1251, { 0, 1, 2, 3, 4, R, R }));
        blocks.push_back (makeBlock (0x3d, 0, 1256, { 0, 1, 2, 3, R, R, R }));
        blocks.push_back (makeBlock (0x3a, 0, 1260, { 0, 1, 2, 3, 4, R, R, R }));
        blocks.push_back (makeBlock (0x3b, 0, 1265, { 0, 1, 2, R, R }));
        // The only layout that begins with a reserved position: byte 1 is filler and
        // UserMidiChannel (1268) is byte 2. castelBuildSyncList() has to skip that filler.
        blocks.push_back (makeBlock (0x42, 0, 1268, { R, 0, 1, 2, 3, 4, 5, R }));
        // Gives Reserve a block of its own. Reading and syncing stop at numBlocks and do not reach
        // it.
        blocks.push_back (makeBlock (0x08, 0, 0, { R }));
        return blocks;
    }

    // The groups are appended in the order of their base constants; moving one would make every
    // layout point at the wrong rows.
    std::vector<ParameterRow> buildRows()
    {
        std::vector<ParameterRow> rows;
        addGroup (rows, "Knob", 9, knobFields());
        addGroup (rows, "Fader", 9, faderFields());
        addGroup (rows, "Drawbar", 9, drawbarFields());
        addGroup (rows, "Part", 4, partFields());
        addGroup (rows, "Pad", 16, padFields());
        for (const auto& f : singleFields())
            rows.push_back (makeRow (f.name, f));
        addGroup (rows, "Daw", 20, dawFields());
        for (const auto& f : tailFields())
            rows.push_back (makeRow (f.name, f));

        // Where each parameter travels: its block and payload position (Reserve: the reserve block).
        const auto& blocks = blockTable();
        for (int b = 0; b < (int) blocks.size(); ++b)
            for (int j = 0; j < (int) blocks[(size_t) b].items.size(); ++j)
            {
                const auto& item = blocks[(size_t) b].items[(size_t) j];
                // For a literal item, number is the block index and this row is unrelated; the
                // test below leaves it untouched.
                auto& row = rows[(size_t) item.number];
                // Reserve occurs in many blocks; without the second condition its row would be
                // rewritten by each of them. It ends up with block 67, offset 1.
                if (! item.literal && (item.number != reserve || b == reserveBlock))
                {
                    row.block = b;
                    row.offset = j;
                }
            }

        jassert ((int) rows.size() == numParameters);
        return rows;
    }
}

//==============================================================================
bool Block::matches (int c, const juce::uint8* payload, int length) const noexcept
{
    // The command alone is not enough, as all blocks of a group share it: the third knob's block
    // needs command 0x36 and a first byte of 2. A payload holding only the index still matches.
    if (c != command)
        return false;

    const int literals = numLiterals();
    if (length < literals || payload == nullptr)
        return false;

    for (int j = 0; j < literals; ++j)
        if (payload[j] != items[(size_t) j].number)
            return false;
    return true;
}

// Counts only the leading literals and stops at the first parameter; makeBlock() puts exactly one
// in front, so the result is 1 for the blocks built here.
int Block::numLiterals() const noexcept
{
    int n = 0;
    while (n < (int) items.size() && items[(size_t) n].literal)
        ++n;
    return n;
}

// Static, so references to the blocks stay valid. buildRows() calls this while parameterTable() is
// being initialised, which works because building the blocks needs only constants.
const std::vector<Block>& blockTable()
{
    static const std::vector<Block> blocks = buildBlocks();
    return blocks;
}

const ParameterTable& parameterTable()
{
    // The keyboard's own values are kept as it reports them, so that a set message, which carries
    // the whole block, gives back unchanged what the user did not touch.
    static const ParameterTable table (buildRows(), ParameterTable::DeviceValues::asSent);
    return table;
}

// The range check comes before the table is indexed. Reserve is inside the range and gives
// reserveBlock, not -1.
int blockOf (int parameterIndex)
{
    if (! juce::isPositiveAndBelow (parameterIndex, numParameters))
        return -1;
    return parameterTable()[parameterIndex].block;
}

// A set message resends the current values of all parameters in the block, not just the one asked
// for. For parameter 51 the block is 2: a request has the single payload byte 2, a set message 29
// bytes, the index and 28 layout positions.
juce::MidiMessage castelParameterBlockMessage (int parameterIndex, const ParameterState& state, bool asRequest)
{
    const int b = blockOf (parameterIndex);
    if (b < 0)
        return {};

    const auto& block = blockTable()[(size_t) b];
    std::vector<juce::uint8> bytes;
    for (const auto& item : block.items)
    {
        if (item.literal)
            bytes.push_back ((juce::uint8) item.number);
        else if (! asRequest)
            bytes.push_back ((juce::uint8) (state.getValue (item.number) & 0xff));
    }
    return castelDataMessage (block.command, bytes.data(), (int) bytes.size());
}

// A matching block returns true even if it brought no values. A message for the reserve block
// returns false, since the search covers only the first numBlocks entries.
bool castelDecodeParameterBlock (int command, const juce::uint8* payload, int length, ParameterState& state)
{
    const auto& blocks = blockTable();
    for (int b = 0; b < numBlocks; ++b)
    {
        const auto& block = blocks[(size_t) b];
        if (! block.matches (command, payload, length))
            continue;

        // A short payload leaves the remaining parameters as they were, and bytes beyond the
        // layout are ignored. Three bytes for the first knob, for example, set only Mode and
        // Char1.
        const int end = juce::jmin (length, (int) block.items.size());
        for (int j = block.numLiterals(); j < end; ++j)
            if (! block.items[(size_t) j].literal)
                state.setFromDevice (block.items[(size_t) j].number, payload[j]);
        return true;
    }
    return false;
}

// Only command and index are compared, so a reply with fewer values than the layout still counts
// as an answer.
bool castelReplyMatchesBlock (const Block& block, int command, const juce::uint8* payload, int length)
{
    return block.matches (command, payload, length);
}

std::vector<int> castelBuildSyncList()
{
    std::vector<int> list;
    const auto& blocks = blockTable();
    for (int b = 0; b < numBlocks; ++b)
        for (const auto& item : blocks[(size_t) b].items)
            if (! item.literal && item.number != reserve)
            {
                // One parameter stands for its whole block, as blockOf() leads back to it. Reserve
                // could not do so, because its row names the reserve block: the block with command
                // 0x42 is therefore represented by 1268.
                list.push_back (item.number);
                break;
            }
    return list;
}

// The values 65, 66, 32, 0 give "AB": the 0 ends the text and the blank before it is trimmed.
// Eight blanks give an empty string.
juce::String nameText (const ParameterState& state, int first)
{
    juce::String text;
    for (int j = 0; j < 8; ++j)
    {
        const int v = state.getValue (first + j);
        if (v < 32 || v > 126)
            break;
        text += juce::String::charToString ((juce::juce_wchar) v);
    }
    return text.trimEnd();
}

// The comparison is with the trimmed text, so "AB " with a trailing blank differs from a stored
// "AB" and is written again, with true as the result.
bool setName (ParameterState& state, int first, const juce::String& name)
{
    if (name == nameText (state, first))
        return false;

    for (int j = 0; j < 8; ++j)
    {
        // Positions past the end of the name become blanks, which overwrites the rest of a longer
        // old name: "BASS" stores four letters and four times 32. Characters after the eighth are
        // dropped.
        int c = j < name.length() ? (int) name[j] : 32;
        if (c < 32 || c > 126)
            c = 32;
        state.setValue (first + j, c);
    }
    return true;
}

int valueOfItem (int parameterIndex, int itemIndex)
{
    if (! juce::isPositiveAndBelow (parameterIndex, numParameters))
        return -1;

    const auto& row = parameterTable()[parameterIndex];
    // Without a list, item and value are the same number, and only a negative index, such as that
    // of an empty selection, is turned away.
    if (row.itemValues.empty())
        return itemIndex >= 0 ? itemIndex : -1;
    if (! juce::isPositiveAndBelow (itemIndex, (int) row.itemValues.size()))
        return -1;
    // For RibbonThereminKeySpan, with the list 2, 4, 6, item 2 gives the value 6.
    return row.itemValues[(size_t) itemIndex] & 0xff;
}

} // namespace Lumenstation::Castel
