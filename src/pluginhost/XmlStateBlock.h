#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Lumenstation::PluginHost
{

/** Reads the framework's binary XML state form (magic "VC2!", a 32-bit little-endian length
    with its top bit clear, the text, a zero byte): at least 9 bytes, the text cut to the bytes
    present, and the text checked as safe XML before it is parsed, since state blocks come from
    graph files. Null for anything else. */
std::unique_ptr<juce::XmlElement> readXmlStateBlock (const void* data, int sizeInBytes);

} // namespace Lumenstation::PluginHost
