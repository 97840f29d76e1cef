#include <gtest/gtest.h>

#include "platform/BoundedFile.h"

#include <filesystem>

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

// A file read in steps that is cut short after it was checked has not ended: the stream says so,
// and reads nothing more, even once the file holds bytes again at that place.
TEST (BoundedFile, AStreamOfAFileCutShortAfterItWasOpenedFailsAndReadsNoMore)
{
    juce::TemporaryFile temporary;
    const auto file = temporary.getFile();
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", 100)));

    auto opened = juce::Result::ok();
    auto stream = openBoundedFile (file, 1000, opened);
    ASSERT_NE (stream, nullptr) << opened.getErrorMessage();

    char buffer[100] {};
    ASSERT_EQ (stream->read (buffer, 40), 40);
    std::filesystem::resize_file (file.getFullPathName().toStdString(), 60);

    EXPECT_EQ (stream->read (buffer, 40), 20) << "the bytes that are there";
    EXPECT_EQ (stream->readResult().getErrorMessage(), "it ended after 60 of its 100 bytes");
    EXPECT_TRUE (stream->isExhausted());

    ASSERT_TRUE (file.appendText (juce::String::repeatedString ("y", 40)));
    EXPECT_EQ (stream->read (buffer, 40), 0);
    EXPECT_EQ (stream->getTotalLength(), 100) << "the length it was checked at";
}
