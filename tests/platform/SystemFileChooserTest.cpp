#include <gtest/gtest.h>

#include "platform/SystemFileChooser.h"
#include "support/HangBound.h"
#include "support/ScratchFolder.h"

#include <cstdlib>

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
            for (auto* name : { "program", "cwd", "args", "pid" })
                folder.get().getChildFile (name).deleteFile();
            folder.get().getChildFile ("answer").replaceWithText (text);
        }
        juce::String program() const { return noted ("program").trim(); }
        juce::StringArray arguments() const { return juce::StringArray::fromLines (noted ("args").trimEnd()); }
        juce::String startedIn() const { return noted ("cwd").trim(); }
        int processId() const { return noted ("pid").getIntValue(); }
        bool started() const { return folder.get().getChildFile ("pid").existsAsFile(); }

    private:
        juce::String noted (const char* name) const { return folder.get().getChildFile (name).loadFileAsString(); }

        ScratchFolder folder { "stand-in-chooser" };
        juce::String oldPath;
    };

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
// or <folder>/<name>; kdialog: that path). The path it answers is the file chosen; the program
// keeps its working folder.
TEST (SystemFileChooser, AsksTheSystemsChooserAndTakesItsAnswer)
{
    StandInChooser standIn;
    ScratchFolder files ("chooser-files");
    const auto projects = files.get().getChildFile ("projects");
    const auto downloads = files.get().getChildFile ("downloads");
    ASSERT_TRUE (projects.createDirectory() && downloads.createDirectory());
    ASSERT_TRUE (projects.getChildFile ("first.tarvik").replaceWithText ("x"));
    const auto p = projects.getFullPathName(), d = downloads.getFullPathName();

    using Kind = FileChooserWindow::Kind;
    struct Row
    {
        bool kde;
        Kind kind;
        juce::String title;
        juce::File start;
        juce::String patterns;
        juce::StringArray expected, absent;
    };
    const juce::String load = "Choose a file to load...", save = "Choose a file to save...",
                       folder = "Please select the location into which you would like to download the new version";
    const Row rows[] = {
        { false, Kind::open, load, projects.getChildFile ("first.tarvik"), "*.tarvik",
          { "--file-selection", "--title=" + load, "--file-filter=*.tarvik", "--filename=" + p + "/first.tarvik" },
          { "--save", "--directory", "--confirm-overwrite" } },
        { false, Kind::open, load, projects, "*.syx",
          { "--file-selection", "--title=" + load, "--file-filter=*.syx", "--filename=" + p + "/" },
          { "--save", "--directory" } },
        { false, Kind::save, save, projects.getChildFile ("new.tarvik"), "*.tarvik",
          { "--file-selection", "--save", "--confirm-overwrite", "--title=" + save,
            "--file-filter=*.tarvik", "--filename=" + p + "/new.tarvik" },
          { "--directory" } },
        { false, Kind::save, save, projects, "*.brisel",
          { "--file-selection", "--save", "--confirm-overwrite", "--file-filter=*.brisel", "--filename=" + p + "/" },
          { "--directory", "--filename=projects", "--filename=" + p } },
        { false, Kind::folder, folder, downloads, {},
          { "--file-selection", "--directory", "--title=" + folder, "--filename=" + d + "/" },
          { "--save" } },
        { true, Kind::open, load, projects.getChildFile ("first.tarvik"), "*.tarvik",
          { "--title=" + load, "--getopenfilename", p + "/first.tarvik", "(*.tarvik)" },
          { "--file-selection", "--getsavefilename" } },
        { true, Kind::save, save, projects.getChildFile ("new.tarvik"), "*.tarvik",
          { "--title=" + save, "--getsavefilename", p + "/new.tarvik", "(*.tarvik)" },
          { p, p + "/" } },
        { true, Kind::save, save, projects, "*.brisel",
          { "--getsavefilename", p + "/", "(*.brisel)" },
          { p + "/projects" } },
        { true, Kind::folder, folder, downloads, {},
          { "--title=" + folder, "--getexistingdirectory", d + "/" },
          { "--getsavefilename", "()" } },
    };

    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    for (const auto& row : rows)
    {
        SCOPED_TRACE ((row.kde ? "kdialog: " : "zenity: ") + row.title + " at " + row.start.getFullPathName());
        StandInChooser::kdeSession (row.kde);
        ASSERT_TRUE (SystemFileChooser::isAvailable());
        const auto answer = files.get().getChildFile ("chosen " + row.title.substring (0, 8));
        standIn.answer (answer.getFullPathName());

        const auto chosen = SystemFileChooser::run (row.kind, row.title, row.start, row.patterns);

        ASSERT_TRUE (chosen.has_value()) << standIn.arguments().joinIntoString (" ").toStdString();
        EXPECT_EQ (*chosen, answer);
        EXPECT_EQ (standIn.program(), row.kde ? "kdialog" : "zenity");
        const auto args = standIn.arguments();
        for (const auto& arg : row.expected)
            EXPECT_TRUE (args.contains (arg)) << arg.toStdString() << " not in " << args.joinIntoString (" ").toStdString();
        for (const auto& arg : row.absent)
            EXPECT_FALSE (args.contains (arg)) << arg.toStdString() << " in " << args.joinIntoString (" ").toStdString();
        EXPECT_EQ (standIn.startedIn(), workingFolder.getFullPathName());
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingFolder);
    }
}

// The chooser's cancel (no answer, an exit code of 1) chooses nothing; a quit while it is open
// (which ends every modal state) ends it and its process.
TEST (SystemFileChooser, CancelAndQuitChooseNothing)
{
    StandInChooser standIn;
    ScratchFolder files ("chooser-files");
    ASSERT_TRUE (SystemFileChooser::isAvailable());

    standIn.answer ("cancel");
    EXPECT_FALSE (SystemFileChooser::run (FileChooserWindow::Kind::open, "Choose a file to load...", files.get(), "*.tarvik"));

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

    EXPECT_FALSE (SystemFileChooser::run (FileChooserWindow::Kind::save, "Choose a file to save...", files.get(), "*.tarvik"));
    const auto pid = standIn.processId();
    ASSERT_GT (pid, 0);
    EXPECT_TRUE (LumenTest::pumpUntil ([pid] { return processEnded (pid); })) << "the chooser's process still runs";
}
