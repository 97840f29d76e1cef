/*
 * Turns a saved state block into an XML element by checking its 8-byte header and passing a
 * bounded range of text to the parser.
 */
#include "XmlStateBlock.h"
#include "platform/SafeText.h"

namespace Lumenstation::PluginHost
{

std::unique_ptr<juce::XmlElement> readXmlStateBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;

    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length == 0 || (length & 0x80000000u) != 0)
        return {};

    // With a length field of 100 in a 50-byte block, 42 bytes of text are considered; the size
    // check above keeps this at 1 or more.
    auto textLength = (size_t) juce::jmin ((juce::int64) length, (juce::int64) sizeInBytes - 8);

    // The text ends at its first zero byte, as the framework's reader takes it.
    for (size_t i = 0; i < textLength; ++i)
        if (bytes[8 + i] == 0)
            textLength = i;

    return SafeText::parseXml (bytes + 8, textLength);
}

} // namespace Lumenstation::PluginHost
