/*
 * Translates between device numbers and what a settings widget shows, choosing the rule by the
 * control's kind. String lists come as two comma-separated strings in which entries at the same
 * position belong together, so a lookup finds an index in one and reads the other.
 */
#include "devices/versioned/pages/SettingsValueConversion.h"

namespace Lumenstation
{

juce::StringArray SettingsValueConversion::splitList (const juce::String& list)
{
    // Commas inside double quotes do not split.
    juce::StringArray tokens;
    tokens.addTokens (list, ",", "\"");
    return tokens;
}

juce::var SettingsValueConversion::deviceToWidget (const juce::var& value, const juce::String& kind,
                                                   const juce::String& texts, const juce::String& values,
                                                   const PageRules& rules)
{
    if (kind == "combo_numlist")
        return static_cast<int> (value) + rules.numlistOffset;

    if (kind == "combo_stringlist")
    {
        const auto index = splitList (values).indexOf (juce::String (static_cast<int> (value)));
        // An unknown device value gives an empty text.
        return index < 0 ? juce::String() : splitList (texts)[index].trim();
    }

    return value;
}

int SettingsValueConversion::widgetToDevice (const juce::var& value, const juce::String& kind,
                                             const juce::String& texts, const juce::String& values,
                                             const PageRules& rules)
{
    int result = 0;

    if (kind == "combo_numlist")
    {
        // Undoes the offset added in deviceToWidget: with an offset of 1, device value 0 shows as
        // 1 and returns as 0.
        result = value.toString().getIntValue() - rules.numlistOffset;
    }
    else if (kind == "combo_stringlist")
    {
        const auto index = splitList (texts).indexOf (value.toString());
        result = index < 0 ? 0 : splitList (values)[index].trim().getIntValue();
    }
    else if (kind == "slider")
    {
        result = static_cast<int> (static_cast<double> (value));
    }

    // Keeps the low valueBits bits: with 7 bits, 130 becomes 2.
    return result & ((1 << rules.valueBits) - 1);
}

int SettingsValueConversion::defaultItemIndex (const juce::String& texts, const juce::String& values,
                                               const juce::String& defaultText)
{
    const auto wanted = defaultText.trim();
    const auto itemCount = splitList (texts).size();

    // Texts are tried before values, so a matching text wins.
    for (const auto* list : { &texts, &values })
    {
        const auto tokens = splitList (*list);
        // The limit keeps surplus values from yielding an index without an item.
        for (int i = 0; i < juce::jmin (itemCount, tokens.size()); ++i)
            if (tokens[i].trim() == wanted)
                return i;
    }

    return -1;
}

} // namespace Lumenstation
