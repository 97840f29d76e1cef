/*
 * Runs DriverRepairEngine against a simulated device tree and checks what it returns, what it
 * writes to the log and which system calls it makes. Each test first fills a DriverRepairTestTree
 * with device nodes and, where needed, scripts failures, port timing or a build number on its tree
 * member; only then does the engine run. The tree records calls and keeps its own clockMs, so both
 * the order of the steps and the length of a wait can be compared exactly. Log lines are compared
 * word for word, so changing the engine's wording means changing the expectations here.
 */
#include "DriverRepairTestTree.h"
#include "devices/quenta/DriverRepairEngine.h"
#include "platform/MidiPortMatchesUsbId.h"
#include "platform/driverrepair/SystemDriverRepairPlatform.h"
#include <gtest/gtest.h>
#include <functional>

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
    // Prefixes for callsStartingWith(). "SetupDi" also matches calls that merely read, such as the
    // one fetching the device name, so an empty match means that no device was even opened.
    const juce::StringArray deviceChangingCalls { "SetupDi", "DiInstallDevice" };
    // Fits only runs on build 26100. A test that changes buildNumber has to spell out its own
    // first line.
    const juce::String header = "==== 2026-12-13 07:40:39  APPLY  build 26100";

    // The defaults are what a node added by addNode() with an id alone reports before the repair:
    // problem 10 and the short name.
    juce::String beforeLine (const juce::String& id, int problem = 10, const juce::String& name = "Quenta")
    {
        return "  Before: " + id + "  problem=" + juce::String (problem) + "  name='" + name + "'";
    }

    // Problem and name are fixed because this line is only expected once an interface has been
    // switched, named and restarted. It also appears in runs that later fail while waiting for the
    // ports.
    juce::String afterLine (const juce::String& id)
    {
        return "  After: " + id + "  problem=0  name='Dalvester Quenta'";
    }

    // Lets one list mix plain literals with lines built from juce::String, since each element is
    // converted on its way in.
    juce::StringArray strings (std::initializer_list<juce::String> list)
    {
        juce::StringArray result;
        for (const auto& s : list)
            result.add (s);
        return result;
    }
}

//==============================================================================
// Runs that end before any device is touched.
TEST (DriverRepairEngine, RunsThatChangeNothingLogWhyAndAnswerTheirCode)
{
    // The log member holds the complete expected file, so an extra line fails the case just as a
    // missing one does.
    struct Case
    {
        const char* what;
        std::function<void (DriverRepairTestTree&)> setUp;
        DriverRepairResult result;
        juce::StringArray log;
    };

    // The first two cases sit on either side of the condition: build 26099 fails although the
    // package is there, and 26100 fails because it is not. An unreadable build counts as 0 and so
    // as too old. The long Windows folder has 3 + 237 = 240 characters, and the package then
    // counts as absent instead of raising an error. A device list that keeps growing while it is
    // read ends as zero devices, hence NoDevice and not Failed.
    const std::vector<Case> cases {
        { "build 26099 with the package",
          [] (auto& t) { t.tree.buildNumber = "26099"; t.addNode (quentaMidi1); },
          DriverRepairResult::NotNeeded,
          strings ({ "==== 2026-12-13 07:40:39  APPLY  build 26099", "Not needed: build 26099, usbmidi2.inf present=true",
                   "Result: NotNeeded" }) },
        { "build 26100 without the package",
          [] (auto& t) { t.tree.files.clear(); t.addNode (quentaMidi1); },
          DriverRepairResult::NotNeeded,
          strings ({ "==== 2026-12-13 07:40:39  APPLY  build 26100", "Not needed: build 26100, usbmidi2.inf present=false",
                   "Result: NotNeeded" }) },
        { "unreadable build number",
          [] (auto& t) { t.tree.buildReadable = false; t.addNode (quentaMidi1); },
          DriverRepairResult::NotNeeded,
          strings ({ "==== 2026-12-13 07:40:39  APPLY  build 0", "Not needed: build 0, usbmidi2.inf present=true",
                   "Result: NotNeeded" }) },
        { "Windows folder too long for the package path",
          [] (auto& t) { t.tree.windowsDirectory = "C:\\" + juce::String::repeatedString ("w", 237); t.addNode (quentaMidi1); },
          DriverRepairResult::NotNeeded,
          strings ({ "==== 2026-12-13 07:40:39  APPLY  build 26100", "Not needed: build 26100, usbmidi2.inf present=false",
                   "Result: NotNeeded" }) },
        { "no Quenta plugged in",
          [] (auto& t) { t.addNode ("USB\\VID_1397&PID_12CE&MI_00\\1"); t.addNode (quentaParent); },
          DriverRepairResult::NoDevice,
          strings ({ "==== 2026-12-13 07:40:39  APPLY  build 26100", "Found 0 device(s)", "Result: NoDevice" }) },
        { "device list keeps growing",
          [] (auto& t) { t.tree.listGrows = 3; t.addNode (quentaMidi1); },
          DriverRepairResult::NoDevice,
          strings ({ "==== 2026-12-13 07:40:39  APPLY  build 26100", "Found 0 device(s)", "Result: NoDevice" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DriverRepairTestTree t;
        c.setUp (t);

        EXPECT_EQ (DriverRepairEngine (t.tree).runDriverRepair(), c.result);
        EXPECT_EQ (t.logLines(), c.log);
        EXPECT_TRUE (t.tree.callsStartingWith (deviceChangingCalls).isEmpty());
        // front() needs a node to look at, which is why each setUp above adds at least one, even
        // where the run is meant to find no device.
        EXPECT_TRUE (t.tree.nodes.front().installedPackage.isEmpty());
    }
}

// The composite parent is added to prove that it is neither counted nor switched: two nodes exist,
// yet the log says one device. The other ports are there to show that the log lists the whole port
// list and not just the new entry.
TEST (DriverRepairEngine, OneInterfaceIsSwitchedNamedRestartedAndItsPortsAwaited)
{
    DriverRepairTestTree t;
    t.addNode (quentaParent, 0x8, 0, "usbccgp", "USB Composite Device");
    t.addNode (quentaMidi1);
    t.tree.midiInputs = { "Other In" };
    t.tree.midiOutputs = { "Other Out" };

    EXPECT_EQ (DriverRepairEngine (t.tree).runDriverRepair(), DriverRepairResult::Ok);

    EXPECT_EQ (t.logLines(), strings ({ header, "Found 1 device(s)", beforeLine (quentaMidi1),
                                                  "Applied to " + quentaMidi1, afterLine (quentaMidi1),
                                                  "WinMM in : Other In | Dalvester Quenta",
                                                  "WinMM out: Other Out | Dalvester Quenta", "Result: Ok" }));

    // The system calls that change the device, in order, each step on a set of its own.
    const auto id = " " + quentaMidi1;
    // An entry is the function name followed by the device id once the set has a device opened in
    // it, so the create calls carry none. There are five groups, and each closes the set it
    // created. Inside the switch the order matters: the install parameters tell SetupDi where to
    // search, so they must be set before the driver list is built, and a driver must be enumerated
    // before it can be selected and installed.
    EXPECT_EQ (t.tree.callsStartingWith (deviceChangingCalls),
               strings ({
                   // "Before": the name is read
                   "SetupDiCreateDeviceInfoList", "SetupDiOpenDeviceInfoW" + id,
                   "SetupDiGetDeviceRegistryPropertyW" + id, "SetupDiDestroyDeviceInfoList" + id,
                   // the driver switch
                   "SetupDiCreateDeviceInfoList", "SetupDiOpenDeviceInfoW" + id,
                   "SetupDiGetDeviceInstallParamsW" + id, "SetupDiSetDeviceInstallParamsW" + id,
                   "SetupDiBuildDriverInfoList" + id, "SetupDiEnumDriverInfoW" + id,
                   "SetupDiSetSelectedDriverW" + id, "DiInstallDevice" + id, "SetupDiDestroyDeviceInfoList" + id,
                   // naming
                   "SetupDiCreateDeviceInfoList", "SetupDiOpenDeviceInfoW" + id,
                   "SetupDiSetDeviceRegistryPropertyW" + id, "SetupDiDestroyDeviceInfoList" + id,
                   // restart
                   "SetupDiCreateDeviceInfoList", "SetupDiOpenDeviceInfoW" + id,
                   "SetupDiSetClassInstallParamsW" + id, "SetupDiCallClassInstaller" + id,
                   "SetupDiDestroyDeviceInfoList" + id,
                   // "After"
                   "SetupDiCreateDeviceInfoList", "SetupDiOpenDeviceInfoW" + id,
                   "SetupDiGetDeviceRegistryPropertyW" + id, "SetupDiDestroyDeviceInfoList" + id }));

    const auto* node = t.tree.findNode (quentaMidi1);
    EXPECT_EQ (node->installedPackage, packagePath);
    EXPECT_EQ (node->friendlyName, "Dalvester Quenta");
    EXPECT_EQ (t.tree.findNode (quentaParent)->installedPackage, "");
    EXPECT_EQ (t.tree.openSetCount(), 0);
    // The ports are already there at the first poll. A clock still at 0 proves that the engine
    // looks before it sleeps.
    EXPECT_EQ (t.tree.clockMs, 0);
}

TEST (DriverRepairEngine, RunsAppendToTheLogAndNeverTruncateIt)
{
    DriverRepairTestTree t;
    t.tree.buildNumber = "22631";
    t.logFile().replaceWithText ("older run\r\n");

    DriverRepairEngine engine (t.tree);
    engine.runDriverRepair();
    engine.runDriverRepair();

    const auto log = t.logLines();
    // One old line plus two runs of three lines each: header, reason and result. The headers are
    // therefore at 1 and 4, and they are equal because the simulated time of day does not move
    // between the runs.
    ASSERT_EQ (log.size(), 7);
    EXPECT_EQ (log[0], "older run");
    EXPECT_EQ (log[1], log[4]);
    EXPECT_EQ (log[6], "Result: NotNeeded");
    // The three bytes are the UTF-8 byte order mark. Finding it at the start would mean the file
    // had been written anew instead of appended to.
    EXPECT_FALSE (t.logFile().loadFileAsString().startsWith ("\xef\xbb\xbf"));
}

TEST (DriverRepairEngine, TwoInterfacesAreHandledInOrderAndTheFirstFailureEndsTheRepair)
{
    DriverRepairTestTree t;
    t.addNode (quentaMidi1);
    t.addNode (quentaMidi2);
    // A failure names the call, the device it applies to and the error code. Naming the second
    // interface lets the same call succeed for the first; an empty id, as used further down,
    // already hits the first device.
    t.tree.failures.push_back ({ "SetupDiSetDeviceRegistryPropertyW", quentaMidi2, 5 });

    EXPECT_EQ (DriverRepairEngine (t.tree).runDriverRepair(), DriverRepairResult::Failed);

    // No "After" line follows the first interface's "Applied to" line: those lines are written
    // only when all interfaces have been switched, so a failure on the second drops them for both,
    // along with the port lines.
    EXPECT_EQ (t.logLines(), strings ({ header, "Found 2 device(s)", beforeLine (quentaMidi1),
                                                  "Applied to " + quentaMidi1, beforeLine (quentaMidi2),
                                                  "Setting the device name failed (error 5)", "Result: Failed" }));

    // The first stays switched; the second is switched but not named; nothing waits for ports.
    EXPECT_EQ (t.tree.findNode (quentaMidi1)->friendlyName, "Dalvester Quenta");
    EXPECT_TRUE (t.tree.findNode (quentaMidi1)->restarted);
    EXPECT_EQ (t.tree.findNode (quentaMidi2)->installedPackage, packagePath);
    EXPECT_EQ (t.tree.findNode (quentaMidi2)->friendlyName, "Quenta");
    // The restart is the last step for an interface, after naming. A naming failure therefore
    // leaves the new package installed on a device that has not been restarted.
    EXPECT_FALSE (t.tree.findNode (quentaMidi2)->restarted);
    EXPECT_TRUE (t.tree.callsStartingWith ({ "midiInGetNumDevs", "Sleep" }).isEmpty());
    EXPECT_EQ (t.tree.openSetCount(), 0);
}

TEST (DriverRepairEngine, EveryFailingStepIsLoggedWithItsErrorAndEndsTheRepair)
{
    // stepText is the engine's wording for the step, which is not always the name of the call:
    // some steps are described, and others drop the trailing W.
    struct Case { const char* call; juce::String stepText; };

    const std::vector<Case> cases {
        { "SetupDiCreateDeviceInfoList", "SetupDiCreateDeviceInfoList" },
        { "SetupDiOpenDeviceInfoW", "Opening device " + quentaMidi1 },
        { "SetupDiGetDeviceInstallParamsW", "SetupDiGetDeviceInstallParams" },
        { "SetupDiSetDeviceInstallParamsW", "SetupDiSetDeviceInstallParams" },
        { "SetupDiBuildDriverInfoList", "SetupDiBuildDriverInfoList" },
        { "SetupDiEnumDriverInfoW", "Finding a driver in usbmidi2.inf" },
        { "SetupDiSetSelectedDriverW", "SetupDiSetSelectedDriver" },
        { "DiInstallDevice", "DiInstallDevice" },
        { "SetupDiSetDeviceRegistryPropertyW", "Setting the device name" },
        { "SetupDiSetClassInstallParamsW", "SetupDiSetClassInstallParams" },
        { "SetupDiCallClassInstaller", "Restarting the device" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.call);
        DriverRepairTestTree t;
        t.addNode (quentaMidi1);
        t.addNode (quentaMidi2);
        // With no device id the failure strikes the first interface, so the second must never be
        // reached.
        t.tree.failures.push_back ({ c.call, {}, 0xE000020B });

        EXPECT_EQ (DriverRepairEngine (t.tree).runDriverRepair(), DriverRepairResult::Failed);

        const auto log = t.logLines();
        ASSERT_GE (log.size(), 4);
        // 0xE000020B is 3758096907 as an unsigned number. Formatting it as a signed int would
        // print -536870389 and fail here.
        EXPECT_EQ (log[log.size() - 2], c.stepText + " failed (error 3758096907)");
        EXPECT_EQ (log[log.size() - 1], "Result: Failed");
        EXPECT_FALSE (log.joinIntoString ("\n").contains ("Applied to"));
        // "Found 2 device(s)" gives only the count, so the second id would show up in the log only
        // if the engine had gone on to that interface.
        EXPECT_FALSE (log.joinIntoString ("\n").contains (quentaMidi2));
        EXPECT_EQ (t.tree.openSetCount(), 0);
    }
}

TEST (DriverRepairEngine, ARebootRequestIsLoggedAndTheRepairGoesOn)
{
    DriverRepairTestTree t;
    t.addNode (quentaMidi1);
    t.tree.needReboot = true;

    EXPECT_EQ (DriverRepairEngine (t.tree).runDriverRepair(), DriverRepairResult::Ok);

    const auto log = t.logLines();
    // A plain run with one interface writes eight lines. The reboot line is the ninth and sits
    // between "Before" and "Applied to", which moves the later lines down by one.
    ASSERT_EQ (log.size(), 9);
    EXPECT_EQ (log[3], "  DiInstallDevice asked for a reboot");
    EXPECT_EQ (log[4], "Applied to " + quentaMidi1);
    EXPECT_EQ (t.tree.findNode (quentaMidi1)->friendlyName, "Dalvester Quenta");
}

TEST (DriverRepairEngine, TheWaitPollsEveryHalfSecondForFifteenSeconds)
{
    using Ports = SimulatedDeviceTree::PortsAppear;
    // pollsUntilPorts says at which read of the port list the simulated ports show up, while polls
    // is how many reads the wait itself should make before it ends.
    struct Case
    {
        const char* what;
        Ports ports;
        int pollsUntilPorts;
        DriverRepairResult result;
        int polls;
        juce::String inLine, outLine;
    };

    // The first poll comes at time 0, so fifteen seconds in steps of 500 ms make 30 sleeps and 31
    // polls. Ports that appear on poll 31 still count. With 32 the wait has already given up, but
    // the read for the log line is the 32nd, so the log shows the ports although the result is
    // Failed.
    const std::vector<Case> cases {
        { "ports after four polls", Ports::afterPolls, 4, DriverRepairResult::Ok, 4,
          "WinMM in : Dalvester Quenta", "WinMM out: Dalvester Quenta" },
        { "ports on the last poll", Ports::afterPolls, 31, DriverRepairResult::Ok, 31,
          "WinMM in : Dalvester Quenta", "WinMM out: Dalvester Quenta" },
        { "ports one poll too late: the lines after the wait read them afresh", Ports::afterPolls, 32,
          DriverRepairResult::Failed, 31, "WinMM in : Dalvester Quenta", "WinMM out: Dalvester Quenta" },
        { "input only", Ports::inputOnly, 1, DriverRepairResult::Failed, 31,
          "WinMM in : Dalvester Quenta", "WinMM out: " },
        { "never", Ports::never, 1, DriverRepairResult::Failed, 31, "WinMM in : ", "WinMM out: " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DriverRepairTestTree t;
        t.addNode (quentaMidi1);
        t.tree.portsAppear = c.ports;
        t.tree.pollsUntilPorts = c.pollsUntilPorts;

        EXPECT_EQ (DriverRepairEngine (t.tree).runDriverRepair(), c.result);

        // One input-list read per poll plus the one for the log line.
        EXPECT_EQ (t.tree.callsStartingWith ({ "midiInGetNumDevs" }).size(), c.polls + 1);
        // There is one sleep fewer than there are polls: four polls take 3 * 500 = 1500 ms, and 31
        // take 15000 ms.
        EXPECT_EQ (t.tree.clockMs, (c.polls - 1) * 500);

        const auto log = t.logLines();
        // The count is the same for success and timeout, because a timeout still logs the "After"
        // line and both port lists before the result.
        ASSERT_EQ (log.size(), 8);
        EXPECT_EQ (log[4], afterLine (quentaMidi1));
        EXPECT_EQ (log[5], c.inLine);
        EXPECT_EQ (log[6], c.outLine);
    }
}

TEST (DriverRepairEngine, TheWaitNeedsTheExactPortNameOnBothSidesAndInterfacesWithoutProblem)
{
    struct Case
    {
        const char* what;
        juce::StringArray inputs, outputs;
        const char* failingCall;
        DriverRepairResult result;
    };

    // Port names are compared whole and with case, so neither a longer name nor capitals will do,
    // and one matching side is not enough. In the last case both ports are right but the node's
    // status cannot be read, which counts as not ready and lets the wait run out.
    const std::vector<Case> cases {
        { "both sides named exactly", { "X", "Dalvester Quenta" }, { "Dalvester Quenta" }, nullptr, DriverRepairResult::Ok },
        { "input in other letter case", { "DALVESTER QUENTA" }, { "Dalvester Quenta" }, nullptr, DriverRepairResult::Failed },
        { "longer input name", { "Dalvester Quenta 2" }, { "Dalvester Quenta" }, nullptr, DriverRepairResult::Failed },
        { "output missing", { "Dalvester Quenta" }, { "Quenta" }, nullptr, DriverRepairResult::Failed },
        { "node status unreadable", { "Dalvester Quenta" }, { "Dalvester Quenta" }, "CM_Get_DevNode_Status",
          DriverRepairResult::Failed },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DriverRepairTestTree t;
        t.addNode (quentaMidi1);
        // Stops the restart from adding ports of its own, so the lists hold exactly what the case
        // gives.
        t.tree.portsAppear = SimulatedDeviceTree::PortsAppear::never;
        t.tree.midiInputs = c.inputs;
        t.tree.midiOutputs = c.outputs;

        if (c.failingCall != nullptr)
            t.tree.failures.push_back ({ c.failingCall, {}, 0x13 });

        EXPECT_EQ (DriverRepairEngine (t.tree).runDriverRepair(), c.result);
        // Success must come on the first poll. A mismatch must use up the whole wait, as an early
        // end would miss ports that are slow to appear.
        EXPECT_EQ (t.tree.clockMs, c.result == DriverRepairResult::Ok ? 0 : 15000);
    }
}

//==============================================================================
TEST (DriverRepairEngine, RepairIsNeededOnlyForAnInterfaceStuckOnTheAudioService)
{
    // status holds the node's flag bits and problem the number that goes with them. The number
    // counts only while the 0x400 bit is set.
    struct Case
    {
        const char* what;
        juce::String id;
        std::uint32_t status, problem;
        juce::String service;
        std::function<void (SimulatedDeviceTree&)> tweak;
        bool needed;
    };

    const auto none = [] (SimulatedDeviceTree&) {};

    // The first two cases are the only ones that need a repair. 0x01802408 contains the 0x400 bit
    // among others, while 0x180200a does not. The remaining cases each break one condition:
    // service, problem number, flag, interface, build or package. Anything that cannot be read
    // counts as "not needed", so a failed query never leads to an offer.
    const std::vector<Case> cases {
        { "problem 10 on usbaudio", quentaMidi1, 0x400, 10, "usbaudio", none, true },
        { "service compared ignoring case", quentaMidi1, 0x01802408, 10, "UsbAudio", none, true },
        { "problem 10 on another service", quentaMidi1, 0x400, 10, "usbmidi2", none, false },
        { "no problem", quentaMidi1, 0x180200a, 0, "usbaudio", none, false },
        { "another problem", quentaMidi1, 0x400, 28, "usbaudio", none, false },
        { "problem number without the problem flag", quentaMidi1, 0, 10, "usbaudio", none, false },
        { "another interface of the Quenta", "USB\\VID_1397&PID_12CF&MI_01\\7&1&0&1", 0x400, 10, "usbaudio", none, false },
        { "build 26099", quentaMidi1, 0x400, 10, "usbaudio", [] (auto& t) { t.buildNumber = "26099"; }, false },
        { "no package", quentaMidi1, 0x400, 10, "usbaudio", [] (auto& t) { t.files.clear(); }, false },
        { "service unreadable", quentaMidi1, 0x400, 10, "usbaudio",
          [] (auto& t) { t.failures.push_back ({ "CM_Get_DevNode_Registry_PropertyW", {}, 0x25 }); }, false },
        { "node not located", quentaMidi1, 0x400, 10, "usbaudio",
          [] (auto& t) { t.failures.push_back ({ "CM_Locate_DevNodeW", {}, 0x0D }); }, false },
        { "device list unreadable", quentaMidi1, 0x400, 10, "usbaudio",
          [] (auto& t) { t.failures.push_back ({ "CM_Get_Device_ID_List_SizeW", {}, 0x13 }); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DriverRepairTestTree t;
        t.addNode (quentaParent, 0x8, 0, "usbccgp");
        t.addNode (c.id, c.status, c.problem, c.service);
        c.tweak (t.tree);

        EXPECT_EQ (DriverRepairEngine (t.tree).isDriverRepairNeeded(), c.needed);
        EXPECT_TRUE (t.tree.callsStartingWith (deviceChangingCalls).isEmpty());
        // Asking must leave no trace: only a repair run writes the log, so the question can be put
        // at any time without creating the file.
        EXPECT_FALSE (t.logFile().exists());
    }

    // The repair itself switches an interface that works, all the same.
    DriverRepairTestTree t;
    // The node has neither the problem flag nor the audio service, so isDriverRepairNeeded() would
    // answer false. runDriverRepair() does not consult it, which means a caller that wants to
    // spare a working interface has to ask first.
    t.addNode (quentaMidi1, 0x180200a, 0, "usbmidi2", "Dalvester Quenta");
    EXPECT_EQ (DriverRepairEngine (t.tree).runDriverRepair(), DriverRepairResult::Ok);
    EXPECT_EQ (t.tree.findNode (quentaMidi1)->installedPackage, packagePath);
}

TEST (DriverRepairEngine, AQuentaIsConnectedWhenAnyOfItsUsbNodesIsPresent)
{
    struct Case { juce::StringArray ids; int listGrows; bool connected; };

    // Vendor and product must both match under the USB prefix, ignoring case. The parent alone is
    // enough here, although runDriverRepair() answers NoDevice for it because it looks for the
    // MIDI interfaces. The last two cases mark the retry limit: a list that grows twice is still
    // read, and one that grows three times is given up and counts as not connected.
    const std::vector<Case> cases {
        { { quentaParent }, 0, true },
        { { "usb\\vid_1397&pid_12cf&mi_00\\x" }, 0, true },
        { { "USB\\VID_1397&PID_12CE\\1", "USB\\VID_1398&PID_12CF\\1", "HID\\VID_1397&PID_12CF\\1" }, 0, false },
        { { quentaParent }, 2, true },
        { { quentaParent }, 3, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ids.joinIntoString (","));
        DriverRepairTestTree t;
        for (const auto& id : c.ids)
            t.addNode (id);
        t.tree.listGrows = c.listGrows;

        EXPECT_EQ (DriverRepairEngine (t.tree).isQuentaConnected(), c.connected);
    }
}

TEST (DriverRepairEngine, ResultNames)
{
    // Codes 0 to 3 are results of the engine itself, and the negative ones describe a launch that
    // never got as far as running it. Numbers just outside that range must give "?" and not a
    // neighbour's name.
    const std::vector<std::pair<int, const char*>> names {
        { 0, "Ok" }, { 1, "NotNeeded" }, { 2, "NoDevice" }, { 3, "Failed" },
        { -1, "UacDeclined" }, { -2, "LaunchFailed" }, { 4, "?" }, { -3, "?" }
    };

    for (const auto& [code, name] : names)
        EXPECT_EQ (getDriverRepairResultName (code), name);
}

TEST (DriverRepairEngine, BuildNumberIsReadAsAnUnsignedDecimal)
{
    // Reading stops at the first character that is not a digit, and text without leading digits
    // gives 0, which counts as too old. A number too large for 32 bits is held at the maximum;
    // wrapping round would turn 99999999999 into 1215752191.
    const std::vector<std::pair<const char*, unsigned>> builds {
        { "26100", 26100 }, { "", 0 }, { "abc", 0 }, { "26100.1", 26100 }, { "99999999999", 0xffffffffu }
    };

    for (const auto& [text, build] : builds)
    {
        SimulatedDeviceTree tree;
        tree.buildNumber = text;
        EXPECT_EQ (DriverRepairEngine (tree).getWindowsBuildNumber(), build) << text;
    }
}
