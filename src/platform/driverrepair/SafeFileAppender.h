#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** Appends bytes to a file in a folder that other users or programs may write
    to (the temporary folder), as an elevated process does with the repair log.
    The file is opened without following a symbolic link, junction or other
    reparse point, and only a regular file with a single link is written to;
    anything else is refused, so a planted link cannot redirect the write. The
    file is created when missing and never truncated. */
class SafeFileAppender
{
public:
    /** True when all bytes were written. */
    static bool append (const juce::String& path, const void* data, size_t size);
};

} // namespace Lumenstation
