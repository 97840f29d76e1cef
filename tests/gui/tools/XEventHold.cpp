// A go-between for a program's connections to the X server, on a display of its own, which holds
// back the events that the server sends the program while a script asks it to: the server has
// carried out what was asked (a resize of the program's window, say) and has sent the program its
// events, which reach the program only later, as on a machine too busy to deliver them at once.
// The server's order is kept: a reply or an error goes out with every event held before it, so a
// program that asks the server anything meanwhile has them all by then, as it would from the server
// itself (and a program that waits for a reply is never held up).
//   x_event_hold   relays to $DISPLAY from the first free display from :1000 up, and prints
//                  "display :<n>" once it serves there; reads commands on its standard input, one
//                  a line: "hold" holds every event from then on, "release" sends what it holds and
//                  holds no more; each is answered on its standard output ("holding", "released")
//                  once in effect. Ends at the end of its input.
// A client on its display gives the server's own credentials: the script copies the server's
// cookie to the relay's display number (xauth add).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    /** One client's connection: its socket, the server's, and what each side has still to get. */
    struct Connection
    {
        int client = -1, server = -1;
        std::string toServer, toClient;
        std::string fromServer;   // the server's bytes not yet a whole message
        std::string held;         // whole events held back, in the server's order
        bool setupDone = false;   // the server's answer to the connection setup has passed
        bool orderKnown = false;  // the client's first byte, which names its byte order, came
        bool bigEndian = false;   // the byte order the client chose at its setup
        bool closed = false;
    };

    bool holding = false;

    sockaddr_un socketAddress (const std::string& path, bool abstract, socklen_t& length)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto offset = abstract ? 1u : 0u;
        std::memcpy (address.sun_path + offset, path.data(), path.size());
        length = (socklen_t) (offsetof (sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        return address;
    }

    void setNonBlocking (int fd)
    {
        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) | O_NONBLOCK);
    }

    std::uint32_t number (const std::string& bytes, size_t at, size_t size, bool bigEndian)
    {
        std::uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
        {
            const auto byte = (std::uint32_t) (unsigned char) bytes[at + (bigEndian ? i : size - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }

    /** Splits the server's bytes into whole messages: the setup's answer first (8 bytes and its
        length in 4-byte units), then errors (0) and events of 32 bytes, and replies (1) and
        generic events (35) of 32 bytes and their length in 4-byte units. An event is held while
        the script asks it; anything else goes out after the events held before it. */
    void takeServerBytes (Connection& c)
    {
        for (;;)
        {
            const bool setup = ! c.setupDone;
            if (c.fromServer.size() < (setup ? 8u : 32u))
                return;
            const auto type = (unsigned char) c.fromServer[0];
            size_t size = setup ? 8 + 4 * (size_t) number (c.fromServer, 6, 2, c.bigEndian) : 32;
            if (! setup && (type == 1 || (type & 0x7f) == 35))
                size += 4 * (size_t) number (c.fromServer, 4, 4, c.bigEndian);
            if (c.fromServer.size() < size)
                return;

            const auto message = c.fromServer.substr (0, size);
            c.fromServer.erase (0, size);
            c.setupDone = true;
            if (! setup && type > 1 && holding)
            {
                c.held += message;
                continue;
            }
            c.toClient += c.held;
            c.held.clear();
            c.toClient += message;
        }
    }

    /** Reads what a socket has; false once it has closed. */
    bool readInto (int fd, std::string& into)
    {
        char buffer[65536];
        for (;;)
        {
            const auto got = ::read (fd, buffer, sizeof (buffer));
            if (got > 0)
            {
                into.append (buffer, (size_t) got);
                continue;
            }
            return got < 0 && (errno == EAGAIN || errno == EINTR);
        }
    }

    /** Writes what it can of pending; false once the socket has closed. */
    bool writeFrom (int fd, std::string& pending)
    {
        while (! pending.empty())
        {
            const auto put = ::write (fd, pending.data(), pending.size());
            if (put < 0)
                return errno == EAGAIN || errno == EINTR;
            pending.erase (0, (size_t) put);
        }
        return true;
    }
}

int main()
{
    ::signal (SIGPIPE, SIG_IGN);
    const char* display = std::getenv ("DISPLAY");
    const char* colon = display != nullptr ? std::strrchr (display, ':') : nullptr;
    if (colon == nullptr)
    {
        std::fprintf (stderr, "x_event_hold: no display\n");
        return 1;
    }
    const std::string serverPath = "/tmp/.X11-unix/X" + std::to_string (std::atoi (colon + 1));

    // The clients find a display's abstract socket first; a name bound already is someone else's.
    int listener = -1, served = 0;
    for (int n = 1000; n < 2000 && listener < 0; ++n)
    {
        listener = ::socket (AF_UNIX, SOCK_STREAM, 0);
        socklen_t length = 0;
        const auto address = socketAddress ("/tmp/.X11-unix/X" + std::to_string (n), true, length);
        if (::bind (listener, (const sockaddr*) &address, length) == 0 && ::listen (listener, 16) == 0)
            served = n;
        else
        {
            ::close (listener);
            listener = -1;
        }
    }
    if (listener < 0)
    {
        std::fprintf (stderr, "x_event_hold: no free display\n");
        return 1;
    }
    std::printf ("display :%d\n", served);
    std::fflush (stdout);

    std::list<Connection> connections;
    std::string commands;
    for (;;)
    {
        std::vector<pollfd> fds { { STDIN_FILENO, POLLIN, 0 }, { listener, POLLIN, 0 } };
        for (auto& c : connections)
        {
            fds.push_back ({ c.client, (short) (POLLIN | (c.toClient.empty() ? 0 : POLLOUT)), 0 });
            fds.push_back ({ c.server, (short) (POLLIN | (c.toServer.empty() ? 0 : POLLOUT)), 0 });
        }
        if (::poll (fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return 1;

        if (fds[0].revents != 0)
        {
            char buffer[256];
            const auto got = ::read (STDIN_FILENO, buffer, sizeof (buffer));
            if (got <= 0)
                return 0;
            commands.append (buffer, (size_t) got);
            for (auto end = commands.find ('\n'); end != std::string::npos; end = commands.find ('\n'))
            {
                const auto command = commands.substr (0, end);
                commands.erase (0, end + 1);
                if (command == "hold")
                    holding = true;
                else if (command == "release")
                {
                    holding = false;
                    for (auto& c : connections)
                    {
                        c.toClient += c.held;
                        c.held.clear();
                        writeFrom (c.client, c.toClient);
                    }
                }
                else
                    continue;
                std::printf ("%s\n", holding ? "holding" : "released");
                std::fflush (stdout);
            }
        }

        if (fds[1].revents != 0)
        {
            const int client = ::accept (listener, nullptr, nullptr);
            const int server = ::socket (AF_UNIX, SOCK_STREAM, 0);
            socklen_t length = 0;
            const auto address = socketAddress (serverPath, false, length);
            if (client >= 0 && server >= 0 && ::connect (server, (const sockaddr*) &address, length) == 0)
            {
                setNonBlocking (client);
                setNonBlocking (server);
                connections.push_back ({});
                connections.back().client = client;
                connections.back().server = server;
            }
            else
            {
                if (client >= 0)
                    ::close (client);
                if (server >= 0)
                    ::close (server);
            }
        }

        for (auto& c : connections)
        {
            bool open = readInto (c.client, c.toServer);
            if (! c.orderKnown && ! c.toServer.empty())
            {
                c.orderKnown = true;
                c.bigEndian = c.toServer[0] == 'B';
            }
            open = readInto (c.server, c.fromServer) && open;
            takeServerBytes (c);
            open = writeFrom (c.server, c.toServer) && writeFrom (c.client, c.toClient) && open;
            c.closed = ! open;
        }
        for (auto i = connections.begin(); i != connections.end();)
        {
            if (! i->closed)
            {
                ++i;
                continue;
            }
            ::close (i->client);
            ::close (i->server);
            i = connections.erase (i);
        }
    }
}
