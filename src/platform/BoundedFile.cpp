#include "BoundedFile.h"
#include <limits>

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
            : fd (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
        ~Descriptor() { if (fd >= 0) ::close (fd); }
        Descriptor (const Descriptor&) = delete;
        Descriptor& operator= (const Descriptor&) = delete;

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
   #endif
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
    struct stat info {};

    if (file.getFullPathName().isEmpty() || d.fd < 0)
        result = cantOpen();
    else if (::fstat (d.fd, &info) != 0)
        result = cantRead();
    else if (result = checkStat (info, maxSize); result.wasOk())
    {
        ::fcntl (d.fd, F_SETFL, ::fcntl (d.fd, F_GETFL) & ~O_NONBLOCK);
        result = readAtMost (maxSize, (juce::int64) info.st_size, bytes, [&] (char* buffer, int n)
        {
            for (;;)
            {
                const auto got = ::read (d.fd, buffer, (size_t) n);
                if (got >= 0 || errno != EINTR)
                    return (int) got;
            }
        });
    }
   #endif

    if (result.failed())
        bytes.reset();

    return result;
}

} // namespace Lumenstation
