/*
 * Tests how the main component answers as JUCE command target and menu model. The helpers flatten
 * a popup menu into plain rows, so that a whole menu can be compared as a list of texts. The tests
 * go from the static command list, through the enabling by device status, to commands that are
 * invoked and leave a trace: a visible window, a quit count, a recorded device call or a chooser
 * request. Tests that need a device connect the fixture's Halvo, whose list of calls then starts
 * empty.
 */
#include "ShellAppFixture.h"
#include "app/AppCommands.h"

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
struct MenuItem { juce::String text; int id; bool enabled, ticked; };

std::vector<MenuItem> items (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> result;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        // A separator gets the text "--", so a list of texts shows where the menu is divided.
        auto& i = it.getItem();
        result.push_back ({ i.isSeparator ? "--" : i.text, i.itemID, i.isEnabled, i.isTicked });
    }
    return result;
}

juce::StringArray texts (const std::vector<MenuItem>& menu)
{
    juce::StringArray t;
    for (auto& i : menu)
        t.add (i.text);
    return t;
}
}

TEST_F (ShellApp, commandListMenusAndTexts)
{
    juce::Array<juce::CommandID> commands;
    main->getAllCommands (commands);
    // The order counts too: 14 stands before 13.
    EXPECT_EQ (commands, juce::Array<juce::CommandID> ({ 1, 2, 3, 4, 5, 6, 7, 11, 12, 14, 13, 15, 16 }));

    EXPECT_EQ (main->getMenuBarNames(), juce::StringArray ({ "File", "Device", "View", "Help" }));
    EXPECT_EQ (texts (items (main->getMenuForIndex (0, "File"))),
               juce::StringArray ({ "New", "Load", "--", "Save", "Save As", "--", "Quit" }));
    EXPECT_EQ (texts (items (main->getMenuForIndex (1, "Device"))), juce::StringArray ({ "Sync", "--", "Firmware Upgrade" }));
    EXPECT_EQ (texts (items (main->getMenuForIndex (2, "View"))), juce::StringArray ({ "Midi Monitor", "Preferences" }));
    EXPECT_EQ (texts (items (main->getMenuForIndex (3, "Help"))),
               juce::StringArray ({ "Check New Version", "Repair Driver", "--", "About" }));
    EXPECT_TRUE (items (main->getMenuForIndex (4, "")).empty());

    juce::ApplicationCommandInfo info (helpRepairDriver);
    main->getCommandInfo (helpRepairDriver, info);
    EXPECT_EQ (info.description, "Repair the Quenta driver on Windows 11");
    EXPECT_EQ (info.categoryName, "Help");
    EXPECT_TRUE (info.defaultKeypresses.isEmpty());

    // An unknown ID must leave the caller's info as it was and make perform return false, which
    // tells JUCE that this target did not handle the command.
    juce::ApplicationCommandInfo untouched (99);
    untouched.shortName = "keep";
    main->getCommandInfo (99, untouched);
    EXPECT_EQ (untouched.shortName, "keep");
    EXPECT_FALSE (main->perform (juce::ApplicationCommandTarget::InvocationInfo (99)));
}

TEST_F (ShellApp, commandsAreEnabledByDeviceAndStatus)
{
    // Asks the component itself, so no refresh of the command manager is needed. The flags start
    // at 0, so an ID it does not know would also read as enabled.
    const auto enabled = [this] (juce::CommandID id)
    {
        juce::ApplicationCommandInfo info (id);
        main->getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };

    // Which of New, Load, Save, Save As, Sync, Firmware Upgrade are enabled; the rest always are.
    struct Case { int status; bool file, sync, firmware; };
    // The order of the rows matters: -1 sets no status and must come first, as nothing takes the
    // device away again once a later row has connected it.
    const Case cases[] {
        { -1,                          false, false, false },   // no device
        { DeviceStatus::DEVICE_BUSY,   true,  false, false },
        { DeviceStatus::DEVICE_INIT,   true,  true,  false },
        { DeviceStatus::DEVICE_READY,  true,  true,  true },
    };

    for (auto& c : cases)
    {
        // Only the DEVICE_BUSY row connects; the rows after it find a current device and set the
        // status on registry[5], the same Halvo.
        if (c.status >= 0)
            (manager().getCurrentDevice() == nullptr ? connectHalvo (c.status) : *registry[5]).setStatus (c.status);

        for (auto id : { fileNewProject, fileLoadProject, fileSaveProject, fileSaveProjectAs })
            EXPECT_EQ (enabled (id), c.file) << c.status << " " << id;
        EXPECT_EQ (enabled (deviceSync), c.sync) << c.status;
        EXPECT_EQ (enabled (deviceFirmwareUpgrade), c.firmware) << c.status;

        for (auto id : { fileQuit, viewMidiMonitor, viewPreferences, helpCheckNewVersion, helpManual, helpAbout, helpRepairDriver })
            EXPECT_TRUE (enabled (id)) << id;
    }

    // The framework refuses a disabled command.
    registry[5]->setStatus (DeviceStatus::DEVICE_BUSY);
    EXPECT_FALSE (invoke (deviceSync));
    EXPECT_EQ (registry[5]->count ("startSyncFromDevice"), 0);
}

TEST_F (ShellApp, midiMonitorCommandTogglesTheWindowAndItsTick)
{
    auto* window = main->getMidiMonitorWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_FALSE (window->isVisible());

    // The first round shows the window and the second hides it, so the monitor row further down is
    // added while it is hidden.
    for (bool expected : { true, false })
    {
        EXPECT_TRUE (invoke (viewMidiMonitor));
        EXPECT_EQ (window->isVisible(), expected);
        EXPECT_EQ (items (main->getMenuForIndex (2, "View"))[0].ticked, expected);
    }

    // Rows from the device manager arrive whether or not the window shows.
    main->addMidiMonitorRow ("In", "data", "90 3c 64 ");
    EXPECT_EQ (window->getMonitor()->getTable()->getNumRows(), 1);
}

TEST_F (ShellApp, quitSyncNewAndFirmwareUpgradeReachTheirTargets)
{
    EXPECT_TRUE (invoke (fileQuit));
    EXPECT_EQ (quitRequests, 1);

    auto& halvo = connectHalvo();
    EXPECT_TRUE (invoke (deviceSync));
    EXPECT_TRUE (invoke (fileNewProject));
    // connectHalvo empties the list, so it holds just the calls of these two commands, in the
    // order they were invoked.
    EXPECT_EQ (halvo.calls, juce::StringArray ({ "startSyncFromDevice", "resetToDefaults" }));
    halvo.calls.clear();

    // Cancelled chooser: nothing; a chosen file goes to the current device.
    dialogs.addChooserAnswer (std::nullopt);
    EXPECT_TRUE (invoke (deviceFirmwareUpgrade));
    EXPECT_TRUE (halvo.calls.isEmpty());

    dialogs.addChooserAnswer (tempFile ("new.bin"));
    EXPECT_TRUE (invoke (deviceFirmwareUpgrade));
    EXPECT_EQ (halvo.calls, juce::StringArray ("startFirmwareUpdate new.bin"));

    const auto requests = dialogs.getChooserRequests();
    // The cancelled request is recorded too, hence two. Stopping here on another count keeps
    // requests[0] within range.
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].kind, ScriptedDialogLayer::ChooserKind::open);
    EXPECT_EQ (requests[0].title, "Select a firmware file to open...");
    EXPECT_EQ (requests[0].start, ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory()));
    EXPECT_EQ (requests[0].patterns, "*.bin");
}
