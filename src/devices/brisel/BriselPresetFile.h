#pragma once

#include "BriselDataAdapter.h"

namespace Lumenstation
{

/** The ".brisel" preset file: one JSON object ("format" "BriselPreset", "formatVersion" 1,
    "device" "Brisel", "pads", "modes", "funcs"), every value an integer, colours as the signed
    32-bit reading of their ARGB value, multi-line with CR LF line ends. */
struct BriselPresetFile
{
    static constexpr const char* formatName = "BriselPreset";

    /** The file's text for a layout. */
    static juce::String toText (const BriselDataAdapter& adapter);
    /** Writes the layout (through a temporary sibling); false when the file could not be written. */
    static bool write (const BriselDataAdapter& adapter, const juce::File& file);

    /** Reads a file into the layout. A refused file changes nothing; a file that passes the
        header checks is never refused: values are clamped, wrong element kinds skipped, records
        past the arrays keep their values.

        Notes are kept up to 127, so the scale steps above 11 that built-in layouts use survive a
        round trip; a key-stroke pad keeps the usage ids 0xE0-0xE7 of lone modifier keys. */
    static juce::Result read (BriselDataAdapter& adapter, const juce::File& file);
    /** The same for the bytes of a file. */
    static juce::Result read (BriselDataAdapter& adapter, const void* data, size_t size);
};

} // namespace Lumenstation
