/*
 * Checks how Fennick settings are saved to and loaded from a value tree, and how the settings page
 * carries a factory restore through to the read that follows it. The settings tests build a tree,
 * hand it to loadState and look at the parameter state, the message boxes or the tree of a new
 * saveState. The restore tests queue the box's answer first, then start the restore, and end its
 * wait by an acknowledgement, the time-out or stopSync. Several checks lean on the parameter
 * defaults, such as 127 for parameter 39.
 */
#include "FennickTestSupport.h"
#include "devices/fennick/FennickDeviceSettings.h"
#include "devices/fennick/FennickProtocol.h"

using namespace Lumenstation;
using namespace FennickTest;

namespace
{
    // Counts notifications without looking at parameter or value, so zero means that no listener
    // call was made.
    struct Counter : ParameterState::Listener
    {
        void parameterChanged (int, int) override { ++changes; }
        int changes = 0;
    };

    /** A tree written as the settings file is and read back. */
    juce::ValueTree throughStream (const juce::ValueTree& tree)
    {
        // The binary form keeps the type of each property: the text "9" comes back as text and 7.0
        // as a double. XML would turn both into text and make the type checks of loadState
        // meaningless here.
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return juce::ValueTree::readFromData (out.getData(), out.getDataSize());
    }

    // Holds the three head properties and no parameter, so a test adds just the entries it is
    // about. Each call builds a new node, which matters because copies of a ValueTree share one.
    juce::ValueTree validTree()
    {
        juce::ValueTree tree ("root");
        tree.setProperty ("format", "FennickProject", nullptr);
        tree.setProperty ("formatVersion", 1, nullptr);
        tree.setProperty ("device", "Fennick", nullptr);
        return tree;
    }
}

TEST (FennickSettingsFile, SavedDefaultsLoadBackUnchangedAndAreSentWhole)
{
    DirectFennick setup (false);
    juce::ValueTree tree ("root");
    setup.device->saveState (tree, false);

    // Format, formatVersion and device, plus one property for each of 175 parameters; Reserve is
    // not among them.
    EXPECT_EQ (tree.getNumProperties(), 3 + 175);
    EXPECT_EQ (tree.getProperty ("format").toString(), "FennickProject");
    EXPECT_EQ ((int) tree.getProperty ("formatVersion"), 1);
    EXPECT_EQ (tree.getProperty ("device").toString(), "Fennick");
    EXPECT_EQ ((int) tree.getProperty ("GlobalChannel"), 16);
    EXPECT_EQ ((int) tree.getProperty ("Knob8BankBCCMax"), 0);
    EXPECT_FALSE (tree.hasProperty ("Reserve"));

    Counter counter;
    setup.state().addListener (&counter);
    ASSERT_TRUE (setup.device->loadState (throughStream (tree)));
    // Loading values equal to the current ones calls no listener.
    EXPECT_EQ (counter.changes, 0);
    // The counter is destroyed before setup, so it has to leave the listener list while both still
    // exist.
    setup.state().removeListener (&counter);

    setup.device->startSendToDevice();
    ASSERT_TRUE (setup.pollUntil ([&] { return setup.device->isSentToDevice(); }));
    // One message for each block: the send covers the whole state, although the load before it
    // changed nothing.
    EXPECT_EQ (setup.sender.descriptions().size(), 35);
    EXPECT_EQ (setup.runner.getTitles(), juce::StringArray ("Sending to device..."));
}

TEST (FennickSettingsFile, RefusedFilesChangeNothing)
{
    struct Case { juce::ValueTree tree; const char* text; };
    auto with = [] (const juce::Identifier& key, const juce::var& value)
    {
        // Replaces a single property of an accepted tree, so each case is refused for one reason.
        auto t = validTree();
        t.setProperty (key, value, nullptr);
        return t;
    };

    const Case cases[] {
        { juce::ValueTree(), "That file could not be read." },
        { with ("device", "Brisel"), "That is not a FENNICK settings file." },
        { with ("format", "BriselPreset"), "That is not a FENNICK settings file." },
        { with ("formatVersion", 2), "That settings file was written by a newer version of this application." },
    };

    for (const auto& c : cases)
    {
        DirectFennick setup (false);
        // c is const, hence the copy. It still refers to the same node, so the property added
        // below lands in the case's own tree.
        auto tree = c.tree;
        // An invalid tree has no node to take a property. In the other cases VolumeMaster is the
        // tracer: had loadState applied anything before refusing, parameter 39 would read 3
        // instead of its default 127.
        if (tree.isValid())
            tree.setProperty ("VolumeMaster", 3, nullptr);

        EXPECT_FALSE (setup.device->loadState (tree)) << c.text;
        EXPECT_EQ (setup.state().getValue (39), 127);
        const auto boxes = setup.dialogs.getMessageBoxes();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].icon, DialogLayer::Icon::warning);
        EXPECT_EQ (boxes[0].title, "Open");
        EXPECT_EQ (boxes[0].text, c.text);
    }

    DirectFennick setup (false);
    auto tree = validTree();
    // A missing version is accepted, unlike version 2 above.
    tree.removeProperty ("formatVersion", nullptr);
    EXPECT_TRUE (setup.device->loadState (tree));
}

TEST (FennickSettingsFile, ValuesAreClampedAndOtherTypesSkipped)
{
    DirectFennick setup (false);
    auto tree = validTree();
    // Past the top of the range: 200 ends as 127. GlobalPitchBend below goes the other way, from
    // -5 to 0.
    tree.setProperty ("VolumeMaster", 200, nullptr);
    tree.setProperty ("MetronomeSignature", "9", nullptr);   // text: skipped
    tree.setProperty ("DrumGateAccent", 7.0, nullptr);      // floating point: skipped
    tree.setProperty ("GlobalPitchBend", -5, nullptr);
    tree.setProperty ("cvRouteVoice2", 4, nullptr);
    tree.setProperty ("Reserve", 9, nullptr);

    ASSERT_TRUE (setup.device->loadState (throughStream (tree)));
    auto& state = setup.state();
    EXPECT_EQ (state.getValue (39), 127);
    // The default, left in place because the entry was text.
    EXPECT_EQ (state.getValue (12), 4);
    EXPECT_EQ (state.getValue (94), 0);
    EXPECT_EQ (state.getValue (34), 0);
    EXPECT_EQ (state.getValue (36), 4);
    EXPECT_EQ (state.getValue (Fennick::reserveParameter), 0);

    juce::ValueTree saved ("root");
    setup.device->saveState (saved, false);
    EXPECT_EQ ((int) saved.getProperty ("cvRouteVoice2"), 4);
    juce::ValueTree defaults ("root");
    // The second argument chooses what is written: false gives the current values, here 4, and
    // true the defaults, here 0.
    setup.device->saveState (defaults, true);
    EXPECT_EQ ((int) defaults.getProperty ("cvRouteVoice2"), 0);
}

//==============================================================================
TEST (FennickFactoryRestore, TheDevicesAnswerClosesTheWaitAndReadsBack)
{
    DirectFennick setup;
    // Comes before the page is fetched, because a change of version drops the existing page and
    // would leave the pointer dangling.
    setup.device->setFirmwareVersion (65536);
    auto* page = dynamic_cast<FennickDeviceSettings*> (setup.device->getPage (0));
    ASSERT_NE (page, nullptr);
    // Block 11 covers parameters 39 to 45. With 1 stored on the device, the 127 checked at the end
    // cannot come from a read made before the restore.
    setup.emulated.setBlockValues (11, { 1, 1, 1, 1, 1, 1, 1 });
    // The device's 50 ms count on a clock the test moves; only a hang outlasts them in real time.
    setup.emulated.setRestoreTimeMs (50);
    setup.hub.driveClockByHand();
    page->setRestoreTimeoutMs (LumenTest::hangMs);

    setup.dialogs.addOkCancelAnswer (true);
    page->startFactoryRestore();
    ASSERT_TRUE (LumenTest::settle (setup.hub));
    ASSERT_TRUE (page->isRestorePending());
    const auto boxes = setup.dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Restore");
    EXPECT_EQ (boxes[0].text, "This will erase all sequences and settings on the device, restoring it to factory defaults.\n"
                              "This action cannot be undone.\n\nProceed? ");
    EXPECT_EQ (boxes[0].button, "Factory Restore");
    EXPECT_EQ (boxes[0].cancelButton, "Cancel");
    EXPECT_EQ (setup.sender.sent.back().description, "Factory Restore");
    EXPECT_EQ (dataOf (setup.sender.sent.back().message), (std::vector<int> { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x7d }));

    // After 49 of the 50 ms the wait must still be open; the single millisecond below completes
    // the time. Settling after each step lets messages arrive before the check.
    ASSERT_TRUE (setup.hub.advanceClock (49, LumenTest::hangMs));
    ASSERT_TRUE (LumenTest::settle (setup.hub));
    EXPECT_TRUE (page->isRestorePending());
    ASSERT_TRUE (setup.hub.advanceClock (1, LumenTest::hangMs));
    ASSERT_TRUE (LumenTest::settle (setup.hub));
    EXPECT_FALSE (page->isRestorePending());
    // The acknowledgement itself started this read; the test never calls startSyncFromDevice.
    EXPECT_EQ (setup.runner.getTitles(), juce::StringArray ("Syncing..."));
    ASSERT_TRUE (setup.pollUntil ([&] { return setup.device->isSyncedFromDevice(); }));
    EXPECT_EQ (setup.state().getValue (39), 127);
}

TEST (FennickFactoryRestore, CancelSecondRestoreAndStrayAcknowledgements)
{
    DirectFennick setup (false);
    auto* page = dynamic_cast<FennickDeviceSettings*> (setup.device->getPage (0));
    ASSERT_NE (page, nullptr);

    setup.dialogs.addOkCancelAnswer (false);
    page->startFactoryRestore();
    LumenTest::handOverPostedMessages();   // the box's answer
    // A refused box must send nothing, since the command erases the device.
    EXPECT_TRUE (setup.sender.sent.empty());
    EXPECT_FALSE (page->isRestorePending());

    // An acknowledgement without a pending restore starts nothing.
    setup.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x01 });
    EXPECT_TRUE (setup.runner.getTitles().isEmpty());

    // Two answers, because both restores are started before either box's answer is handed over.
    // Each accepted box sends its own command.
    setup.dialogs.addOkCancelAnswer (true);
    setup.dialogs.addOkCancelAnswer (true);
    page->startFactoryRestore();
    page->startFactoryRestore();
    ASSERT_TRUE (pumpUntil ([&] { return setup.sender.sent.size() == 2; }));
    EXPECT_TRUE (page->isRestorePending());

    // One acknowledgement ends the wait for both commands and starts one read, not two.
    setup.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x01 });
    EXPECT_FALSE (page->isRestorePending());
    EXPECT_EQ (setup.runner.getTitles(), juce::StringArray ("Syncing..."));
}

TEST (FennickFactoryRestore, ADeviceThatNeverAnswersDoesNotKeepTheWaitOpen)
{
    // Time-out: the wait ends with a warning and nothing is read.
    {
        DirectFennick setup;
        // With -1 the emulated device does not answer, so the 100 ms time-out is what ends the
        // wait.
        setup.emulated.setRestoreTimeMs (-1);
        auto* page = dynamic_cast<FennickDeviceSettings*> (setup.device->getPage (0));
        page->setRestoreTimeoutMs (100);
        setup.dialogs.addOkCancelAnswer (true);
        page->startFactoryRestore();
        // The wait opens only once the box's answer has been delivered. Without this step the next
        // line would pass at once on the initial false.
        ASSERT_TRUE (pumpUntil ([&] { return page->isRestorePending(); }));
        ASSERT_TRUE (pumpUntil ([&] { return ! page->isRestorePending(); }));
        EXPECT_TRUE (setup.runner.getTitles().isEmpty());
        const auto boxes = setup.dialogs.getMessageBoxes();
        // The question comes first, then the warning.
        ASSERT_EQ (boxes.size(), 2u);
        EXPECT_EQ (boxes[1].icon, DialogLayer::Icon::warning);
        EXPECT_EQ (boxes[1].title, "Restore");
    }

    // The device is lost: the device manager stops the sync, which ends the wait too.
    {
        DirectFennick setup (false);
        auto* page = dynamic_cast<FennickDeviceSettings*> (setup.device->getPage (0));
        setup.dialogs.addOkCancelAnswer (true);
        page->startFactoryRestore();
        ASSERT_TRUE (pumpUntil ([&] { return page->isRestorePending(); }));
        // Called directly in place of the device manager. The wait ends within the call, so no
        // messages are pumped before the check.
        setup.device->stopSync();
        EXPECT_FALSE (page->isRestorePending());
    }
}
