#include "Crc32.h"

#include <array>

namespace Lumenstation
{

namespace
{
    const std::array<juce::uint32, 256>& table()
    {
        static const auto t = []
        {
            std::array<juce::uint32, 256> entries {};

            for (juce::uint32 i = 0; i < 256; ++i)
            {
                auto c = i;

                for (int bit = 0; bit < 8; ++bit)
                    c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;

                entries[i] = c;
            }

            return entries;
        }();

        return t;
    }
}

void Crc32::update (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    for (size_t i = 0; i < size; ++i)
        state = table()[(state ^ bytes[i]) & 0xff] ^ (state >> 8);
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
