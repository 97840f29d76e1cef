#include "MidiPortMatchesUsbId.h"

namespace Lumenstation
{

bool midiPortMatchesUsbId (const juce::String& portIdentifier, const juce::String& pattern)
{
    return portIdentifier.containsIgnoreCase (pattern);
}

} // namespace Lumenstation
