#pragma once

#include <juce_core/juce_core.h>
#include <initializer_list>
#include <vector>

namespace Lumenstation
{

/** Helpers that spell the families' sync orders as runs of command bytes. */
namespace VersionedIdLists
{
    /** The commands first to last, both included. */
    inline std::vector<juce::uint8> ids (int first, int last)
    {
        std::vector<juce::uint8> result;
        for (int c = first; c <= last; ++c)
            result.push_back ((juce::uint8) c);
        return result;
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
