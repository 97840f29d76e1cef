/*
 * Compares each registry entry with one listing of the ports and tells the caller through
 * callbacks what was found or lost. foundEntries carries the result from scan to scan, which is
 * how a loss is told from an entry that was never there.
 */
#include "MidiPortScan.h"
#include "platform/MidiPortMatchesUsbId.h"

namespace Lumenstation
{

bool MidiPortScan::matches (const Patterns& p, const juce::MidiDeviceInfo& input, const juce::MidiDeviceInfo& output) const
{
    const auto identifierMatches = [] (const juce::String& identifier, const juce::String& pattern)
    {
        // Only the identifier needs this test for an empty pattern, since contains() finds an
        // empty name in any text.
        return pattern.isEmpty() || midiPortMatchesUsbId (identifier, pattern);
    };

    return input.name.contains (p.inputName) && identifierMatches (input.identifier, p.inputIdentifier)
        && output.name.contains (p.outputName) && identifierMatches (output.identifier, p.outputIdentifier);
}

void MidiPortScan::scan (const FoundCallback& found, const LostCallback& lost)
{
    const auto inputs = ports.getInputs();
    const auto outputs = ports.getOutputs();

    for (int i = 0; i < (int) entries.size(); ++i)
    {
        bool isThere = false;

        // The first input that matches, with the first output that matches: a
        // second unit of the same model is not looked at.
        for (auto& input : inputs)
        {
            for (auto& output : outputs)
            {
                if (matches (entries[(size_t) i], input, output))
                {
                    // The callback runs before the entry is recorded, so on a first find isFound()
                    // still returns false inside it.
                    found (i, input, output);
                    foundEntries.addIfNotAlreadyThere (i);
                    isThere = true;
                    break;
                }
            }

            if (isThere)
                break;
        }

        if (! isThere && foundEntries.contains (i))
        {
            // Here too the record changes after the callback: isFound() is still true while lost
            // runs.
            lost (i);
            foundEntries.removeFirstMatchingValue (i);
        }
    }
}

} // namespace Lumenstation
