#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** True when a MIDI port belongs to the USB device whose id contains the pattern
    ("pid_128F" and so on): the port identifier contains the pattern, ignoring case.
    Called by the port scan on every tick, so it stays cheap. */
bool midiPortMatchesUsbId (const juce::String& portIdentifier, const juce::String& pattern);

} // namespace Lumenstation
