#pragma once

#include "platform/MidiPortLayer.h"

#include <functional>

namespace Lumenstation
{

/** The port scan of the device manager: matches the port layer's inputs and
    outputs against the registry's name and identifier patterns.

    One scan walks the registry entries in order. An entry whose patterns find
    an input and an output is reported as found (on every scan while its ports
    are there); an entry that was found before and whose ports are gone is
    reported as lost once. Message thread only. */
class MidiPortScan
{
public:
    /** What a registry entry's ports must contain: names case-sensitively, the USB
        identifier texts ignoring case; an empty pattern matches any port. */
    struct Patterns
    {
        juce::String inputName, outputName, inputIdentifier, outputIdentifier;
    };

    using FoundCallback = std::function<void (int entryIndex, const juce::MidiDeviceInfo& input,
                                              const juce::MidiDeviceInfo& output)>;
    using LostCallback = std::function<void (int entryIndex)>;

    explicit MidiPortScan (MidiPortLayer& portLayer) : ports (portLayer) {}

    /** Appends the patterns of the next registry entry. */
    void addEntry (const Patterns& patterns) { entries.push_back (patterns); }
    int getNumEntries() const noexcept       { return (int) entries.size(); }

    /** Lists the ports once and reports each entry's state through the callbacks. */
    void scan (const FoundCallback& found, const LostCallback& lost);

    /** Whether the last scans found the ports of that entry. */
    bool isFound (int entryIndex) const      { return foundEntries.contains (entryIndex); }

    MidiPortLayer& getPortLayer() noexcept   { return ports; }

private:
    bool matches (const Patterns&, const juce::MidiDeviceInfo& input, const juce::MidiDeviceInfo& output) const;

    MidiPortLayer& ports;
    std::vector<Patterns> entries;
    juce::Array<int> foundEntries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPortScan)
};

} // namespace Lumenstation
