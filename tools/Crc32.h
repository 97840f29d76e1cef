#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The standard CRC-32 (reflected polynomial 0xEDB88320, initial value and final exclusive-or
    0xFFFFFFFF), continued block by block; computed by the system's zlib. */
class Crc32
{
public:
    void update (const void* data, size_t size) noexcept;
    juce::uint32 value() const noexcept { return state; }

    static juce::uint32 of (const void* data, size_t size) noexcept;

    /** CRC and size of a whole file, read in blocks of 256 bytes; a file that can't be read
        gives nothing. */
    struct FileSum { juce::uint32 crc = 0; juce::int64 size = 0; };
    static std::optional<FileSum> ofFile (const juce::File& file);

private:
    juce::uint32 state = 0;   // zlib's running value: the CRC of the bytes so far
};

} // namespace Lumenstation
