#pragma once

#include <juce_core/juce_core.h>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Lumenstation
{

/** Helpers that spell the families' sync orders as runs of command bytes. */
namespace VersionedIdLists
{
    /** The command bytes of a family's command X-macro, in its order:
        std::vector<juce::uint8> { LUMEN_TARVIK_COMMANDS (LUMEN_COMMAND_BYTE) }. */
   #define LUMEN_COMMAND_BYTE(builderName, command) (juce::uint8) (command),

    /** The commands first to last, both included. */
    inline std::vector<juce::uint8> ids (int first, int last)
    {
        std::vector<juce::uint8> result;
        for (int c = first; c <= last; ++c)
            result.push_back ((juce::uint8) c);
        return result;
    }

    /** The list with `command` put in front of `before` (at the end when `before` is missing). */
    inline std::vector<juce::uint8> insertBefore (std::vector<juce::uint8> list, juce::uint8 before, juce::uint8 command)
    {
        list.insert (std::find (list.begin(), list.end(), before), command);
        return list;
    }

    inline std::vector<juce::uint8> join (std::initializer_list<std::vector<juce::uint8>> runs)
    {
        std::vector<juce::uint8> result;
        for (const auto& run : runs)
            result.insert (result.end(), run.begin(), run.end());
        return result;
    }
}

} // namespace Lumenstation
