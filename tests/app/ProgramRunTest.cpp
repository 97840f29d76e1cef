#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include "AppTestHome.h"
#include "DamagedSettingsFiles.h"
#include "support/HangBound.h"
#include "support/ScratchFolder.h"
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <thread>
#include <vector>

// Runs the built program as a child process with HOME in a temporary folder.

namespace
{
    struct Run
    {
        int exitCode = -1; // -1: it did not end by itself (still running at the time limit, or killed by a signal)
        juce::String output;
    };

    // A run of the whole program may take this long, a slow start under Xvfb on a busy machine
    // included; one that has not ended by then fails its test instead of holding the suite.
    constexpr int programTimeLimitMs = 90000;

    using Clock = std::chrono::steady_clock;

    int millisecondsLeft (Clock::time_point deadline)
    {
        return (int) std::max<Clock::rep> (0, std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count());
    }

    // Waits until the process has ended or the deadline has passed; true if it ended. It is left
    // unreaped, so that its process group's number stays its own while the group is killed.
    bool endsBy (pid_t pid, Clock::time_point deadline)
    {
        for (;;)
        {
            siginfo_t info {};
            const auto waited = ::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOHANG | WNOWAIT);
            if ((waited == 0 && info.si_pid == pid) || (waited < 0 && errno != EINTR))
                return true;
            if (millisecondsLeft (deadline) == 0)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    }

    /** Runs the command with its output and errors read together, in a process group of its own, so
        that what it starts (an X server, the program, a shell) ends with it. A command whose output
        has not closed, or that has not ended, within the time limit fails the test that runs it: the
        whole group is asked to end (SIGTERM) and, 5 s later, killed.

        Given a start file, the time limit counts from when the command has written it (the program's
        id, written once it is started), so that a slow start of the X server on a busy machine does
        not eat the program's own time; until then the whole run's limit holds. */
    Run runCommand (const juce::StringArray& command, int timeLimitMs, const juce::File& startFile = {})
    {
        Run run;
        std::vector<std::string> words;
        for (const auto& word : command)
            words.push_back (word.toStdString());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back (word.data());
        argv.push_back (nullptr);

        int output[2];
        if (::pipe (output) != 0)
        {
            ADD_FAILURE() << "no pipe for the program's output";
            return run;
        }

        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::setpgid (0, 0);
            ::dup2 (output[1], STDOUT_FILENO);
            ::dup2 (output[1], STDERR_FILENO);
            ::close (output[0]);
            ::close (output[1]);
            ::execvp (argv[0], argv.data());
            ::_exit (127);
        }
        ::close (output[1]);
        if (pid < 0)
        {
            ::close (output[0]);
            ADD_FAILURE() << "the program could not be started";
            return run;
        }
        ::setpgid (pid, pid); // here too, so that the group is there for a kill whichever side runs first

        bool started = startFile == juce::File();
        auto deadline = Clock::now() + std::chrono::milliseconds (started ? timeLimitMs : programTimeLimitMs);
        const auto startSeen = [&]
        {
            if (! started && startFile.loadFileAsString().trim().getIntValue() > 0)
            {
                started = true;
                deadline = Clock::now() + std::chrono::milliseconds (timeLimitMs);
            }
            return started;
        };

        juce::MemoryOutputStream text;
        for (bool open = true; open;)
        {
            pollfd ready { output[0], POLLIN, 0 };
            const bool waitingForStart = ! startSeen();
            const int left = millisecondsLeft (deadline);
            if (left == 0)
                break;
            const int polled = ::poll (&ready, 1, waitingForStart ? std::min (left, 20) : left);
            if (polled < 0 && errno != EINTR)
                break;
            if (polled <= 0)
                continue;
            char buffer[4096];
            const auto got = ::read (output[0], buffer, sizeof (buffer));
            if (got > 0)
                text.write (buffer, (size_t) got);
            else if (got == 0 || errno != EINTR)
                open = false;
        }
        ::close (output[0]);
        run.output = text.toString();

        bool ended = endsBy (pid, deadline);
        if (! ended && ! started && startSeen())
            ended = endsBy (pid, deadline); // it started just as the whole run's limit passed
        if (! ended)
        {
            ::kill (-pid, SIGTERM); // the command and what it started, which may clean up (the X server its lock)
            endsBy (pid, Clock::now() + std::chrono::seconds (5));
            ::kill (-pid, SIGKILL); // whatever of the group did not end
        }

        int status = 0;
        while (::waitpid (pid, &status, 0) < 0 && errno == EINTR) {}

        if (! ended && ! started)
            ADD_FAILURE() << "the program did not start within " << programTimeLimitMs / 1000 << " s and was killed: "
                          << command.joinIntoString (" ") << "\noutput until then:\n" << run.output;
        else if (! ended)
            ADD_FAILURE() << "the program did not quit within " << timeLimitMs / 1000 << " s and was killed: "
                          << command.joinIntoString (" ") << "\noutput until then:\n" << run.output;
        else if (WIFEXITED (status))
            run.exitCode = WEXITSTATUS (status);
        return run;
    }

    Run runProgram (const AppTestHome& home, const juce::StringArray& arguments, bool withDisplay,
                    const juce::String& shellAfterStart = {}, int timeLimitMs = programTimeLimitMs,
                    const juce::File& programIdFile = {})
    {
        const juce::String app (LUMEN_APP_BINARY);
        juce::StringArray command { "env" };

        if (! withDisplay)
        {
            command.addArray ({ "-u", "DISPLAY", "HOME=" + home.getFolder().getFullPathName(),
                                "TMPDIR=" + home.getFolder().getFullPathName(), app });
            command.addArray (arguments);
        }
        else
        {
            // The program under Xvfb; a shell snippet may act on its window while it runs.
            juce::String script;
            script << "\"$0\" " << arguments.joinIntoString (" ") << " & pid=$!\n";
            if (programIdFile != juce::File())
                script << "echo $pid > '" << programIdFile.getFullPathName() << "'\n";
            script
                   // A search can abort when a window vanishes while the tree is walked, so it is retried.
                   // It stops once the program has ended.
                   << "for i in $(seq 1 40); do\n"
                   << "  win=$(timeout 5 xdotool search --sync --name '^Lumenstation$' 2>/dev/null | head -1)\n"
                   << "  [ -n \"$win\" ] && break; kill -0 $pid 2>/dev/null || break; sleep 0.5\n"
                   << "done\n"
                   << shellAfterStart << "\n"
                   << "wait $pid\n";
            // A random first server number keeps parallel test runs from racing for one display.
            const auto firstServer = juce::String (100 + juce::Random::getSystemRandom().nextInt (800));
            command.addArray ({ "HOME=" + home.getFolder().getFullPathName(), "xvfb-run", "-a", "-n", firstServer,
                                "-s", "-screen 0 1280x800x24", "bash", "-c", script, app });
        }

        return runCommand (command, timeLimitMs, programIdFile);
    }

    // Waits until the process has ended, as far as a hang bound; an ended process that its new
    // parent has not reaped yet counts as ended.
    bool processEnds (int pid)
    {
        const juce::File stat ("/proc/" + juce::String (pid) + "/stat");
        const auto deadline = Clock::now() + std::chrono::milliseconds (LumenTest::hangMs);
        for (;;)
        {
            const auto fields = stat.loadFileAsString().fromLastOccurrenceOf (")", false, false).trim();
            if (fields.isEmpty() || fields.startsWithChar ('Z') || fields.startsWithChar ('X'))
                return true;
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    }

    bool canRunWindows()
    {
        return juce::File ("/usr/bin/xvfb-run").existsAsFile() && juce::File ("/usr/bin/xdotool").existsAsFile();
    }

    juce::StringPairArray readSettings (const juce::File& file)
    {
        juce::StringPairArray values;
        if (auto xml = juce::parseXMLIfTagMatches (file, "PROPERTIES"))
            for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
        return values;
    }
}

TEST (ProgramRun, RepairSwitchQuitsWithItsResultAndOpensNothing)
{
    // The display is taken away: a window would end the run with 2, not with the repair's code.
    const char* commandLines[] = { "--repair-quenta-driver", "--x--repair-quenta-driver=now" };

    for (auto* line : commandLines)
    {
        AppTestHome home;
        const juce::String before ("<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"AppWidth\" val=\"1000\"/></PROPERTIES>\n");
        ASSERT_TRUE (home.getSettingsFile().create().wasOk());
        ASSERT_TRUE (home.getSettingsFile().replaceWithText (before, false, false, "\n"));

        const auto run = runProgram (home, { line }, false);
        // This system has no driver binding to repair: 1, "not needed", in the repair's own log.
        EXPECT_EQ (run.exitCode, 1) << line << "\n" << run.output;
        EXPECT_TRUE (home.getFolder().getChildFile ("Quenta-Fix.log").loadFileAsString().contains ("Result: NotNeeded"));
        EXPECT_EQ (home.getSettingsFile().loadFileAsString(), before);
        EXPECT_FALSE (home.getLogFile().exists());
    }
}

TEST (ProgramRun, NoDisplayExitsWithTwo)
{
    AppTestHome home;
    const auto run = runProgram (home, {}, false);
    EXPECT_EQ (run.exitCode, 2) << run.output;
    EXPECT_TRUE (run.output.contains ("display"));
    EXPECT_FALSE (home.getSettingsFile().exists());
}

// Returns the process id of the program the run started (0 when it never started).
static int runWithoutQuitting (int timeLimitMs)
{
    AppTestHome home;
    const ScratchFolder folder { "program-run" };
    const auto idFile = folder.get().getChildFile ("program.pid");
    const auto run = runProgram (home, {}, true, {}, timeLimitMs, idFile);
    EXPECT_EQ (run.exitCode, -1);
    return idFile.loadFileAsString().getIntValue();
}

// A program that never quits (no --quit-after-ms, and a window on the display) fails its test
// when the run's time limit passes, saying so, instead of holding the suite: the run returns, and
// the program it started has ended.
TEST (ProgramRun, AProgramThatDoesNotQuitFailsItsTestAtTheTimeLimit)
{
    if (! canRunWindows())
    {
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    }

    int program = 0;
    EXPECT_NONFATAL_FAILURE (program = runWithoutQuitting (8000), "the program did not quit within 8 s and was killed");
    ASSERT_GT (program, 0) << "the program was not started";
    EXPECT_TRUE (processEnds (program)) << "the program outlived its run";
}

TEST (ProgramRun, WindowSizeIsStoredAtQuit)
{
    if (! canRunWindows())
    {
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    }

    // quitBy: null for File > Quit, else the signal the system sends to end a program (SIGTERM
    // at a log-out, SIGINT for Ctrl+C), which the program takes as the Quit command.
    struct Case { const char* settingsBefore; const char* resize; const char* width; const char* height; const char* quitBy; };
    const Case cases[] = {
        // no settings file: 800 by 600; a resize is what gets stored
        { nullptr, nullptr, "800", "600", nullptr },
        { nullptr, "1000 650", "1000", "650", nullptr },
        { nullptr, "1000 650", "1000", "650", "TERM" },
        { nullptr, "1040 660", "1040", "660", "INT" },
        // stored sizes are used, and a file that is not XML starts empty
        { "<PROPERTIES><VALUE name=\"AppWidth\" val=\"900\"/><VALUE name=\"AppHeigth\" val=\"700\"/></PROPERTIES>",
          nullptr, "900", "700", nullptr },
        { "\x01\x02 garbage", nullptr, "800", "600", nullptr },
    };

    for (const auto& c : cases)
    {
        AppTestHome home;
        if (c.settingsBefore != nullptr)
        {
            ASSERT_TRUE (home.getSettingsFile().create().wasOk());
            ASSERT_TRUE (home.getSettingsFile().replaceWithText (c.settingsBefore));
        }

        SCOPED_TRACE (juce::String ("settings ") + (c.settingsBefore != nullptr ? "given" : "none")
                      + ", resize " + (c.resize != nullptr ? c.resize : "none")
                      + ", quit by " + (c.quitBy != nullptr ? c.quitBy : "File > Quit"));

        juce::String shell ("xdotool getwindowgeometry $win\n");
        if (c.resize != nullptr)
        {
            // The server has the new size before the quit is asked for (waited for as long as
            // only a hang takes); the program sees the resize before the menu click, since its
            // window's events come in order.
            const auto size = juce::StringArray::fromTokens (c.resize, " ", {});
            shell << "xdotool windowsize $win " << c.resize << "\n"
                  << "for i in $(seq 1 600); do\n"
                  << "  xdotool getwindowgeometry $win | grep -q 'Geometry: " << size[0] << "x" << size[1]
                  << "' && break; sleep 0.1\n"
                  << "done\n";
        }
        if (c.quitBy != nullptr)
        {
            shell << "kill -s " << c.quitBy << " $pid\n";
        }
        else
        {
            // Quit through File > Quit (the menu's last item) as a user would, and again if a busy
            // machine swallowed a try, for as long as only a hang takes (each try waits 5 s).
            shell << "for i in $(seq 1 12); do\n"
                  << "  kill -0 $pid 2>/dev/null || break\n"
                  << "  xdotool mousemove --window $win 20 12 click 1; sleep 1; xdotool key Up Return\n"
                  << "  for j in $(seq 1 40); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
                  << "done\n";
        }

        // No quit timer: a program that does not quit when asked fails at the run's time limit.
        const auto run = runProgram (home, {}, true, shell);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        if (c.quitBy != nullptr)
        {
            EXPECT_TRUE (home.getLogFile().loadFileAsString().contains (juce::String ("QuitSignalWatch::timerCallback : SIG")
                                                                        + c.quitBy + " asked the program to quit"));
        }

        if (c.resize == nullptr) // the window came up at the stored or default size
        {
            EXPECT_TRUE (run.output.contains (juce::String ("Geometry: ") + c.width + "x" + c.height)) << run.output;
        }

        const auto values = readSettings (home.getSettingsFile());
        EXPECT_EQ (values["AppWidth"], c.width);
        EXPECT_EQ (values["AppHeigth"], c.height);
        EXPECT_EQ (values["MidiMonitor_WIDTH"], "800");
        EXPECT_TRUE (home.getLogFile().loadFileAsString().contains ("Lumen Station"));
    }
}

TEST (ProgramRun, CommandLineFormsReachTheProgramAndWhatItDoesNotTakeIsReported)
{
    if (! canRunWindows())
        GTEST_SKIP() << "needs xvfb-run and xdotool";

    // The arguments as a shell gives them; the program quits by itself. devices: the emulated
    // devices it started with (0: the system's ports).
    struct Case { juce::StringArray arguments; int devices; juce::StringArray reported; };
    const Case cases[] = {
        { { "--emulate-devices", "all", "--quit-after-ms", "3000" }, 12, {} },
        { { "--emulate-devices", "'Tarvik, Quenta'", "--bogus", "--quit-after-ms=3000" }, 2,
          { "StartupOptions::parse : unknown argument \"--bogus\", ignored" } },
        { { "--quit-after-ms", "3000", "--emulate-devices" }, 0,
          { "StartupOptions::parse : --emulate-devices needs a value (--emulate-devices=<value> or --emulate-devices <value>), ignored" } },
        // A value the switch cannot take, in both forms; the last value given is taken.
        { { "--quit-after-ms=-5", "--quit-after-ms", "abc", "--quit-after-ms", "3000" }, 0,
          { "StartupOptions::parse : --quit-after-ms takes a positive number of milliseconds, not \"-5\", ignored",
            "StartupOptions::parse : --quit-after-ms takes a positive number of milliseconds, not \"abc\", ignored" } },
    };

    for (const auto& c : cases)
    {
        const auto line = c.arguments.joinIntoString (" ");
        AppTestHome home;
        const auto run = runProgram (home, c.arguments, true);
        EXPECT_EQ (run.exitCode, 0) << line << ": the program quits by itself\n" << run.output;

        const auto log = home.getLogFile().loadFileAsString();
        const auto devices = log.fromFirstOccurrenceOf ("MainComponent::MainComponent : ", false, false)
                                .upToFirstOccurrenceOf (" emulated devices", false, false);
        EXPECT_EQ (devices.getIntValue(), c.devices) << line << "\n" << log;

        juce::StringArray reported;
        for (const auto& outputLine : juce::StringArray::fromLines (run.output))
            if (outputLine.startsWith ("StartupOptions::parse : "))
                reported.add (outputLine);
        EXPECT_EQ (reported.joinIntoString ("\n"), c.reported.joinIntoString ("\n")) << line << "\n" << run.output;
    }
}

TEST (ProgramRun, ADamagedSettingsFileIsSetAsideWithItsMessageInTheLog)
{
    if (! canRunWindows())
        GTEST_SKIP() << "needs xvfb-run and xdotool";

    const auto bytesOf = [] (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        return file.loadFileAsData (bytes) ? std::string (static_cast<const char*> (bytes.getData()), bytes.getSize())
                                           : std::string ("(none)");
    };
    const auto linesFrom = [] (const juce::String& text)
    {
        juce::StringArray lines;
        for (const auto& line : juce::StringArray::fromLines (text))
            if (line.startsWith ("AppSettings::setAsideUnsafeFile : "))
                lines.add (line);
        return lines;
    };

    // The damaged files and the whole one, each started and quit as a user does. The whole one
    // holds a main window of 1000 by 700 and a shown monitor, which no damaged file may give.
    auto cases = DamagedSettingsFiles::ofEachKind (Lumenstation::AppSettings::maxFileBytes);
    const auto& cutInside = cases[0].bytes;
    ASSERT_GT (cutInside.rfind ('<'), cutInside.rfind ('>')) << "the first half ends inside an element";
    cases.push_back ({ "whole", DamagedSettingsFiles::whole });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const bool damaged = c.bytes != DamagedSettingsFiles::whole;
        AppTestHome home;
        const auto file = home.getSettingsFile();
        ASSERT_TRUE (file.create().wasOk());
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

        const auto run = runProgram (home, { "--quit-after-ms", "3000" }, true);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto aside = file.getSiblingFile ("Lumenstation.settings.refused");
        const auto log = home.getLogFile().loadFileAsString();
        const auto values = readSettings (file);

        if (damaged)
        {
            EXPECT_TRUE (bytesOf (aside) == c.bytes) << "the damaged file is set aside unchanged";

            // One line in the log, after this run's start banner, and the same on the terminal
            // (where a debug build's log echoes it once more).
            const auto logged = linesFrom (log);
            const auto line = logged[0];
            EXPECT_EQ (logged.size(), 1) << log;
            EXPECT_TRUE (line.startsWith ("AppSettings::setAsideUnsafeFile : " + file.getFullPathName() + " is not used (")) << line;
            EXPECT_TRUE (line.contains (aside.getFullPathName())) << line;
            EXPECT_GT (log.indexOf (line), log.indexOf ("Lumen Station")) << log;
            auto told = linesFrom (run.output);
            EXPECT_TRUE (told.contains (line)) << run.output;
            told.removeString (line);
            EXPECT_TRUE (told.isEmpty()) << told.joinIntoString ("\n");

            // Started on the defaults, with nothing of the damaged file taken.
            EXPECT_EQ (values["AppWidth"], "800");
            EXPECT_EQ (values["AppHeigth"], "600");
            EXPECT_EQ (values["ShowMidiMonitor"], "0");
            EXPECT_EQ (values["MidiMonitor_WIDTH"], "800");
        }
        else
        {
            EXPECT_FALSE (aside.exists());
            EXPECT_TRUE (linesFrom (run.output).isEmpty()) << run.output;
            EXPECT_TRUE (linesFrom (log).isEmpty()) << log;
            EXPECT_EQ (values["AppWidth"], "1000");
            EXPECT_EQ (values["AppHeigth"], "700");
            EXPECT_EQ (values["ShowMidiMonitor"], "1");
            EXPECT_EQ (values["MidiMonitor_WIDTH"], "400");
        }
    }
}
