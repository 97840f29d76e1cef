#include "BoundedFile.h"
#include <limits>
#include <utility>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace Lumenstation
{

namespace
{
    juce::Result cantOpen()      { return juce::Result::fail ("it can't be opened"); }
    juce::Result notRegular()    { return juce::Result::fail ("it is not a regular file"); }
    juce::Result cantRead()      { return juce::Result::fail ("it can't be read"); }

    juce::Result tooLarge (juce::int64 size, juce::int64 maxSize)
    {
        return juce::Result::fail ("it is too large (" + juce::String (size) + " bytes, at most " + juce::String (maxSize) + ")");
    }

    juce::Result goesOnPast (juce::int64 maxSize)
    {
        return juce::Result::fail ("it is larger than " + juce::String (maxSize) + " bytes");
    }

    /** Reads until the end or until more than maxSize bytes came; read (buffer, n) gives the
        number of bytes read, 0 at the end and a negative number on an error. */
    template <typename Read>
    juce::Result readAtMost (juce::int64 maxSize, juce::int64 reportedSize, juce::MemoryBlock& bytes, Read&& read)
    {
        if (maxSize < 0 || maxSize >= std::numeric_limits<int>::max())
            return cantRead();

        juce::MemoryOutputStream out (bytes, false);
        out.preallocate ((size_t) juce::jlimit ((juce::int64) 0, maxSize, reportedSize) + 1);
        char buffer[16384];

        for (juce::int64 total = 0;;)
        {
            const auto wanted = (int) juce::jmin ((juce::int64) sizeof (buffer), maxSize + 1 - total);
            const auto got = read (buffer, wanted);

            if (got < 0)
                return cantRead();

            if (got == 0)
                break;

            out.write (buffer, (size_t) got);
            total += got;

            if (total > maxSize)
                return goesOnPast (maxSize);
        }

        out.flush();
        return juce::Result::ok();
    }

   #if ! JUCE_WINDOWS
    /** A descriptor opened without waiting (a named pipe with no writer would block a plain open),
        made blocking again once it is known to be a regular file. */
    struct Descriptor
    {
        explicit Descriptor (const juce::File& file)
            : fd (file.getFullPathName().isEmpty() ? -1
                                                   : ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
        ~Descriptor() { if (fd >= 0) ::close (fd); }
        Descriptor (const Descriptor&) = delete;
        Descriptor& operator= (const Descriptor&) = delete;

        int release() noexcept { return std::exchange (fd, -1); }

        int fd;
    };

    juce::Result checkStat (const struct stat& info, juce::int64 maxSize)
    {
        if (! S_ISREG (info.st_mode))
            return notRegular();

        if ((juce::int64) info.st_size > maxSize)
            return tooLarge ((juce::int64) info.st_size, maxSize);

        return juce::Result::ok();
    }

    /** The checks on the opened descriptor, so they hold for the file that is then read; on
        success the descriptor reads blocking again and size holds the file's size. */
    juce::Result checkOpened (const Descriptor& d, juce::int64 maxSize, juce::int64& size)
    {
        struct stat info {};

        if (d.fd < 0)
            return cantOpen();

        if (::fstat (d.fd, &info) != 0)
            return cantRead();

        if (auto checked = checkStat (info, maxSize); checked.failed())
            return checked;

        ::fcntl (d.fd, F_SETFL, ::fcntl (d.fd, F_GETFL) & ~O_NONBLOCK);
        size = (juce::int64) info.st_size;
        return juce::Result::ok();
    }

    /** One read of at most n bytes: the number read, 0 at the end, negative on an error. */
    int readSome (int fd, char* buffer, int n)
    {
        for (;;)
        {
            const auto got = ::read (fd, buffer, (size_t) n);
            if (got >= 0 || errno != EINTR)
                return (int) got;
        }
    }
   #endif

    /** A file read in steps up to the length it was checked at, never past it. */
    class CheckedLengthStream final : public BoundedFileStream
    {
    public:
       #if JUCE_WINDOWS
        CheckedLengthStream (std::unique_ptr<juce::FileInputStream> source, juce::int64 checkedLength)
            : in (std::move (source)), length (checkedLength) {}
       #else
        CheckedLengthStream (int descriptor, juce::int64 checkedLength) : fd (descriptor), length (checkedLength) {}
        ~CheckedLengthStream() override { ::close (fd); }
       #endif

        juce::int64 getTotalLength() override { return length; }
        bool isExhausted() override           { return position >= length || failure.failed(); }
        juce::int64 getPosition() override    { return position; }
        juce::Result readResult() const override { return failure; }

        int read (void* destination, int bytesToRead) override
        {
            if (failure.failed())
                return 0;

            const auto wanted = (int) juce::jlimit ((juce::int64) 0, length - position, (juce::int64) bytesToRead);
            int total = 0;

            while (total < wanted)
            {
                auto* buffer = static_cast<char*> (destination) + total;
               #if JUCE_WINDOWS
                const auto got = in->read (buffer, wanted - total);
               #else
                const auto got = readSome (fd, buffer, wanted - total);
               #endif

                if (got <= 0)
                {
                    // The file ended (or failed) before its checked length: no end of the file,
                    // but a file that is no longer the one that was checked.
                    const auto at = juce::String (position + total) + " of its " + juce::String (length) + " bytes";
                    failure = juce::Result::fail (got < 0 ? "it can't be read after " + at : "it ended after " + at);
                    break;
                }

                total += got;
            }

            position += total;
            return total;
        }

        bool setPosition (juce::int64 newPosition) override
        {
            newPosition = juce::jlimit ((juce::int64) 0, length, newPosition);
           #if JUCE_WINDOWS
            if (! in->setPosition (newPosition))
                return false;
           #else
            if (::lseek (fd, (off_t) newPosition, SEEK_SET) != (off_t) newPosition)
                return false;
           #endif
            position = newPosition;
            return true;
        }

    private:
       #if JUCE_WINDOWS
        std::unique_ptr<juce::FileInputStream> in;
       #else
        int fd;
       #endif
        const juce::int64 length;
        juce::int64 position = 0;
        juce::Result failure = juce::Result::ok();
    };
}

juce::Result checkBoundedFile (const juce::File& file, juce::int64 maxSize)
{
   #if JUCE_WINDOWS
    if (! file.existsAsFile())
        return cantOpen();

    return file.getSize() > maxSize ? tooLarge (file.getSize(), maxSize) : juce::Result::ok();
   #else
    struct stat info {};
    if (file.getFullPathName().isEmpty() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return cantOpen();

    return checkStat (info, maxSize);
   #endif
}

std::unique_ptr<BoundedFileStream> openBoundedFile (const juce::File& file, juce::int64 maxSize, juce::Result& result)
{
   #if JUCE_WINDOWS
    if (result = checkBoundedFile (file, maxSize); result.failed())
        return nullptr;

    auto in = std::make_unique<juce::FileInputStream> (file);
    const auto size = in->openedOk() ? in->getTotalLength() : (juce::int64) -1;

    if (size < 0)
        result = cantOpen();
    else if (size > maxSize)
        result = tooLarge (size, maxSize);
    else
        return std::make_unique<CheckedLengthStream> (std::move (in), size);

    return nullptr;
   #else
    Descriptor d (file);
    juce::int64 size = 0;

    if (result = checkOpened (d, maxSize, size); result.failed())
        return nullptr;

    return std::make_unique<CheckedLengthStream> (d.release(), size);
   #endif
}

juce::Result loadBoundedFile (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& bytes)
{
    bytes.reset();
    juce::Result result = juce::Result::ok();

   #if JUCE_WINDOWS
    if (result = checkBoundedFile (file, maxSize); result.wasOk())
    {
        juce::FileInputStream in (file);
        result = ! in.openedOk() ? cantOpen()
                                 : readAtMost (maxSize, in.getTotalLength(), bytes,
                                               [&] (char* buffer, int n) { return in.read (buffer, n); });
    }
   #else
    Descriptor d (file);
    juce::int64 size = 0;

    // The reported size only sizes the buffer: the bound holds on what is read.
    if (result = checkOpened (d, maxSize, size); result.wasOk())
        result = readAtMost (maxSize, size, bytes, [&] (char* buffer, int n) { return readSome (d.fd, buffer, n); });
   #endif

    if (result.failed())
        bytes.reset();

    return result;
}

} // namespace Lumenstation
