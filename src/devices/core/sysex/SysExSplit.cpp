#include "SysExSplit.h"

namespace Lumenstation
{

std::vector<std::vector<juce::uint8>> splitSysExBytes (const juce::uint8* bytes, size_t size)
{
    std::vector<std::vector<juce::uint8>> messages;
    std::vector<juce::uint8> current;
    bool inside = false;

    for (size_t i = 0; i < size; ++i)
    {
        const auto b = bytes[i];
        if (b == 0xf0)
        {
            current.assign (1, b);
            inside = true;
        }
        else if (inside)
        {
            current.push_back (b);
            if (b == 0xf7)
            {
                messages.push_back (std::move (current));
                current.clear();
                inside = false;
            }
        }
    }
    return messages;
}

std::vector<juce::MidiMessage> splitSysExMessages (const juce::uint8* bytes, size_t size)
{
    std::vector<juce::MidiMessage> list;
    for (const auto& m : splitSysExBytes (bytes, size))
        list.emplace_back (m.data(), (int) m.size(), 0.0);
    return list;
}

} // namespace Lumenstation
