/*
 * Checks how a MIDI port is matched to a USB id, how log text is appended to files, how a repair
 * runs on the host system, and how a simulated device tree is read from JSON. The repair engine
 * receives its platform as an argument, while midiPortMatchesUsbId takes none and depends on the
 * process-wide one that ScopedPlatform installs. The simulated tree therefore serves both as input
 * and, through its record of calls, as evidence of what was asked. The file tests work on real
 * links and pipes in temporary folders and need POSIX calls.
 */
#include "DriverRepairTestTree.h"
#include "devices/quenta/DriverRepairEngine.h"
#include "platform/MidiPortMatchesUsbId.h"
#include "platform/driverrepair/SafeFileAppender.h"
#include "platform/driverrepair/SystemDriverRepairPlatform.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
    // Installs a platform layer for one test.
    struct ScopedPlatform
    {
        // Keeps no ownership of the platform: declare the platform first, so that it is destroyed
        // after this object has withdrawn the pointer.
        explicit ScopedPlatform (DriverRepairPlatform& p) { DriverRepairPlatform::set (&p); }
        // Puts back null, not the platform that was set before, so two of these must not be
        // nested.
        ~ScopedPlatform() { DriverRepairPlatform::set (nullptr); }
    };

    const char* const containerA = "6b29fc40-ca47-1067-b31d-00dd010662da";
    const char* const containerB = "00000000-1111-2222-3333-444444444444";
}

TEST (MidiPortMatchesUsbId, TheIdentifierSubstringMatchesWithoutAnyDeviceQuery)
{
    DriverRepairTestTree t;
    ScopedPlatform scoped (t.tree);

    // The path holds "PID_12CF" and the id is given as "pid_12cf", so the comparison has to ignore
    // case.
    EXPECT_TRUE (midiPortMatchesUsbId ("\\\\?\\USB#VID_1397&PID_12CF&MI_00#7&1a2b#{6994ad04}", "pid_12cf"));
    // An empty call record shows that the text match came first and the device tree was not
    // consulted.
    EXPECT_TRUE (t.tree.calls.isEmpty());
}

TEST (MidiPortMatchesUsbId, APortWithoutTheIdIsMatchedThroughItsDeviceContainer)
{
    // Contains no "pid_12cf", so the text match fails and the answer has to come from the
    // container comparison.
    const juce::String portPath = "\\\\?\\SWD#MMDEVAPI#MidiII_1234.Dalvester#{6dc23320}";

    struct Case
    {
        const char* what;
        const char* portContainer;   // null: the port's device has none
        bool mapped;                 // the interface path leads to a device
        const char* quentaContainer;
        bool matches;
    };

    // The first row is the one that matches. The others each break one link of the chain from port
    // path to device, to container, to Quenta; in the last row the containers are equal, yet the
    // path leads nowhere.
    const std::vector<Case> cases {
        { "same container", containerA, true, containerA, true },
        { "other container", containerA, true, containerB, false },
        { "port device without container", nullptr, true, containerA, false },
        { "unknown interface path", containerA, false, containerA, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DriverRepairTestTree t;
        // addNode returns a reference into a vector, and the next addNode may move the elements.
        // Finish filling each node before adding another.
        auto& endpoint = t.addNode ("SWD\\MMDEVAPI\\MIDIII_1234", 0x8, 0, "");
        endpoint.hasContainer = c.portContainer != nullptr;
        endpoint.container = SimulatedDeviceTree::ContainerId {};
        if (c.portContainer != nullptr)
            std::copy_n (juce::Uuid (c.portContainer).getRawData(), 16, endpoint.container.begin());

        // A decoy with a different product id in the port's own container. In the "other
        // container" row it shares containerA with the port while the Quenta has containerB, so a
        // match on the container alone, without the USB id, would wrongly give true.
        auto& other = t.addNode ("USB\\VID_1397&PID_12CE\\9", 0x8, 0, "");
        std::copy_n (juce::Uuid (c.portContainer != nullptr ? c.portContainer : containerA).getRawData(), 16,
                     other.container.begin());

        auto& quenta = t.addNode (quentaParent, 0x8, 0, "usbccgp");
        std::copy_n (juce::Uuid (c.quentaContainer).getRawData(), 16, quenta.container.begin());

        // Without this entry the port path resolves to no node, although the endpoint itself is in
        // the tree.
        if (c.mapped)
            t.tree.interfaces[portPath] = "SWD\\MMDEVAPI\\MIDIII_1234";

        ScopedPlatform scoped (t.tree);
        EXPECT_EQ (midiPortMatchesUsbId (portPath, "pid_12cf"), c.matches);
        EXPECT_FALSE (midiPortMatchesUsbId ("", "pid_12cf"));
        // No node carries this id, so the answer is false even in the row where the containers
        // agree.
        EXPECT_FALSE (midiPortMatchesUsbId (portPath, "pid_9999"));
    }
}

//==============================================================================
TEST (SafeFileAppender, AppendsToRegularFilesOnlyAndNeverFollowsALink)
{
    juce::TemporaryFile folder;
    const auto dir = folder.getFile();
    ASSERT_TRUE (dir.createDirectory());

    const auto target = dir.getChildFile ("target.txt");
    target.replaceWithText ("keep");
    const auto regular = dir.getChildFile ("regular.log");
    const auto symlink = dir.getChildFile ("symlink.log");
    const auto dangling = dir.getChildFile ("dangling.log");
    const auto hardlink = dir.getChildFile ("hardlink.log");
    const auto fifo = dir.getChildFile ("fifo.log");
    const auto directory = dir.getChildFile ("directory.log");

    regular.replaceWithText ("a");
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), symlink.getFullPathName().toRawUTF8()), 0);
    // The link's target does not exist. An open that creates files and follows links would bring
    // it into being, which the check on "created-through-link" would reveal.
    ASSERT_EQ (::symlink (dir.getChildFile ("created-through-link").getFullPathName().toRawUTF8(),
                          dangling.getFullPathName().toRawUTF8()), 0);
    // A hard link has the type of a regular file, so a test for symbolic links does not notice it;
    // its link count of 2 gives it away.
    ASSERT_EQ (::link (target.getFullPathName().toRawUTF8(), hardlink.getFullPathName().toRawUTF8()), 0);
    // Opening a pipe for writing normally blocks until a reader appears, so an append that does
    // not avoid this would hang the test instead of failing it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (directory.createDirectory());

    const auto append = [] (const juce::File& f) { return SafeFileAppender::append (f.getFullPathName(), "b", 1); };

    EXPECT_TRUE (append (regular));
    EXPECT_EQ (regular.loadFileAsString(), "ab");
    // A missing file is not a refusal: it is created and receives the text.
    EXPECT_TRUE (append (dir.getChildFile ("new.log")));
    EXPECT_EQ (dir.getChildFile ("new.log").loadFileAsString(), "b");

    for (const auto& refused : { symlink, dangling, hardlink, fifo, directory })
        EXPECT_FALSE (append (refused)) << refused.getFileName();

    // Both the symbolic and the hard link lead here, so a write through either would leave
    // "keepb".
    EXPECT_EQ (target.loadFileAsString(), "keep");
    EXPECT_FALSE (dir.getChildFile ("created-through-link").exists());
    // TemporaryFile cannot remove a folder that still has content, so the folder is emptied and
    // deleted here.
    dir.deleteRecursively();
}

TEST (SafeFileAppender, ARepairWithALinkPlantedAsItsLogStillRunsAndLeavesTheTargetAlone)
{
    DriverRepairTestTree t;
    const auto target = t.folder.getFile().getChildFile ("precious");
    target.replaceWithText ("keep");
    // The link has to be in place before the engine runs, because it occupies the very path where
    // the engine opens its log.
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), t.logFile().getFullPathName().toRawUTF8()), 0);
    t.tree.buildNumber = "26099";

    // A log that cannot be written must not change the outcome of the repair.
    EXPECT_EQ (DriverRepairEngine (t.tree).runDriverRepair(), DriverRepairResult::NotNeeded);
    EXPECT_EQ (target.loadFileAsString(), "keep");
}

//==============================================================================
TEST (SystemDriverRepairPlatform, ThisSystemHasNoDriverBindingToRepair)
{
    // The log goes to the temporary folder; keep it out of the real one.
    juce::TemporaryFile temp;
    ASSERT_TRUE (temp.getFile().createDirectory());
    // Set before the platform and engine exist, and restored after both are destroyed, so that
    // each lookup of the temporary folder in between sees the redirected path.
    const ScopedEnvironment tmpdir ("TMPDIR", temp.getFile().getFullPathName().toRawUTF8());

    SystemDriverRepairPlatform system;
    DriverRepairEngine engine (system);

    EXPECT_EQ (engine.runDriverRepair(), DriverRepairResult::NotNeeded);
    EXPECT_FALSE (engine.isDriverRepairNeeded());
    EXPECT_FALSE (engine.isQuentaConnected());

    juce::String tempFolder;
    ASSERT_GT (system.getTempPath (tempFolder), 0u);
    // Compared as files rather than strings, so a trailing separator in the returned path makes no
    // difference.
    EXPECT_EQ (juce::File (tempFolder), temp.getFile());
    // Searches for the text from "  APPLY" onwards, leaving whatever precedes it on that line
    // unchecked. Build 0 and the absent package are what this system reports.
    EXPECT_TRUE (temp.getFile().getChildFile ("Quenta-Fix.log").loadFileAsString()
                     .contains ("  APPLY  build 0\r\nNot needed: build 0, usbmidi2.inf present=false\r\n"
                                "Result: NotNeeded\r\n"));

    ScopedPlatform scoped (system);
    // The reverse case mix of the first test: lower case in the port, upper case in the id.
    EXPECT_TRUE (midiPortMatchesUsbId ("usb-Dalvester_Quenta-pid_12cf", "PID_12CF"));
    EXPECT_FALSE (midiPortMatchesUsbId ("hw:1,0,0", "pid_12cf"));
    temp.getFile().deleteRecursively();
}

//==============================================================================
TEST (SimulatedDeviceTree, LoadsAScenarioFromJson)
{
    // Valid entries are mixed with unusable ones, to show that the loader drops or defaults the
    // bad parts and keeps the rest.
    const auto json = juce::JSON::parse (R"({
        "build": "26100", "files": ["C:\\Windows\\INF\\usbmidi2.inf"], "tempPath": "/nowhere/",
        "nodes": [ { "id": "USB\\VID_1397&PID_12CF&MI_00\\1", "status": 1024, "problem": 10, "service": "usbaudio",
                     "name": "Quenta", "container": "6b29fc40-ca47-1067-b31d-00dd010662da" },
                   { "status": 1 }, "not a node", { "id": "X", "status": -5 } ],
        "interfaces": { "path": "X" },
        "failures": [ { "call": "DiInstallDevice", "id": "", "error": 5 }, { "error": 5 } ],
        "needReboot": true, "listGrows": 2, "ports": "inputOnly", "pollsUntilPorts": 3,
        "midiInputs": ["A", 7], "midiOutputs": ["B"] })");

    auto tree = SimulatedDeviceTree::fromJson (json);
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->buildNumber, "26100");
    EXPECT_EQ (tree->files, juce::StringArray (packagePath));
    // Four entries give two nodes: the object without an id and the plain string are skipped.
    ASSERT_EQ (tree->nodes.size(), 2u);
    EXPECT_EQ (tree->nodes[0].problem, 10u);
    EXPECT_EQ (tree->nodes[0].status, 1024u);
    EXPECT_TRUE (tree->nodes[0].hasContainer);
    // The JSON says -5, which an unsigned field cannot hold; it becomes 0 instead of wrapping to
    // 4294967291.
    EXPECT_EQ (tree->nodes[1].status, 0u);
    EXPECT_FALSE (tree->nodes[1].hasContainer);
    EXPECT_EQ (tree->interfaces["path"], "X");
    // The second failure names no call and is dropped.
    ASSERT_EQ (tree->failures.size(), 1u);
    EXPECT_EQ (tree->failures[0].error, 5u);
    EXPECT_TRUE (tree->needReboot);
    EXPECT_EQ (tree->listGrows, 2);
    EXPECT_EQ (tree->portsAppear, SimulatedDeviceTree::PortsAppear::inputOnly);
    EXPECT_EQ (tree->pollsUntilPorts, 3);
    // The number 7 is not converted to text but left out.
    EXPECT_EQ (tree->midiInputs, juce::StringArray ("A"));

    // A null build still yields a tree, one that simulates a build number that cannot be read.
    auto unreadable = SimulatedDeviceTree::fromJson (juce::JSON::parse (R"({ "build": null })"));
    ASSERT_NE (unreadable, nullptr);
    EXPECT_FALSE (unreadable->buildReadable);

    EXPECT_EQ (SimulatedDeviceTree::fromJson (juce::JSON::parse ("[1, 2]")), nullptr);
    EXPECT_EQ (SimulatedDeviceTree::loadFromFile (juce::File ("/nonexistent/tree.json")), nullptr);

    // Numbers beyond what the JSON reader or the fields hold: a file is refused before parsing,
    // a parsed double out of range gives the field's default.
    juce::TemporaryFile file (".json");
    // Each text is refused as a whole: a long integer in an unclosed object, an exponent beyond a
    // double, and very deep nesting. The second has a usable build, yet no partial tree is
    // returned.
    for (auto text : { R"({"d":44444444444444444444)", R"({"build": "26100", "listGrows": 1e99999})", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[" })
    {
        ASSERT_TRUE (file.getFile().replaceWithText (text));
        EXPECT_EQ (SimulatedDeviceTree::loadFromFile (file.getFile()), nullptr) << text;
    }

    ASSERT_TRUE (file.getFile().replaceWithText (R"({"build": "26100", "listGrows": 1e300, "nodes": [{"id": "X", "status": -1e300, "problem": 5.0}]})"));
    auto huge = SimulatedDeviceTree::loadFromFile (file.getFile());
    ASSERT_NE (huge, nullptr);
    // 1e300 fits a double, so the file loads, but it does not fit the field.
    EXPECT_EQ (huge->listGrows, 0);
    ASSERT_EQ (huge->nodes.size(), 1u);
    EXPECT_EQ (huge->nodes[0].status, 0u);
    // 5.0 is also parsed as a double, but it is in range and so is kept.
    EXPECT_EQ (huge->nodes[0].problem, 5u);
}
