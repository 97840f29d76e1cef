#include "BoundedFile.h"
#include <limits>

namespace Lumenstation
{

juce::Result loadBoundedFile (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& bytes)
{
    bytes.reset();

    if (! file.existsAsFile())
        return juce::Result::fail ("it can't be opened");

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return juce::Result::fail ("it can't be opened");

    const auto size = in.getTotalLength();
    if (size > maxSize)
        return juce::Result::fail ("it is too large (" + juce::String (size) + " bytes, at most "
                                   + juce::String (maxSize) + ")");

    if (size < 0 || size > std::numeric_limits<int>::max())
        return juce::Result::fail ("it can't be read");

    bytes.setSize ((size_t) size);
    if (size > 0 && in.read (bytes.getData(), (int) size) != (int) size)
    {
        bytes.reset();
        return juce::Result::fail ("it can't be read");
    }

    return juce::Result::ok();
}

} // namespace Lumenstation
