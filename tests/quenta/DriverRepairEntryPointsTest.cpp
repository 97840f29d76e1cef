/*
 * Follows a repair from the user's request to the box that reports its outcome.
 * offerDriverRepair() decides whether to ask, starts an elevated copy of the program through
 * ElevatedRelaunch and turns its exit code into a message; runDriverRepairFromCommandLine() is the
 * other end, which recognises the switch and does the work. The platform and the relaunch are
 * global pointers that tests must set before the call and clear afterwards. The launch runs beside
 * the message loop, so tests pump messages until the expected boxes exist. The last two tests
 * start the real program and pass it a simulated tree through a scenario file.
 */
#include "DriverRepairTestTree.h"
#include "devices/quenta/DriverRepairEntryPoints.h"
#include "platform/ScriptedDialogLayer.h"
#include "platform/driverrepair/SystemDriverRepairPlatform.h"
#include "platform/driverrepair/SystemElevatedRelaunch.h"
#include "support/HangBound.h"
#include <gtest/gtest.h>
#include <atomic>
#include <functional>

using namespace Lumenstation;
using namespace Lumenstation::test;
using Icon = DialogLayer::Icon;

namespace
{
    /** An elevated copy that answers a scripted code, optionally held until released. */
    struct ScriptedRelaunch : ElevatedRelaunch
    {
        // Registers itself for as long as it lives. The destructor sets the pointer to null and
        // does not restore an earlier one, so two of these must not overlap, and the object must
        // outlive any launch still in progress.
        ScriptedRelaunch() { ElevatedRelaunch::set (this); }
        ~ScriptedRelaunch() override { ElevatedRelaunch::set (nullptr); }

        int launchAndWait (void*, const juce::String& parameters) override
        {
            // Runs outside the message thread, while the test goes on pumping. The plain string is
            // written before the atomic launches is raised, so a test that has seen the new count
            // can read the string as well.
            lastParameters = parameters;
            runningDuringLaunch = isDriverRepairRunning();
            ++launches;
            // The limit on the wait keeps a failed test from blocking for ever when it leaves
            // before signalling.
            if (holdUntilReleased)
                release.wait (LumenTest::hangMs);
            return code;
        }

        int code = 0;
        bool holdUntilReleased = false;
        juce::WaitableEvent release;
        std::atomic<int> launches { 0 };
        std::atomic<bool> runningDuringLaunch { false };
        juce::String lastParameters;
    };

    /** Records whether a repair was still marked running when each box appeared. */
    struct FlagRecordingDialogs : ScriptedDialogLayer
    {
        void openMessageBox (Icon icon, const juce::String& title, const juce::String& text,
                             const juce::String& button, juce::Component* parent) override
        {
            // Read before the base class is called, so it captures the state at the moment the box
            // opens and not after. Boxes with two buttons do not come through this method, so the
            // indices here are not those of getMessageBoxes().
            runningWhenShown.push_back (isDriverRepairRunning());
            ScriptedDialogLayer::openMessageBox (icon, title, text, button, parent);
        }

        std::vector<bool> runningWhenShown;
    };

    // Keeps only a pointer, so it must be declared after the platform it installs; locals are
    // destroyed in reverse order, which clears the pointer first.
    struct ScopedPlatform
    {
        explicit ScopedPlatform (DriverRepairPlatform& p) { DriverRepairPlatform::set (&p); }
        ~ScopedPlatform() { DriverRepairPlatform::set (nullptr); }
    };

    using LumenTest::pumpUntil;

    const juce::String questionTitle = "Your Quenta needs a quick setup on this version of Windows.";
    const juce::String questionText = "Windows 11 is using a driver that can't start the Quenta. We can switch it to "
                                      "the Windows MIDI driver.\n\nWindows will ask for permission. This takes a few seconds.";
    // The offer shows this when it declines to ask, and the result box shows it for code 1, so
    // both ways must use the same words.
    const juce::String notNeeded = "Your Quenta does not need a driver repair on this computer.";
    const juce::String noQuenta = "No Quenta was found. Please connect it and try again.";
    // Used for code 3 and also for exit codes the program does not know, such as 139.
    const juce::String cannotSetUp = "The Quenta could not be set up. Please unplug it, plug it back in, and try again."
                                     "\n\nIf the problem continues, contact support and include the file %TEMP%\\Quenta-Fix.log.";

    void expectBox (const DialogLayer::MessageBox& box, Icon icon, const juce::String& title, const juce::String& text)
    {
        EXPECT_EQ (box.icon, icon);
        EXPECT_EQ (box.title, title);
        EXPECT_EQ (box.text, text);
    }
}

//==============================================================================
TEST (DriverRepairEntryPoints, TheSwitchIsAPlainCaseSensitiveSubstringOfTheWholeCommandLine)
{
    DriverRepairTestTree t;
    // On this build the repair ends at once with code 1 and a three-line log, so each recognised
    // command line can be counted without adding any device.
    t.tree.buildNumber = "26099";
    ScopedPlatform scoped (t.tree);

    const std::vector<std::pair<const char*, bool>> lines {
        { "--repair-quenta-driver", true },
        { "-x --repair-quenta-driver \"C:\\some file.quenta\"", true },
        { "C:\\x--repair-quenta-driverY.quenta", true },
        { "--REPAIR-QUENTA-DRIVER", false },
        { "--repair-quenta", false },
        { "", false },
    };

    for (const auto& [line, runs] : lines)
    {
        // 42 is none of the repair's codes. Finding it unchanged proves that a command line
        // without the switch leaves the caller's variable alone.
        int result = 42;
        EXPECT_EQ (runDriverRepairFromCommandLine (line, result), runs) << line;
        EXPECT_EQ (result, runs ? 1 : 42) << line;
    }

    EXPECT_EQ (t.logLines().size(), 3 * 3); // header, not-needed and result line per run
}

TEST (DriverRepairEntryPoints, TheOfferAsksWhenNeededAndOtherwiseSaysWhy)
{
    // asked says whether the question is expected and fixNow how it is answered; launches is how
    // often the elevated copy should have started.
    struct Case
    {
        const char* what;
        std::function<void (DriverRepairTestTree&)> setUp;
        bool asked, fixNow;
        int launches;
        std::vector<std::pair<Icon, juce::String>> boxes; // after the first box of a question
    };

    const auto needsRepair = [] (DriverRepairTestTree& t) { t.addNode (quentaParent, 8, 0); t.addNode (quentaMidi1); };

    // Build and package outrank presence: "no Quenta" gets the advice to connect one only where a
    // repair could apply at all. A connected Quenta that works gets the same "not needed" text as
    // an old Windows.
    const std::vector<Case> cases {
        { "needed, not now", needsRepair, true, false, 0, {} },
        { "needed, fix now", needsRepair, true, true, 1, { { Icon::info, "Your Quenta is ready." } } },
        { "working Quenta", [] (auto& t) { t.addNode (quentaParent, 8, 0); t.addNode (quentaMidi1, 8, 0, "usbmidi2"); },
          false, false, 0, { { Icon::info, notNeeded } } },
        { "old Windows", [] (auto& t) { t.tree.buildNumber = "22631"; t.addNode (quentaMidi1); },
          false, false, 0, { { Icon::info, notNeeded } } },
        { "no Quenta", [] (auto&) {}, false, false, 0, { { Icon::info, noQuenta } } },
        // Where the repair never applies, the answer is the one the command-line run gives.
        { "no build number, no Quenta", [] (auto& t) { t.tree.buildReadable = false; },
          false, false, 0, { { Icon::info, notNeeded } } },
        { "old Windows, no Quenta", [] (auto& t) { t.tree.buildNumber = "22631"; },
          false, false, 0, { { Icon::info, notNeeded } } },
        { "no driver package, no Quenta", [] (auto& t) { t.tree.files.clear(); },
          false, false, 0, { { Icon::info, notNeeded } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DriverRepairTestTree t;
        c.setUp (t);
        ScopedPlatform scoped (t.tree);
        ScriptedRelaunch relaunch;
        FlagRecordingDialogs dialogs;
        // Queued in each case, even where no question should come. An unexpected question would
        // then still be answered and show up in the box count.
        dialogs.addOkCancelAnswer (c.fixNow);

        juce::Component parent;
        offerDriverRepair (&parent);
        const auto expectedBoxes = c.boxes.size() + (c.asked ? 1u : 0u);

        // Waiting for the flag as well as the boxes covers the case of "Not now", where no second
        // box marks the end.
        ASSERT_TRUE (pumpUntil ([&] { return dialogs.getMessageBoxes().size() >= expectedBoxes && ! isDriverRepairRunning(); }));
        // Delivers what is still queued, so that a surplus box is counted by the size check that
        // follows instead of appearing after the test.
        LumenTest::handOverPostedMessages();

        const auto boxes = dialogs.getMessageBoxes();
        ASSERT_EQ (boxes.size(), expectedBoxes);
        size_t next = 0;

        if (c.asked)
        {
            expectBox (boxes[0], Icon::question, questionTitle, questionText);
            EXPECT_EQ (boxes[0].button, "Fix now");
            EXPECT_EQ (boxes[0].cancelButton, "Not now");
            next = 1;
        }

        for (const auto& [icon, text] : c.boxes)
            expectBox (boxes[next++], icon, "Repair Driver", text);

        EXPECT_EQ (relaunch.launches.load(), c.launches);
        if (c.launches > 0)
        {
            EXPECT_EQ (relaunch.lastParameters, "--repair-quenta-driver");
            EXPECT_TRUE (relaunch.runningDuringLaunch.load());
        }

        EXPECT_FALSE (isDriverRepairRunning());
        // Even after "Fix now" this process must not touch the device itself. Switching is the job
        // of the elevated copy, which is scripted here and does nothing.
        EXPECT_TRUE (t.tree.callsStartingWith ({ "SetupDi", "DiInstallDevice" }).isEmpty());
    }
}

#if ! JUCE_WINDOWS
TEST (DriverRepairEntryPoints, OnThisSystemTheOfferSaysTheRepairIsNotNeeded)
{
    // The platform is the real one here and not a simulated tree, so this checks the answer a user
    // on a system other than Windows gets: no question, no launch and just the one box.
    SystemDriverRepairPlatform system;
    ScopedPlatform scoped (system);
    ScriptedRelaunch relaunch;
    ScriptedDialogLayer dialogs;

    offerDriverRepair (nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return ! dialogs.getMessageBoxes().empty(); }));
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    expectBox (dialogs.getMessageBoxes()[0], Icon::info, "Repair Driver", notNeeded);
    EXPECT_EQ (relaunch.launches.load(), 0);
}
#endif

TEST (DriverRepairEntryPoints, TheRunningFlagBlocksTheOfferAndIsClearedBeforeTheResultBox)
{
    DriverRepairTestTree t;
    t.addNode (quentaMidi1);
    ScopedPlatform scoped (t.tree);
    ScriptedRelaunch relaunch;
    // Holds launchAndWait() back until the signal below, which gives the test a stretch of time in
    // which the repair is certain to be running.
    relaunch.holdUntilReleased = true;
    relaunch.code = -1;
    FlagRecordingDialogs dialogs;
    dialogs.addOkCancelAnswer (true);

    EXPECT_FALSE (isDriverRepairRunning());
    offerDriverRepair (nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return relaunch.launches.load() == 1; }));
    EXPECT_TRUE (isDriverRepairRunning());

    // While the elevated copy runs, the command does nothing at all.
    const auto callsBefore = t.tree.calls.size();
    offerDriverRepair (nullptr);
    // A second offer might only post its box, so the queue is emptied before the count is checked;
    // otherwise a late box would go unnoticed.
    LumenTest::handOverPostedMessages();
    EXPECT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (t.tree.calls.size(), callsBefore);

    // Lets the held launch return -1, the code for a refused permission request, and the result
    // box follows from that.
    relaunch.release.signal();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.getMessageBoxes().size() == 2; }));

    expectBox (dialogs.getMessageBoxes()[1], Icon::info, "Repair Driver",
               "Setup was cancelled. You can run it again any time from Help > Repair Driver.");
    // Two boxes have appeared but only one was recorded, since the question is not opened through
    // openMessageBox().
    ASSERT_EQ (dialogs.runningWhenShown.size(), 1u);
    // If the flag were still set at this point, a user who starts the repair again while the
    // result box is open would get no reaction.
    EXPECT_FALSE (dialogs.runningWhenShown[0]);
    EXPECT_FALSE (isDriverRepairRunning());
}

TEST (DriverRepairEntryPoints, EveryResultCodeHasItsBox)
{
    // Code 2 is a warning here, whereas the offer shows the same text as plain information. The
    // last two values belong to no known result and must fall back to the box of code 3;
    // -1073741819 is 0xC0000005 read as a signed int, so negative numbers other than -1 and -2 are
    // covered too.
    const std::vector<std::tuple<int, Icon, juce::String>> results {
        { 0, Icon::info, "Your Quenta is ready." },
        { 1, Icon::info, notNeeded },
        { 2, Icon::warning, noQuenta },
        { 3, Icon::warning, cannotSetUp },
        { -1, Icon::info, "Setup was cancelled. You can run it again any time from Help > Repair Driver." },
        { -2, Icon::warning, "The driver repair could not be started. Please try again." },
        { 139, Icon::warning, cannotSetUp },
        { -1073741819, Icon::warning, cannotSetUp },
    };

    for (const auto& [code, icon, text] : results)
    {
        SCOPED_TRACE (code);
        ScriptedDialogLayer dialogs;
        showDriverRepairResult (code);
        // There is no pumping here, so the box must be opened before showDriverRepairResult()
        // returns.
        ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
        expectBox (dialogs.getMessageBoxes()[0], icon, "Repair Driver", text);
        EXPECT_EQ (dialogs.getMessageBoxes()[0].button, "OK");
    }
}

//==============================================================================
// The elevated copy is the real program started as a child process with the switch
// and a simulated device tree named by LUMEN_DRIVER_REPAIR_SIMULATION.
TEST (DriverRepairEntryPoints, TheProgramStartedWithTheSwitchRunsTheRepairAndExitsWithItsCode)
{
    const juce::File program (LUMEN_APP_BINARY);
    ASSERT_TRUE (program.existsAsFile());

    const auto node = [] (const juce::String& id)
    {
        // JSON::toString() adds the quotes and doubles the backslashes of the device id, which
        // would otherwise break the JSON. Status 1024 is 0x400, the problem flag.
        return "{ \"id\": " + juce::JSON::toString (id) + ", \"status\": 1024, \"problem\": 10, \"service\": \"usbaudio\" }";
    };

    // scenario is the inside of a JSON object without its braces. It is appended after a comma, so
    // it must start with a key and must not end with a comma.
    struct Case { const char* what; juce::String scenario; int code; const char* lastLine; };

    const std::vector<Case> cases {
        { "repaired", "\"nodes\": [" + node (quentaMidi1) + "], \"pollsUntilPorts\": 3", 0, "Result: Ok" },
        { "old Windows", "\"build\": \"26099\", \"nodes\": [" + node (quentaMidi1) + "]", 1, "Result: NotNeeded" },
        { "no Quenta", "\"nodes\": []", 2, "Result: NoDevice" },
        { "naming fails", "\"nodes\": [" + node (quentaMidi1) + "], \"failures\": [ { \"call\": "
                          "\"SetupDiSetDeviceRegistryPropertyW\", \"error\": 5 } ]", 3, "Result: Failed" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DriverRepairTestTree t;
        // Becomes the child's HOME and starts out empty, so anything the child saves there is
        // found at the end of the case.
        const auto home = t.folder.getFile().getChildFile ("home");
        ASSERT_TRUE (home.createDirectory());
        const auto scenarioFile = t.folder.getFile().getChildFile ("tree.json");
        // tempPath sends the child's log to the folder that t.logLines() reads. The four
        // backslashes become two in the JSON text and one in the path the child sees.
        scenarioFile.replaceWithText ("{ \"tempPath\": " + juce::JSON::toString (t.tree.tempPath)
                                      + ", \"files\": [ \"C:\\\\Windows\\\\INF\\\\usbmidi2.inf\" ], " + c.scenario + " }");

        // No display: a window would end the run with another code.
        const ScopedEnvironment simulation ("LUMEN_DRIVER_REPAIR_SIMULATION", scenarioFile.getFullPathName().toRawUTF8());
        // The child takes its environment from this process, so these objects have to exist before
        // the launch and stay in scope until the child has exited.
        const ScopedEnvironment noDisplay ("DISPLAY", nullptr);
        const ScopedEnvironment homeFolder ("HOME", home.getFullPathName().toRawUTF8());

        SystemElevatedRelaunch child (program);
        // Blocks until the child has ended, so the log is complete when it is read below.
        EXPECT_EQ (child.launchAndWait (nullptr, "--repair-quenta-driver"), c.code);

        const auto log = t.logLines();
        ASSERT_FALSE (log.isEmpty());
        EXPECT_EQ (log[log.size() - 1], c.lastLine);
        EXPECT_TRUE (home.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty()); // no settings, no log
    }
}

TEST (DriverRepairEntryPoints, FixNowRunsTheElevatedCopyAndShowsItsResult)
{
    // The first copy decides with its own view of the tree; the child reads the same scenario.
    DriverRepairTestTree t;
    t.addNode (quentaMidi1);
    ScopedPlatform scoped (t.tree);

    const auto scenarioFile = t.folder.getFile().getChildFile ("tree.json");
    // The scenario gives no service: only the decision whether to offer the repair looks at it,
    // and that is made here on t.tree. The child just repairs what it finds.
    scenarioFile.replaceWithText ("{ \"tempPath\": " + juce::JSON::toString (t.tree.tempPath)
                                  + ", \"files\": [ \"C:\\\\Windows\\\\INF\\\\usbmidi2.inf\" ], \"nodes\": [ { \"id\": "
                                  + juce::JSON::toString (quentaMidi1) + ", \"status\": 1024, \"problem\": 10 } ] }");
    const ScopedEnvironment simulation ("LUMEN_DRIVER_REPAIR_SIMULATION", scenarioFile.getFullPathName().toRawUTF8());
    const ScopedEnvironment noDisplay ("DISPLAY", nullptr);

    SystemElevatedRelaunch childProgram { juce::File (LUMEN_APP_BINARY) };
    // Registers a local object by hand, so the pointer has to be cleared on each way out of this
    // test.
    ElevatedRelaunch::set (&childProgram);
    FlagRecordingDialogs dialogs;
    dialogs.addOkCancelAnswer (true);

    offerDriverRepair (nullptr);
    // The outcome is stored and asserted only after the pointer has been cleared. A failing
    // ASSERT_TRUE returns at once and would leave the global pointing at a destroyed object.
    const bool finished = pumpUntil ([&] { return dialogs.getMessageBoxes().size() == 2; });
    ElevatedRelaunch::set (nullptr);
    ASSERT_TRUE (finished);

    expectBox (dialogs.getMessageBoxes()[1], Icon::info, "Repair Driver", "Your Quenta is ready.");
    // This line comes from the child, which shares only the temp folder with this process. The
    // nodes in t.tree are not changed by the repair.
    EXPECT_EQ (t.logLines()[t.logLines().size() - 1], "Result: Ok");
    EXPECT_FALSE (isDriverRepairRunning());
}
