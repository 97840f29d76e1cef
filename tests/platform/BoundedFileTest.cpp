#include <gtest/gtest.h>

#include "platform/BoundedFile.h"

using namespace Lumenstation;

// Files whose reported size says nothing about what a read gives: a process's memory map reports
// 0 bytes and holds some, a device reports 0 and may never end. The bound must hold on what is read.
TEST (BoundedFile, TheBoundHoldsOnWhatIsReadNotOnTheReportedSize)
{
    juce::TemporaryFile small;
    ASSERT_TRUE (small.getFile().replaceWithText ("twelve bytes"));

    struct Case { juce::File file; juce::int64 bound; juce::String error; };
    const Case cases[] = {
        { small.getFile(),                 12,      "" },
        { small.getFile(),                 11,      "it is too large (12 bytes, at most 11)" },
        { juce::File ("/proc/self/maps"),  1 << 20, "" },
        { juce::File ("/proc/self/maps"),  16,      "it is larger than 16 bytes" },
        { juce::File ("/dev/null"),        16,      "it is not a regular file" },
        { juce::File ("/nonexistent/x"),   16,      "it can't be opened" },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock bytes;
        const auto result = loadBoundedFile (c.file, c.bound, bytes);
        EXPECT_EQ (result.getErrorMessage(), c.error) << c.file.getFullPathName() << " " << c.bound;
        EXPECT_EQ (bytes.getSize() > 0, result.wasOk()) << c.file.getFullPathName() << " " << c.bound;
    }
}
