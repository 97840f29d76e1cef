#pragma once

#include "devices/core/params/ParameterTable.h"
#include <array>
#include <vector>

namespace Lumenstation
{
namespace Fennick
{

/** Number of parameters; the last one (Reserve) only fills a slot of two blocks. */
constexpr int numParameters = 176;
/** The filler parameter: never requested, set on its own, saved or shown. */
constexpr int reserveParameter = 175;
constexpr int numBlocks = 35;

/** One block message: its command, 0 to 2 fixed bytes that follow the command, and the
    parameters whose values follow the fixed bytes, in payload order. */
struct ParameterBlock
{
    juce::uint8 command;
    std::vector<juce::uint8> fixedBytes;
    std::vector<int> parameters;

    int numFixed() const noexcept { return (int) fixedBytes.size(); }
    int numSlots() const noexcept { return numFixed() + (int) parameters.size(); }
};

/** The 176 parameters (row index = parameter index) as a table: name, default and range; each
    row's block is its block index and its offset the slot position in the block's payload. */
const ParameterTable& parameterTable();

/** The 35 blocks in sync order. */
const std::vector<ParameterBlock>& parameterBlocks();

/** The block index a parameter 0..174 travels in; -1 for Reserve or an index outside the table. */
int blockOfParameter (int parameter);

/** The parameter standing for each block in a sync: the block's first parameter other than
    Reserve, in block order (35 entries). */
std::vector<int> syncBlockList();

} // namespace Fennick
} // namespace Lumenstation
