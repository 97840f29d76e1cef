#include "SpawnedProgram.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Lumenstation
{

SpawnedProgram::SpawnedProgram (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return;

    int ends[2] = { -1, -1 };
    if (::pipe2 (ends, O_CLOEXEC) != 0)
        return;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // It gets the standard input, the pipe of its output and its error, and none of the program's
    // other descriptors (its sockets, pipes and files opened without close-on-exec).
    posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1);

    std::vector<juce::String> kept (arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : kept)
        argv.push_back (const_cast<char*> (a.toRawUTF8()));
    argv.push_back (nullptr);

    pid_t started = 0;
    const auto failed = posix_spawnp (&started, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (ends[1]);

    if (failed != 0)
    {
        ::close (ends[0]);
        return;
    }

    pid = started;
    readEnd = ends[0];
    ::fcntl (readEnd, F_SETFL, ::fcntl (readEnd, F_GETFL) | O_NONBLOCK);

    if (startedHook() != nullptr)
        startedHook() (pid);
}

std::function<void (int)>& SpawnedProgram::startedHook()
{
    static std::function<void (int)> hook;
    return hook;
}

SpawnedProgram::~SpawnedProgram()
{
    if (running())
    {
        ::kill (pid, SIGKILL);
        while (::waitpid (pid, nullptr, 0) < 0 && errno == EINTR) {}
    }
    if (readEnd >= 0)
        ::close (readEnd);
}

void SpawnedProgram::readAvailable()
{
    if (readEnd < 0)
        return;

    char buffer[4096];
    for (;;)
    {
        const auto n = ::read (readEnd, buffer, sizeof (buffer));
        if (n > 0)
            written.append (buffer, (size_t) n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // nothing more for now, or the end
    }
}

bool SpawnedProgram::running()
{
    if (pid == 0)
        return false;

    // Read as it writes, so that a program with more to say than a pipe holds is not held up.
    readAvailable();
    if (ended)
        return false;

    int status = 0;
    const auto reaped = ::waitpid (pid, &status, WNOHANG);
    if (reaped == 0 || (reaped < 0 && errno == EINTR))
        return true;

    readAvailable();
    ended = true;
    if (reaped == pid && WIFEXITED (status))
        exit = WEXITSTATUS (status);
    return false;
}

} // namespace Lumenstation
