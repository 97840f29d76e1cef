#pragma once

#include "devices/versioned/pages/SettingsCatalogue.h"

namespace Lumenstation
{

/** The value conversions of the settings pages, by widget kind.

    "combo_numlist": the item id is the device value plus the page's offset; "combo_stringlist":
    the item at index i stands for the device value at index i of the value list; "slider": the
    value itself (truncated towards the device); "label": shown as it is, 0 towards the device. */
class SettingsValueConversion
{
public:
    /** Splits a comma-separated list; the double quote quotes, blanks after the commas are kept. */
    static juce::StringArray splitList (const juce::String& list);

    static juce::var deviceToWidget (const juce::var& value, const juce::String& kind,
                                     const juce::String& texts, const juce::String& values,
                                     const PageRules& rules);

    /** The device value, cut to the page's value width. */
    static int widgetToDevice (const juce::var& value, const juce::String& kind,
                               const juce::String& texts, const juce::String& values,
                               const PageRules& rules);

    /** The item a list default stands for: the first item whose trimmed text is the default text,
        else the first item whose device value is it; -1 when neither exists. */
    static int defaultItemIndex (const juce::String& texts, const juce::String& values,
                                 const juce::String& defaultText);
};

} // namespace Lumenstation
