// The tie of another process's windows to a window of the program, on a display crowded with
// other windows: on an X server of its own (Xvfb), it maps N top-level windows (each a frame with
// a client window in it, as a window manager frames them), an owner window, and a window of
// another process (this program started again as a stand-in chooser, which sets its process id on
// its window as a chooser program does). It prints:
//   - the tie's start: its one look at the windows already there;
//   - the delay from the stand-in's map of its window to the tie (WM_TRANSIENT_FOR), as the
//     stand-in sees it (0 where the tie came first, as the window got its process id before its
//     map), and from its process id to the tie;
//   - the CPU that this program and the X server take, per second, while the window is tied and
//     nothing changes, against the same with no tie.
// Figures only; it asserts nothing.
//   bench_process_window_tie [window counts=100,300,1000] [idle seconds=3] [stand-ins=5]

#include "platform/ProcessWindowTie.h"
#include "support/ScratchDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace juce
{
    // The framework's wait for the next event of its message loop (its own dispatch loop's step).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    double nowMs()
    {
        timespec t {};
        clock_gettime (CLOCK_MONOTONIC, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }

    void setCardinal (Display* display, Window window, Atom property, Atom type, long value)
    {
        XChangeProperty (display, window, property, type, 32, PropModeReplace, reinterpret_cast<unsigned char*> (&value), 1);
    }

    Window makeWindow (Display* display, Window parent)
    {
        const auto window = XCreateSimpleWindow (display, parent, 0, 0, 120, 80, 0, 0, 0);
        XMapWindow (display, window);
        return window;
    }

    /** The stand-in chooser: maps a window with its process id on the display (DISPLAY), waits
        for it to be tied and prints "<process id to tie> <map to tie>" in ms; then keeps the
        window open until it is ended. */
    int standIn()
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return 1;
        const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 40, 40, 300, 200, 0, 0, 0);
        XSelectInput (display, window, PropertyChangeMask);
        XStoreName (display, window, "stand-in chooser");
        XSync (display, False);

        setCardinal (display, window, XInternAtom (display, "_NET_WM_PID", False), XA_CARDINAL, (long) getpid());
        XSync (display, False);
        const auto pidSet = nowMs();
        const auto mapSerial = NextRequest (display);
        XMapWindow (display, window);
        XFlush (display);
        const auto mapped = nowMs();

        for (;;)
        {
            XEvent event {};
            XNextEvent (display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_TRANSIENT_FOR
                && event.xproperty.state == PropertyNewValue)
            {
                const auto tied = nowMs();
                const auto beforeMap = event.xproperty.serial < mapSerial;
                std::printf ("%.3f %.3f\n", tied - pidSet, beforeMap ? 0.0 : tied - mapped);
                std::fflush (stdout);
                break;
            }
        }
        pause();
        return 0;
    }

    /** CPU time in ms: this process's, and the server's (its threads' time on a CPU, in ns). */
    double ownCpuMs()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
               + (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    }

    double serverCpuMs (int pid)
    {
        double total = 0;
        for (const auto& task : juce::File ("/proc/" + juce::String (pid) + "/task").findChildFiles (juce::File::findDirectories, false))
            total += task.getChildFile ("schedstat").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getDoubleValue() / 1.0e6;
        return total;
    }

    struct Cost { double own, server; };

    /** Per cent of a core over the seconds given, with the message loop running as the program's
        does: asleep until a descriptor it watches, a timer or a message wakes it (the loop that
        runs for a given time wakes every millisecond, which would cost more than what is
        measured). */
    Cost idleCost (double seconds, int serverPid)
    {
        const auto own = ownCpuMs(), server = serverCpuMs (serverPid), start = nowMs();
        bool over = false;
        juce::Timer::callAfterDelay ((int) (seconds * 1000), [&over] { over = true; });
        while (! over)
            juce::dispatchNextMessageOnSystemQueue (false);
        const auto elapsed = nowMs() - start;
        return { 100.0 * (ownCpuMs() - own) / elapsed, 100.0 * (serverCpuMs (serverPid) - server) / elapsed };
    }
}

int main (int argc, char** argv)
{
    if (argc > 1 && juce::String (argv[1]) == "--stand-in")
        return standIn();

    juce::StringArray counts;
    counts.addTokens (argc > 1 ? argv[1] : "100,300,1000", ",", {});
    const auto seconds = argc > 2 ? juce::String (argv[2]).getDoubleValue() : 3.0;
    const auto standIns = argc > 3 ? std::max (1, juce::String (argv[3]).getIntValue()) : 5;

    juce::ScopedJuceInitialiser_GUI framework;
    LumenTest::ScratchDisplay server;
    auto* display = server.name().isNotEmpty() ? XOpenDisplay (server.name().toRawUTF8()) : nullptr;
    if (display == nullptr)
    {
        std::printf ("process window tie: no X server could be started (Xvfb); nothing measured\n");
        return 0;
    }
    const auto root = DefaultRootWindow (display);
    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", False);
    const auto owner = makeWindow (display, root);
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    std::printf ("process window tie on Xvfb %s: %d stand-in choosers per count, %.1f s idle\n",
                 server.name().toRawUTF8(), standIns, seconds);
    int made = 0;
    for (const auto& count : counts)
    {
        const auto wanted = count.getIntValue();
        for (; made < wanted; ++made)
        {
            const auto frame = makeWindow (display, root);
            setCardinal (display, makeWindow (display, frame), pidAtom, XA_CARDINAL, (long) getpid());
        }
        XSync (display, False);

        const auto without = idleCost (seconds, server.processId());
        std::vector<double> starts, pidToTie, mapToTie;
        Cost with { 0, 0 };
        for (int i = 0; i < standIns; ++i)
        {
            Lumenstation::SpawnedProgram chooser ({ self, "--stand-in" });
            const auto before = nowMs();
            Lumenstation::ProcessWindowTie tie (chooser.processId(), owner);
            starts.push_back (nowMs() - before);

            const auto end = juce::Time::getMillisecondCounter() + 60000;
            while (chooser.running() && ! chooser.output().containsChar ('\n') && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            juce::StringArray figures;
            figures.addTokens (chooser.output().trim(), " ", {});
            if (figures.size() != 2)
            {
                std::printf ("  %d windows: the stand-in chooser was not tied\n", wanted);
                continue;
            }
            pidToTie.push_back (figures[0].getDoubleValue());
            mapToTie.push_back (figures[1].getDoubleValue());
            if (i == 0)
                with = idleCost (seconds, server.processId());
        }

        auto median = [] (std::vector<double> v) { std::sort (v.begin(), v.end()); return v.empty() ? 0.0 : v[v.size() / 2]; };
        auto worst = [] (const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element (v.begin(), v.end()); };
        std::printf ("  %4d windows: tie's start (one look) median %.2f ms, worst %.2f ms\n", wanted, median (starts), worst (starts));
        std::printf ("  %4d windows: process id to tie median %.2f ms, worst %.2f ms; map to tie median %.2f ms, worst %.2f ms\n",
                     wanted, median (pidToTie), worst (pidToTie), median (mapToTie), worst (mapToTie));
        std::printf ("  %4d windows: idle with the window tied: this program %.2f %% of a core, X server %.2f %%"
                     " (no tie: %.2f %%, %.2f %%)\n", wanted, with.own, with.server, without.own, without.server);
    }

    XCloseDisplay (display);
    return 0;
}
