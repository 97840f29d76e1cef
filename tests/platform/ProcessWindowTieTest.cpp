#include <gtest/gtest.h>

#include "platform/ProcessWindowTie.h"
#include "support/HangBound.h"
#include "support/ScratchDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <optional>

using namespace Lumenstation;

namespace
{
    // Stand-ins for the chooser's process and another program's: only the ids on their windows
    // count, which this test writes itself.
    constexpr long chooserPid = 3999001, otherPid = 3999002;

    bool isTied (const ProcessWindowTie& tie, Window w)
    {
        const auto tied = tie.tiedWindows();
        return std::find (tied.begin(), tied.end(), (juce::uint64) w) != tied.end();
    }

    /** The test's own client on a display of its own: it makes the windows of the stand-in
        processes as those programs would, and plays the user and the window manager. */
    class Desk
    {
    public:
        Desk()
        {
            if (server.name().isEmpty() || (display = XOpenDisplay (server.name().toRawUTF8())) == nullptr)
                return;
            root = DefaultRootWindow (display);
            pidAtom = XInternAtom (display, "_NET_WM_PID", False);
            activeAtom = XInternAtom (display, "_NET_ACTIVE_WINDOW", False);
            managerAtom = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
        }

        ~Desk()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        bool ready() const { return display != nullptr; }

        /** A window, mapped: on the root unless a parent is given, with the process id given (if
            any) and transient for the window given (if any). */
        Window window (std::optional<long> pid, std::optional<Window> transientFor = {},
                       bool overrideRedirect = false, Window parent = 0)
        {
            XSetWindowAttributes attributes {};
            attributes.override_redirect = overrideRedirect;
            const auto w = XCreateWindow (display, parent != 0 ? parent : root, 10, 10, 100, 80, 0,
                                          CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
            if (pid.has_value())
                setPid (w, *pid);
            if (transientFor.has_value())
                setWindow (w, XA_WM_TRANSIENT_FOR, *transientFor);
            XMapWindow (display, w);
            XSync (display, False);
            return w;
        }

        void setPid (Window w, long pid)
        {
            XChangeProperty (display, w, pidAtom, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*> (&pid), 1);
            XSync (display, False);
        }

        void setWindow (Window w, Atom property, Window value)
        {
            XChangeProperty (display, w, property, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*> (&value), 1);
            XSync (display, False);
        }

        std::optional<Window> transientFor (Window w)
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            std::optional<Window> value;
            if (XGetWindowProperty (display, w, XA_WM_TRANSIENT_FOR, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &after, &data) == Success && count == 1)
                value = *reinterpret_cast<Window*> (data);
            if (data != nullptr)
                XFree (data);
            return value;
        }

        Window focus()
        {
            Window w = None;
            int revertTo = 0;
            XGetInputFocus (display, &w, &revertTo);
            return w;
        }

        void focus (Window w)
        {
            XSetInputFocus (display, w, RevertToParent, CurrentTime);
            XSync (display, False);
        }

        /** Waits until the server has had every request the tie sent so far: the tie handles its
            notices in order, so once a window made now shows tied on the server, all it did before
            has been done. Meanwhile the requests to a window manager sent to the root are
            collected (once listened to). Returns that window (0 where it was not tied). */
        Window settle (const ProcessWindowTie& tie, Window owner)
        {
            const auto marker = window (chooserPid);
            if (! LumenTest::pumpUntil ([&] { return transientFor (marker) == std::optional<Window> (owner); }))
                return 0;
            while (XPending (display) > 0)
            {
                XEvent event {};
                XNextEvent (display, &event);
                if (event.type == ClientMessage && event.xclient.message_type == activeAtom)
                    requests.push_back (event.xclient);
            }
            return isTied (tie, marker) ? marker : 0;
        }

        LumenTest::ScratchDisplay server;
        std::vector<XClientMessageEvent> requests;
        Display* display = nullptr;
        Window root = 0;
        Atom pidAtom = None, activeAtom = None, managerAtom = None;
    };

    /** The descriptors the process has open (not the listing's own). */
    std::set<int> openDescriptors()
    {
        std::set<int> fds;
        for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd"))
            fds.insert (std::stoi (entry.path().filename().string()));
        for (auto i = fds.begin(); i != fds.end();)
            i = ::fcntl (*i, F_GETFD) == -1 ? fds.erase (i) : std::next (i);
        return fds;
    }
}

/** A display of its own with the owner's window (the program's main window) on it. */
class ProcessWindowTieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! juce::File ("/usr/bin/Xvfb").existsAsFile())
            GTEST_SKIP() << "needs Xvfb";
        ASSERT_TRUE (desk.ready());
        owner = desk.window ({});
    }

    Desk desk;
    Window owner = 0;
};

// The chooser's top-level windows are tied to the owner whether they were on the display before the
// tie started (on the root, or in a frame of a window manager) or came after it, also a window that
// got its process id only after it was made; left as they are: the process's window that is
// transient for one of its own, its override-redirect window, another program's window. The tie
// is told of the windows as they come: nobody asks it to look, and each notice is handled in
// order.
TEST_F (ProcessWindowTieTest, TiesTheProcesssTopLevelWindowsWhenTheyComeAndNoOthers)
{
    // A manager's frame; the window a question of the chooser's is transient for.
    const auto frame = desk.window ({});

    struct Row
    {
        const char* what;
        std::optional<long> pid;
        std::optional<Window> transientFor;
        bool overrideRedirect, inFrame, tied;
    };
    const Row rows[] = {
        { "the chooser's window",                      chooserPid, {},       false, false, true },
        { "the chooser's window in a manager's frame", chooserPid, {},       false, true,  true },
        { "the chooser's question, transient already",  chooserPid, frame,    false, false, false },
        { "the chooser's override-redirect window",    chooserPid, {},       true,  false, false },
        { "another program's window",                  otherPid,   {},       false, false, false },
        { "a window with no process id",               {},         {},       false, false, false },
    };
    auto make = [&] (const Row& row) { return desk.window (row.pid, row.transientFor, row.overrideRedirect, row.inFrame ? frame : 0); };
    auto check = [&] (const ProcessWindowTie& tie, const Row& row, Window w)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (isTied (tie, w), row.tied);
        EXPECT_EQ (desk.transientFor (w), row.tied ? std::optional<Window> (owner) : row.transientFor);
    };

    std::vector<Window> before;
    for (const auto& row : rows)
        before.push_back (make (row));

    ProcessWindowTie tie ((int) chooserPid, owner);
    ASSERT_NE (desk.settle (tie, owner), 0u);
    for (size_t i = 0; i < std::size (rows); ++i)
        check (tie, rows[i], before[i]);

    std::vector<Window> after;
    for (const auto& row : rows)
        if (! row.inFrame)
            after.push_back (make (row));
    ASSERT_NE (desk.settle (tie, owner), 0u);
    size_t made = 0;
    for (const auto& row : rows)
        if (! row.inFrame)
            check (tie, row, after[made++]);

    // A window that gets the process's id only after the tie has looked at it is tied when the
    // id comes.
    const auto late = desk.window ({});
    ASSERT_NE (desk.settle (tie, owner), 0u);
    EXPECT_FALSE (isTied (tie, late));
    desk.setPid (late, chooserPid);
    ASSERT_NE (desk.settle (tie, owner), 0u);
    EXPECT_TRUE (isTied (tie, late));
    EXPECT_EQ (desk.transientFor (late), std::optional<Window> (owner));
}

// When the program takes over from the chooser, the chooser comes back in front at once. With no
// window manager: the program focusing its window (as it does at a click) gives the focus back to
// the chooser. Under a manager (one that starts while the chooser is open): the main window made
// the active window brings a request for the chooser as the user's (source 2); another program's
// window made active brings none.
TEST_F (ProcessWindowTieTest, BringsTheChooserBackWhenTheProgramTakesOver)
{
    const auto other = desk.window (otherPid);
    ProcessWindowTie tie ((int) chooserPid, owner);
    const auto chooser = desk.window (chooserPid);
    ASSERT_TRUE (LumenTest::pumpUntil ([&] { return isTied (tie, chooser); }));

    desk.focus (chooser);
    desk.focus (owner);
    EXPECT_TRUE (LumenTest::pumpUntil ([&] { return desk.focus() == chooser; }))
        << "the focus stayed on " << desk.focus();

    // The requests to a manager, sent to the root's listeners.
    XSelectInput (desk.display, desk.root, SubstructureNotifyMask);
    desk.setWindow (desk.root, desk.managerAtom, desk.root);
    desk.setWindow (desk.root, desk.activeAtom, other);
    const auto marker = desk.settle (tie, owner);
    ASSERT_NE (marker, 0u);
    EXPECT_TRUE (desk.requests.empty()) << "another program's window made active brought the chooser back";
    desk.setWindow (desk.root, desk.activeAtom, owner);
    ASSERT_NE (desk.settle (tie, owner), 0u);
    // One request for each window it tied then.
    std::set<Window> asked;
    for (const auto& request : desk.requests)
    {
        asked.insert (request.window);
        EXPECT_EQ (request.data.l[0], 2);
        EXPECT_EQ ((Window) request.data.l[2], owner);
    }
    EXPECT_EQ (desk.requests.size(), 2u);
    EXPECT_EQ (asked, (std::set<Window> { chooser, marker }));
}

// The tie's connection is its own, closed with it, and not handed to the programs the program
// starts later (close-on-exec).
TEST_F (ProcessWindowTieTest, HasAConnectionOfItsOwnThatProgramsStartedLaterDoNotGet)
{

    const auto before = openDescriptors();
    std::vector<int> added;
    {
        ProcessWindowTie tie ((int) chooserPid, owner);
        for (const auto fd : openDescriptors())
            if (before.count (fd) == 0)
                added.push_back (fd);
        ASSERT_EQ (added.size(), 1u);
        EXPECT_NE (::fcntl (added[0], F_GETFD) & FD_CLOEXEC, 0);
    }
    EXPECT_EQ (openDescriptors(), before);
}
