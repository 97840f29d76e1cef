#pragma once

#include "devices/versioned/core/ZorvinDeviceImpV010000.h"
#include "devices/versioned/pages/SettingsCatalogue.h"
#include <juce_core/juce_core.h>
#include <deque>
#include <map>

/** What the Zorvin's settings panel and favourites panel both use to build their catalogues. */
namespace Lumenstation::ZorvinPanelSupport
{

/** Keeps a text made while a catalogue is built for as long as the program runs, so a catalogue
    row can point at it. */
inline const char* keep (const juce::String& text)
{
    return keepCatalogueText (text);
}

/** The value-tree key of a Zorvin parameter: "Zorvin-" and the command as four upper-case
    hexadecimal digits ("Zorvin-0019"). */
inline const char* keyOf (int command)
{
    return keep ("Zorvin-" + juce::String::toHexString (command).paddedLeft ('0', 4).toUpperCase());
}

/** The named builder of each command of the settings frame and of the favourites frame (the two
    frames use the same command bytes for different settings, so each has its own table). */
using BuilderTable = std::map<int, SettingsMessageBuilder>;

#define LUMEN_ZORVIN_BUILDER_ROW(builderName, command) { command, callBuilder<&ZorvinDeviceImpV010000::builderName> },
inline const BuilderTable& settingsBuilders()
{
    static const BuilderTable table { LUMEN_ZORVIN_SETTINGS (LUMEN_ZORVIN_BUILDER_ROW) };
    return table;
}

inline const BuilderTable& favouritesBuilders()
{
    static const BuilderTable table { LUMEN_ZORVIN_FAVOURITES (LUMEN_ZORVIN_BUILDER_ROW) };
    return table;
}
#undef LUMEN_ZORVIN_BUILDER_ROW

} // namespace Lumenstation::ZorvinPanelSupport
