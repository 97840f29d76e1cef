#pragma once

#include <juce_core/juce_core.h>
#include <deque>

namespace Lumenstation::ZorvinPanelText
{

/** Keeps a text made while a catalogue is built for as long as the program runs, so a catalogue
    row can point at it. */
inline const char* keep (const juce::String& text)
{
    static std::deque<juce::String> texts;
    texts.push_back (text);
    return texts.back().toRawUTF8();
}

/** The value-tree key of a Zorvin parameter: "Zorvin-" and the command as four upper-case
    hexadecimal digits ("Zorvin-0019"). */
inline const char* keyOf (int command)
{
    return keep ("Zorvin-" + juce::String::toHexString (command).paddedLeft ('0', 4).toUpperCase());
}

} // namespace Lumenstation::ZorvinPanelText
