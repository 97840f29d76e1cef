/*
 * Feeds memory or a file, block by block, into one running zlib CRC-32; update is the step both
 * whole-input helpers share.
 */
#include "Crc32.h"

#include <zlib.h>

namespace Lumenstation
{

void Crc32::update (const void* data, size_t size) noexcept
{
    // crc32_z returns its initial 0 when given a null pointer, so an empty block with null data
    // would wipe the running sum.
    if (size > 0)
        state = (juce::uint32) crc32_z (state, static_cast<const Bytef*> (data), size);
}

juce::uint32 Crc32::of (const void* data, size_t size) noexcept
{
    Crc32 crc;
    crc.update (data, size);
    return crc.value();
}

std::optional<Crc32::FileSum> Crc32::ofFile (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! file.existsAsFile() || in.failedToOpen())
        return std::nullopt;

    Crc32 crc;
    FileSum sum;
    char block[256];

    for (int n; (n = in.read (block, (int) sizeof (block))) > 0;)
    {
        crc.update (block, (size_t) n);
        sum.size += n;
    }

    sum.crc = crc.value();
    return sum;
}

} // namespace Lumenstation
