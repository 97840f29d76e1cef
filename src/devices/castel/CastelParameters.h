#pragma once

#include "devices/core/params/ParameterState.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace Lumenstation::Castel
{

/** The keyboard's 1,275 parameters in one flat table, carried by 67 parameter blocks (one block
    message per knob, fader with its drawbar, part, pad, DAW button, and one for each single
    section), plus a reserve block that only the Reserve parameter maps to.

    A block's payload byte j is its item j: byte 0 is the block index (a literal), then the
    parameters; reserved positions carry the Reserve parameter. */

constexpr int numParameters = 1275;
constexpr int reserve = 1274;             // filler of the reserved positions; never saved or synced
constexpr int numProjectParameters = 1274;
constexpr int numBlocks = 67;             // the parameter blocks, in sync order
constexpr int reserveBlock = numBlocks;   // index of the reserve block in blockTable()

enum Group { knobBase = 0, faderBase = 180, drawbarBase = 297, partBase = 333, padBase = 429,
             ribbonBase = 845, dawBase = 860, keyboardMode = 1240, userMidiChannel = 1268,
             presetIndex = 1269, dawMode = 1270, usbMode = 1271, dawFaderMode = 1272,
             padLedBrightness = 1273 };
enum GroupSize { knobSize = 20, faderSize = 13, drawbarSize = 4, partSize = 24, padSize = 26, dawSize = 19 };

struct BlockItem
{
    bool literal = false;
    int number = 0;   // the literal byte, or the parameter index
};

struct Block
{
    juce::uint8 command = 0;
    std::vector<BlockItem> items;

    /** The payload starts with the block's literal items (its index). */
    bool matches (int command, const juce::uint8* payload, int length) const noexcept;
    int numLiterals() const noexcept;
};

/** Names, defaults, ranges and value lists; a row's block and offset give its block in
    blockTable() and its payload position (Reserve: the reserve block). */
const ParameterTable& parameterTable();

/** The 67 parameter blocks in sync order, then the reserve block. */
const std::vector<Block>& blockTable();

/** The index in blockTable() of the block carrying a parameter; -1 outside the table. */
int blockOf (int parameterIndex);

/** The block of a parameter as a set message (current values, low 8 bits) or, asRequest, as a
    request (the block index only). Empty message for an index outside the table. */
juce::MidiMessage castelParameterBlockMessage (int parameterIndex, const ParameterState& state, bool asRequest);

/** Stores the values of an incoming block as the keyboard sent them (only the bytes present;
    listeners hear only changes); false when no parameter block has this command and index. */
bool castelDecodeParameterBlock (int command, const juce::uint8* payload, int length, ParameterState& state);

/** Whether an incoming message answers a request for the block. */
bool castelReplyMatchesBlock (const Block& block, int command, const juce::uint8* payload, int length);

/** The first non-reserve parameter of each parameter block, in table order. */
std::vector<int> castelBuildSyncList();

/** The text of the eight name parameters starting at first: characters up to the first value
    outside 32..126, trailing blanks removed. */
juce::String nameText (const ParameterState& state, int first);

/** Stores a name (blank-padded to 8, characters outside 32..126 become blanks). False, storing
    nothing, when the text equals the current name; otherwise the caller sends the block. */
bool setName (ParameterState& state, int first, const juce::String& name);

/** The value a combo box item stands for: the list entry (low 8 bits) or the item index itself;
    -1 for an item outside the list. */
int valueOfItem (int parameterIndex, int itemIndex);

} // namespace Lumenstation::Castel
