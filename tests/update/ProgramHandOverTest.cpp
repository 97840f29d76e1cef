#include "platform/ProgramHandOver.h"
#include "update/DalvesterDownloadAndInstallThread.h"
#include "UpdateTestSupport.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

using namespace Lumenstation;

TEST (ProgramHandOverTest, WindowsCommandLineQuotesThePathAndRefusesUnsafeOnes)
{
    EXPECT_EQ (ProgramHandOver::windowsCommandLine ("C:\\Users\\Ann\\Apps\\Lumenstation.exe").value_or ("none"),
               "cmd.exe /c\"@echo off & for /l %a in (0) do ( tasklist | find \"Lumenstation.exe\" >nul & ( if errorlevel 1 ( "
               "\"C:\\Users\\Ann\\Apps\\Lumenstation.exe\" & exit /b ) else ( timeout /t 10 >nul ) ) )\"");

    EXPECT_FALSE (ProgramHandOver::windowsCommandLine ("C:\\%TEMP%\\x.exe").has_value());
    EXPECT_FALSE (ProgramHandOver::windowsCommandLine ("C:\\a\" & del x\\x.exe").has_value());
}

TEST (ProgramHandOverTest, LinuxHandOverStartsTheProgramOnlyAfterTheWaitedProcessEnded)
{
    // The old process runs until the test ends it, however long the machine takes meanwhile.
    pid_t sleeper = 0;
    const char* argv[] = { "sleep", "3600", nullptr };
    ASSERT_EQ (posix_spawnp (&sleeper, "sleep", nullptr, nullptr, const_cast<char* const*> (argv), nullptr), 0);

    // The program started writes whether the old process was still there when it started: the
    // order of the two, whenever the machine gets round to either.
    juce::TemporaryFile marker, script (".sh");
    marker.getFile().deleteFile();
    script.getFile().replaceWithText ("#!/bin/sh\nif kill -0 " + juce::String ((int) sleeper) + " 2>/dev/null; then echo running; else echo ended; fi > \""
                                      + marker.getFile().getFullPathName() + "\"\n", false, false, "\n");
    script.getFile().setExecutePermission (true);

    SystemProgramHandOver handOver ((int) sleeper);
    EXPECT_TRUE (handOver.launchAfterExit (script.getFile()));
    EXPECT_FALSE (handOver.launchAfterExit (script.getFile().getParentDirectory())) << "a folder is not started";

    // A hand-over that does not wait gets a moment to start the program while the old process
    // runs. What decides is the order the program recorded, so a busy machine can only hide such
    // a fault here, never fail a hand-over that waits.
    juce::Thread::sleep (300);
    kill (sleeper, SIGKILL);
    int status = 0;
    waitpid (sleeper, &status, 0);
    ASSERT_TRUE (test::pumpUntil ([&] { return marker.getFile().loadFileAsString().endsWithChar ('\n'); }));
    EXPECT_EQ (marker.getFile().loadFileAsString().trim(), "ended") << "started while the old process still ran";
}

TEST (ProgramHandOverTest, LaunchAfterExitHandsOverExistingFilesAndQuits)
{
    test::RecordingHandOver recorder;
    int quits = 0;
    ProgramHandOver::set (&recorder);
    UpdateEnvironment::setQuitRequest ([&] { ++quits; });
    UpdateEnvironment::setHandsOverPrograms (true);

    juce::TemporaryFile program;
    program.getFile().create();
    launchAfterExit (juce::File());
    launchAfterExit (program.getFile().getParentDirectory());
    EXPECT_TRUE (recorder.launched.empty());
    EXPECT_EQ (quits, 0);

    launchAfterExit (program.getFile());
    ASSERT_EQ (recorder.launched.size(), 1u);
    EXPECT_EQ (recorder.launched[0], program.getFile());
    EXPECT_EQ (quits, 1);

    ProgramHandOver::set (nullptr);
    UpdateEnvironment::setQuitRequest (nullptr);
    UpdateEnvironment::setHandsOverPrograms (UpdateEnvironment::systemHandsOverPrograms);
}

TEST (ProgramHandOverTest, WhereProgramsAreNotHandedOverTheUserIsToldAndNothingQuits)
{
    EXPECT_EQ (UpdateEnvironment::handsOverPrograms(), UpdateEnvironment::systemHandsOverPrograms);
   #if ! JUCE_WINDOWS
    EXPECT_FALSE (UpdateEnvironment::handsOverPrograms()) << "a Windows program is not started here";
   #endif

    test::RecordingHandOver recorder;
    ScriptedDialogLayer dialogs;
    int quits = 0;
    ProgramHandOver::set (&recorder);
    UpdateEnvironment::setQuitRequest ([&] { ++quits; });
    UpdateEnvironment::setHandsOverPrograms (false);

    juce::TemporaryFile program;
    program.getFile().create();
    launchAfterExit (program.getFile());
    ASSERT_TRUE (test::pumpUntil ([&] { return ! dialogs.getMessageBoxes().empty(); }));

    EXPECT_TRUE (recorder.launched.empty());
    EXPECT_EQ (quits, 0);
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "New Version Available");
    EXPECT_TRUE (dialogs.getMessageBoxes()[0].text.contains (program.getFile().getFullPathName()));
    EXPECT_TRUE (dialogs.getMessageBoxes()[0].text.contains ("installed by hand"));

    ProgramHandOver::set (nullptr);
    UpdateEnvironment::setQuitRequest (nullptr);
    UpdateEnvironment::setHandsOverPrograms (UpdateEnvironment::systemHandsOverPrograms);
}
