#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** Orders table rows ("ITEM" elements) by one attribute in natural,
    case-insensitive order (embedded numbers by value); rows that are equal
    there are ordered by their "ID" the same way. Direction +1 or -1. */
class MidiLogRowSorter
{
public:
    MidiLogRowSorter (const juce::String& attributeToSortBy, bool forwards)
        : attribute (attributeToSortBy), direction (forwards ? 1 : -1) {}

    int compareElements (juce::XmlElement* first, juce::XmlElement* second) const
    {
        auto result = first->getStringAttribute (attribute).compareNatural (second->getStringAttribute (attribute));

        if (result == 0)
            result = first->getStringAttribute ("ID").compareNatural (second->getStringAttribute ("ID"));

        return direction * result;
    }

private:
    juce::String attribute;
    int direction;
};

} // namespace Lumenstation
