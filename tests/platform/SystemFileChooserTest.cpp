#include <gtest/gtest.h>

#include "platform/SystemFileChooser.h"
#include "support/HangBound.h"
#include "support/ScratchFolder.h"
#include "support/ThreadWakes.h"

#include "platform/DesktopWindows.h"
#include "platform/SpawnedProgram.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Lumenstation;

namespace
{
    /** The desktop's chooser programs, first on the PATH, where the program looks for them: each
        (zenity and kdialog) notes its name, the folder it was started in, its arguments and its
        process id, then answers as the test told it in the file `answer`: a path (printed, exit
        0), `cancel` (exit 1, nothing printed) or `hold` (stays open until it is ended). A KDE
        session is named or not (KDE_FULL_SESSION), which tells which one the program runs. */
    class StandInChooser
    {
    public:
        StandInChooser()
        {
            const auto dir = folder.get().getFullPathName();
            for (auto* program : { "zenity", "kdialog" })
            {
                const auto script = folder.get().getChildFile (program);
                script.replaceWithText ("#!/bin/sh\n"
                                        "echo " + juce::String (program) + " > '" + dir + "/program'\n"
                                        "pwd > '" + dir + "/cwd'\n"
                                        "printf '%s\\n' \"$@\" > '" + dir + "/args'\n"
                                        "echo $$ > '" + dir + "/pid'\n"
                                        "ls -l /proc/$$/fd > '" + dir + "/fds'\n"
                                        "answer=$(cat '" + dir + "/answer')\n"
                                        "case \"$answer\" in\n"
                                        "  cancel) exit 1 ;;\n"
                                        "  hold) exec sleep 600 ;;\n"
                                        "  *) printf '%s\\n' \"$answer\" ;;\n"
                                        "esac\n", false, false, "\n");
                script.setExecutePermission (true);
            }
            oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
            ::setenv ("PATH", (dir + ":" + oldPath).toRawUTF8(), 1);
            kdeSession (false);
        }

        ~StandInChooser()
        {
            ::setenv ("PATH", oldPath.toRawUTF8(), 1);
            ::unsetenv ("KDE_FULL_SESSION");
        }

        static void kdeSession (bool on)
        {
            if (on)
                ::setenv ("KDE_FULL_SESSION", "true", 1);
            else
                ::unsetenv ("KDE_FULL_SESSION");
        }

        /** The next answer; what the last run noted is cleared. */
        void answer (const juce::String& text) const
        {
            for (auto* name : { "program", "cwd", "args", "pid", "fds" })
                folder.get().getChildFile (name).deleteFile();
            folder.get().getChildFile ("answer").replaceWithText (text);
        }
        juce::String program() const { return noted ("program").trim(); }
        juce::StringArray arguments() const { return juce::StringArray::fromLines (noted ("args").trimEnd()); }
        juce::String startedIn() const { return noted ("cwd").trim(); }
        int processId() const { return noted ("pid").getIntValue(); }
        /** Its open descriptors as `ls -l` lists them: "<number> -> <what it is>". */
        juce::StringArray descriptors() const
        {
            juce::StringArray found;
            for (const auto& line : juce::StringArray::fromLines (noted ("fds")))
                if (line.contains (" -> "))
                    found.add (line.upToFirstOccurrenceOf (" -> ", false, false).fromLastOccurrenceOf (" ", false, false)
                               + " -> " + line.fromFirstOccurrenceOf (" -> ", false, false));
            return found;
        }
        /** Once it wrote its process id: the file exists from the moment the shell opens it, before
            the id is in it, and a chooser ended in between leaves it empty. */
        bool started() const { return processId() > 0; }

    private:
        juce::String noted (const char* name) const { return folder.get().getChildFile (name).loadFileAsString(); }

        ScratchFolder folder { "stand-in-chooser" };
        juce::String oldPath;
    };

    /** What a descriptor's link in /proc names: a path, "pipe:[inode]", "socket:[inode]". */
    juce::String linkOf (const juce::String& link)
    {
        char target[512] = {};
        const auto n = ::readlink (link.toRawUTF8(), target, sizeof (target) - 1);
        return n > 0 ? juce::String::fromUTF8 (target, (int) n) : juce::String();
    }

    /** Gone, or ended and not yet reaped. */
    bool processEnded (int pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        return stat.isEmpty() || stat.fromLastOccurrenceOf (")", false, false).trim().startsWith ("Z");
    }
}

// Each kind of chooser asks the desktop's chooser program (zenity, or kdialog in a KDE session)
// with its title, pattern and starting place: the folder it is given, with no name where it
// starts in a folder and the proposed name where it starts at a file (zenity: --filename=<folder>/
// or <folder>/<name>; kdialog: that path); a folder that does not exist starts it in the nearest
// folder above that does, still with no name. The path it answers is the file chosen, also where
// the chooser answered and ended before the program first looked at it; the program keeps its
// working folder, and the chooser gets none of the program's descriptors but its standard three.
TEST (SystemFileChooser, AsksTheSystemsChooserAndTakesItsAnswer)
{
    StandInChooser standIn;
    ScratchFolder files ("chooser-files");
    const auto projects = files.get().getChildFile ("projects");
    const auto downloads = files.get().getChildFile ("downloads");
    const auto documents = files.get().getChildFile ("Documents");   // never made
    ASSERT_TRUE (projects.createDirectory() && downloads.createDirectory());
    ASSERT_TRUE (projects.getChildFile ("first.tarvik").replaceWithText ("x"));
    const auto p = projects.getFullPathName(), d = downloads.getFullPathName(), f = files.get().getFullPathName();

    using Kind = FileChooserWindow::Kind;
    struct Row
    {
        bool kde;
        Kind kind;
        juce::String title;
        ChooserStart start;
        juce::String patterns;
        juce::StringArray expected, absent;
    };
    const juce::String load = "Choose a file to load...", save = "Choose a file to save...",
                       folder = "Please select the location into which you would like to download the new version";
    const Row rows[] = {
        { false, Kind::open, load, ChooserStart::atFile (projects.getChildFile ("first.tarvik")), "*.tarvik",
          { "--file-selection", "--title=" + load, "--file-filter=*.tarvik", "--filename=" + p + "/first.tarvik" },
          { "--save", "--directory", "--confirm-overwrite" } },
        { false, Kind::open, load, ChooserStart::inFolder (projects), "*.syx",
          { "--file-selection", "--title=" + load, "--file-filter=*.syx", "--filename=" + p + "/" },
          { "--save", "--directory" } },
        { false, Kind::save, save, ChooserStart::atFile (projects.getChildFile ("new.tarvik")), "*.tarvik",
          { "--file-selection", "--save", "--confirm-overwrite", "--title=" + save,
            "--file-filter=*.tarvik", "--filename=" + p + "/new.tarvik" },
          { "--directory" } },
        { false, Kind::save, save, ChooserStart::inFolder (projects), "*.brisel",
          { "--file-selection", "--save", "--confirm-overwrite", "--file-filter=*.brisel", "--filename=" + p + "/" },
          { "--directory", "--filename=projects", "--filename=" + p } },
        { false, Kind::save, save, ChooserStart::inFolder (documents), "*.brisel",
          { "--save", "--filename=" + f + "/" },
          { "--filename=" + f + "/Documents", "--filename=" + documents.getFullPathName() + "/" } },
        { false, Kind::save, save, ChooserStart::atFile (documents.getChildFile ("deeper/new.tarvik")), "*.tarvik",
          { "--save", "--filename=" + f + "/new.tarvik" }, {} },
        { false, Kind::folder, folder, ChooserStart::inFolder (downloads), {},
          { "--file-selection", "--directory", "--title=" + folder, "--filename=" + d + "/" },
          { "--save" } },
        { true, Kind::open, load, ChooserStart::atFile (projects.getChildFile ("first.tarvik")), "*.tarvik",
          { "--title=" + load, "--getopenfilename", p + "/first.tarvik", "(*.tarvik)" },
          { "--file-selection", "--getsavefilename" } },
        { true, Kind::save, save, ChooserStart::atFile (projects.getChildFile ("new.tarvik")), "*.tarvik",
          { "--title=" + save, "--getsavefilename", p + "/new.tarvik", "(*.tarvik)" },
          { p, p + "/" } },
        { true, Kind::save, save, ChooserStart::inFolder (projects), "*.brisel",
          { "--getsavefilename", p + "/", "(*.brisel)" },
          { p + "/projects" } },
        { true, Kind::save, save, ChooserStart::inFolder (documents), "*.brisel",
          { "--getsavefilename", f + "/", "(*.brisel)" },
          { f + "/Documents", documents.getFullPathName() + "/" } },
        { true, Kind::folder, folder, ChooserStart::inFolder (downloads), {},
          { "--title=" + folder, "--getexistingdirectory", d + "/" },
          { "--getsavefilename", "()" } },
    };

    // Descriptors of the program's that a started program would inherit: no close-on-exec.
    int pipeEnds[2] = { -1, -1 }, socketEnds[2] = { -1, -1 };
    ASSERT_EQ (::pipe (pipeEnds), 0);
    ASSERT_EQ (::socketpair (AF_UNIX, SOCK_STREAM, 0, socketEnds), 0);
    const auto opened = ::open (files.get().getChildFile ("held open").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE (opened, 0);
    juce::StringArray held;
    for (const auto fd : { pipeEnds[0], pipeEnds[1], socketEnds[0], socketEnds[1], opened })
        held.add (linkOf ("/proc/self/fd/" + juce::String (fd)));

    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    for (const auto endedFirst : { false, true })
    {
        // Where the chooser answered and ended before the program first looked at it: the test
        // lets the chooser end (without reaping it) before the program goes on from its start.
        if (endedFirst)
            SpawnedProgram::startedHook() = [] (int pid)
            {
                siginfo_t info {};
                while (::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {}
            };

        for (const auto& row : rows)
        {
            SCOPED_TRACE ((row.kde ? "kdialog: " : "zenity: ") + row.title + " at " + row.start.getPlace().getFullPathName()
                          + (endedFirst ? ", the chooser ended before the first look" : ""));
            StandInChooser::kdeSession (row.kde);
            ASSERT_TRUE (SystemFileChooser::isAvailable());
            const auto answer = files.get().getChildFile ("chosen " + row.title.substring (0, 8));
            standIn.answer (answer.getFullPathName());

            const auto chosen = SystemFileChooser::run (row.kind, row.title, row.start, row.patterns);

            EXPECT_TRUE (chosen.has_value()) << "no file chosen; asked " << standIn.arguments().joinIntoString (" ").toStdString();
            EXPECT_EQ (chosen.value_or (juce::File()), answer);
            EXPECT_EQ (standIn.program(), row.kde ? "kdialog" : "zenity");
            const auto args = standIn.arguments();
            for (const auto& arg : row.expected)
                EXPECT_TRUE (args.contains (arg)) << arg.toStdString() << " not in " << args.joinIntoString (" ").toStdString();
            for (const auto& arg : row.absent)
                EXPECT_FALSE (args.contains (arg)) << arg.toStdString() << " in " << args.joinIntoString (" ").toStdString();
            EXPECT_EQ (standIn.startedIn(), workingFolder.getFullPathName());
            EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingFolder);
            for (const auto& descriptor : standIn.descriptors())
                EXPECT_FALSE (held.contains (descriptor.fromFirstOccurrenceOf (" -> ", false, false)))
                    << "the chooser holds the program's " << descriptor.toStdString();
        }
    }
    SpawnedProgram::startedHook() = nullptr;
    for (const auto fd : { pipeEnds[0], pipeEnds[1], socketEnds[0], socketEnds[1], opened })
        ::close (fd);
}

// The chooser's cancel (no answer, an exit code of 1) chooses nothing; a quit while it is open
// (which ends every modal state) ends it and its process.
TEST (SystemFileChooser, CancelAndQuitChooseNothing)
{
    StandInChooser standIn;
    ScratchFolder files ("chooser-files");
    ASSERT_TRUE (SystemFileChooser::isAvailable());

    standIn.answer ("cancel");
    EXPECT_FALSE (SystemFileChooser::run (FileChooserWindow::Kind::open, "Choose a file to load...", ChooserStart::inFolder (files.get()), "*.tarvik"));

    standIn.answer ("hold");
    std::function<void()> quitOnceOpen;
    quitOnceOpen = [&]
    {
        if (standIn.started())
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        else
            juce::Timer::callAfterDelay (10, quitOnceOpen);
    };
    juce::MessageManager::callAsync (quitOnceOpen);

    EXPECT_FALSE (SystemFileChooser::run (FileChooserWindow::Kind::save, "Choose a file to save...", ChooserStart::inFolder (files.get()), "*.tarvik"));
    const auto pid = standIn.processId();
    ASSERT_GT (pid, 0);
    EXPECT_TRUE (LumenTest::pumpUntil ([pid] { return processEnded (pid); })) << "the chooser's process still runs";
}

// A chooser that stands open (the system's, its process waiting for the user; or a window of the
// program run modally, as its own chooser is) wakes the program only for what happens: its watch
// of the chooser's process and its timers, some twenty times a second. A loop that looked for
// messages every millisecond woke it hundreds of times a second for nothing, a tenth of a core.
TEST (SystemFileChooser, AnOpenChooserWakesTheProgramOnlyForWhatHappens)
{
    /** Measures the message thread's wake-ups over the second after `isOpen` first holds, then
        ends every modal state, as a quit does. */
    struct Measure
    {
        std::function<bool()> isOpen;
        long first = -1, last = -1;

        void start()
        {
            if (! isOpen())
            {
                juce::Timer::callAfterDelay (10, [this] { start(); });
                return;
            }
            first = LumenTest::wakesOfThisThread();
            juce::Timer::callAfterDelay (1000, [this]
            {
                last = LumenTest::wakesOfThisThread();
                juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            });
        }
    };

    StandInChooser standIn;
    ScratchFolder files ("chooser-files");
    ASSERT_TRUE (SystemFileChooser::isAvailable());

    for (const bool systemChooser : { true, false })
    {
        SCOPED_TRACE (systemChooser ? "the system's chooser" : "a window of the program run modally");
        Measure measure;
        juce::Component window;
        if (systemChooser)
        {
            standIn.answer ("hold");
            measure.isOpen = [&] { return standIn.started(); };
            juce::MessageManager::callAsync ([&] { measure.start(); });
            EXPECT_FALSE (SystemFileChooser::run (FileChooserWindow::Kind::open, "Choose a file to load...",
                                                  ChooserStart::inFolder (files.get()), "*.tarvik"));
        }
        else
        {
            measure.isOpen = [&] { return window.isCurrentlyModal(); };
            juce::MessageManager::callAsync ([&] { measure.start(); });
            window.setVisible (true);
            window.enterModalState (false);
            EXPECT_EQ (runModalLoop (window), 0);
        }

        ASSERT_GE (measure.last, measure.first);
        EXPECT_LT (measure.last - measure.first, 100) << "wake-ups of the program in the second the chooser stood open";
    }
}
