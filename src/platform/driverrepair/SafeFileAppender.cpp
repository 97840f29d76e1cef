#include "SafeFileAppender.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace Lumenstation
{

#if JUCE_WINDOWS

bool SafeFileAppender::append (const juce::String& path, const void* data, size_t size)
{
    if (path.isEmpty() || size == 0 || size > 0x7fffffff)
        return false;

    // FILE_FLAG_OPEN_REPARSE_POINT opens a link or junction itself instead of its target,
    // so the checks below see it and refuse it.
    HANDLE file = CreateFileW (path.toWideCharPointer(), FILE_APPEND_DATA | SYNCHRONIZE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;

    bool ok = false;
    BY_HANDLE_FILE_INFORMATION info {};

    if (GetFileType (file) == FILE_TYPE_DISK
        && GetFileInformationByHandle (file, &info)
        && (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0
        && info.nNumberOfLinks == 1)
    {
        DWORD written = 0;
        ok = WriteFile (file, data, (DWORD) size, &written, nullptr) && written == (DWORD) size;
    }

    CloseHandle (file);
    return ok;
}

#else

bool SafeFileAppender::append (const juce::String& path, const void* data, size_t size)
{
    if (path.isEmpty() || size == 0)
        return false;

    // O_NOFOLLOW refuses a symbolic link as the last path element; O_NONBLOCK keeps a
    // planted FIFO from blocking the open. The mode is what fopen ("ab") would create.
    const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                           0666);
    if (fd < 0)
        return false;

    bool ok = false;
    struct stat info {};

    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_nlink == 1)
    {
        auto* bytes = static_cast<const char*> (data);
        size_t done = 0;

        while (done < size)
        {
            const auto n = ::write (fd, bytes + done, size - done);

            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;

            done += (size_t) n;
        }

        ok = (done == size);
    }

    ::close (fd);
    return ok;
}

#endif

} // namespace Lumenstation
