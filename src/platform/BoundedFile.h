#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** Loads a whole file of at most maxSize bytes: the one reader of every file a user chooses or
    the program keeps. Only a regular file is read (a named pipe, a device or a folder is refused
    without waiting for a writer), a file that reports more than maxSize bytes is refused before
    anything is read, and at most maxSize + 1 bytes are ever read, so a file that reports a small
    size but goes on (a file under /proc, one that grows) is refused as well. On failure the
    result says why: "it can't be opened", "it is not a regular file", "it is too large (N bytes,
    at most M)", "it is larger than M bytes" or "it can't be read"; bytes is then empty. */
juce::Result loadBoundedFile (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& bytes);

/** The checks of loadBoundedFile that need no reading, for a file that is read later in steps:
    it exists, is a regular file and reports at most maxSize bytes. The failures read as
    loadBoundedFile's. */
juce::Result checkBoundedFile (const juce::File& file, juce::int64 maxSize);

/** A file opened by openBoundedFile, read in steps up to the length it was checked at and never
    past it. getTotalLength() is that length. A read that ends before it (the file was cut short
    since it was checked, or reading it failed) is no end of the file: the stream reports it in
    readResult(), counts as exhausted and reads nothing more. */
class BoundedFileStream : public juce::InputStream
{
public:
    /** Ok while every read gave the bytes asked for, up to the checked length; otherwise why not:
        "it ended after N of its M bytes" or "it can't be read after N of its M bytes". */
    virtual juce::Result readResult() const = 0;
};

/** Opens a regular file of at most maxSize bytes for reading in steps, with the checks of
    checkBoundedFile made on the opened file (a named pipe is refused without waiting for a
    writer). The stream's length is the size the file had when it was checked, and it reads no
    byte past that length, however the file grows afterwards; a file that cannot be read to that
    length fails the stream (BoundedFileStream::readResult). Null on failure, with why in result
    (the texts of loadBoundedFile). */
std::unique_ptr<BoundedFileStream> openBoundedFile (const juce::File& file, juce::int64 maxSize, juce::Result& result);

} // namespace Lumenstation
