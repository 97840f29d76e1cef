/*
 * Tests the path of a project between device and disk: Save takes the settings tree from the
 * device and writes it in JUCE's binary ValueTree format, Load reads such a file, hands the tree
 * to the device and has it sent. One test feeds the tree checker damaged bytes directly; the
 * others run the menu commands with chooser answers queued beforehand. They compare the device's
 * list of calls, the bytes on disk, the message boxes and projectFilePath, the file that the next
 * Save writes to. A refused load or a cancelled chooser must leave that path alone.
 */
#include "ShellAppFixture.h"
#include "app/ProjectFile.h"

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
// Covers many kinds of value that must survive the binary format: an integer, non-ASCII text, a
// bool, a double, a number beyond 32 bits, a nested array and a binary block, plus a child without
// content. The cast binds before the shift, so 1 << 40 is worked out in 64 bits.
juce::ValueTree sampleSettings()
{
    juce::ValueTree root ("root");
    root.setProperty ("volume", 100, nullptr)
        .setProperty ("name", juce::String::fromUTF8 ("Pad \xc3\xa9"), nullptr)
        .setProperty ("on", true, nullptr)
        .setProperty ("gain", 0.25, nullptr)
        .setProperty ("big", (juce::int64) 1 << 40, nullptr);
    juce::Array<juce::var> list { 1, "two", juce::Array<juce::var> { 3.0 } };
    juce::ValueTree page ("page");
    page.setProperty ("steps", list, nullptr);
    // The explicit length 3 leaves out the literal's closing null.
    juce::MemoryBlock blob ("\x01\x02\x03", 3);
    page.setProperty ("blob", blob, nullptr);
    root.appendChild (page, nullptr);
    root.appendChild (juce::ValueTree ("empty"), nullptr);
    return root;
}

/** Gives the connected Halvo the sample settings and saves them as a new file of that name. */
juce::File saveSampleProject (ShellApp& app, ProjectDevice& halvo, const juce::String& name, juce::CommandID command)
{
    // The chooser answer must be queued before the command runs. fileSaveProject does not ask
    // again once a file of the same kind is remembered, so with that command the helper suits just
    // the first save.
    halvo.settings = sampleSettings();
    const auto file = app.tempFile (name);
    app.dialogs.addChooserAnswer (file);
    app.invoke (command);
    return file;
}

// Gives the bytes a saved file should have; the tests compare sizes with them and also write them
// out as input files.
juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}
}

TEST (ProjectFile, checkerAcceptsWellFormedTreesAndRefusesDamagedOnes)
{
    const auto good = bytesOf (sampleSettings());
    EXPECT_TRUE (ProjectFile::checkTreeData (good.getData(), good.getSize()).wasOk());

    // Every cut short of the whole is refused.
    for (size_t n = 0; n < good.getSize(); ++n)
        EXPECT_TRUE (ProjectFile::checkTreeData (good.getData(), n).failed()) << n;

    // Hand-made streams whose counts and sizes the framework's reader would trust.
    const auto deep = [] (int levels)
    {
        // Each level but the last is five bytes: the name and its null, no properties, and a child
        // count of 1 written as length 1, value 1. deep (2) is thus 5 + 5 + 4 = 14 bytes: a root
        // with two levels below it.
        juce::MemoryOutputStream out;
        for (int i = 0; i < levels; ++i)
            for (int b : { (int) 'n', 0, 0, 1, 1 })   // type "n", no properties, one child
                out.writeByte ((char) b);
        for (int b : { (int) 'n', 0, 0, 0 })
            out.writeByte ((char) b);
        return out.getMemoryBlock();
    };
    struct Case { const char* what; juce::MemoryBlock bytes; bool ok; };
    // A compressed integer begins with its number of value bytes, the top bit being the sign, and
    // goes on with the lowest byte first: 04 ff ff ff 7f is 2^31-1, 81 01 is -1. The sizes are
    // given because the data holds nulls. The literals are split before "a" since \x01a would be
    // read as one hex escape.
    const Case cases[] {
        { "2^31-1 properties",   juce::MemoryBlock ("root\0\x04\xff\xff\xff\x7f", 10), false },
        { "2^31-1 children",     juce::MemoryBlock ("root\0\x00\x04\xff\xff\xff\x7f", 11), false },
        { "negative count",      juce::MemoryBlock ("root\0\x81\x01\x00", 8), false },
        { "5-byte number",       juce::MemoryBlock ("root\0\x05\x00\x00\x00\x00\x00\x00", 12), false },
        { "2 GB binary value",   juce::MemoryBlock ("root\0\x01\x01" "a\0" "\x04\xff\xff\xff\x7f\x08", 15), false },
        { "int with 2 bytes",    juce::MemoryBlock ("root\0\x01\x01" "a\0" "\x01\x03\x01\x05\x00\x00", 14), false },
        { "unnamed property",    juce::MemoryBlock ("root\0\x01\x01" "\0" "\x01\x02\x00", 11), false },
        { "empty type",          juce::MemoryBlock ("\0\x00\x00", 3), false },
        { "text, not a tree",    juce::MemoryBlock ("hello world", 11), false },
        { "100 levels below the root", deep (100), true },
        { "101 levels below it",  deep (101), false },
    };
    for (auto& c : cases)
        EXPECT_EQ (ProjectFile::checkTreeData (c.bytes.getData(), c.bytes.getSize()).wasOk(), c.ok) << c.what;
}

TEST_F (ShellApp, saveWritesTheSettingsTreeAndLoadSendsItBack)
{
    auto& halvo = connectHalvo();
    halvo.settings = sampleSettings();
    const auto file = tempFile ("song.halvo");

    // Save with no file yet behaves as Save As.
    dialogs.addChooserAnswer (file);
    EXPECT_TRUE (invoke (fileSaveProject));
    auto requests = dialogs.getChooserRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].kind, ScriptedDialogLayer::ChooserKind::save);
    EXPECT_EQ (requests[0].title, "Choose a file to save...");
    // No project file is remembered yet, so the suggestion is "project" plus the device's
    // extension, in the working directory.
    EXPECT_EQ (requests[0].start, ChooserStart::atFile (juce::File::getCurrentWorkingDirectory().getChildFile ("project.halvo")));
    EXPECT_EQ (requests[0].patterns, "*.halvo");
    EXPECT_EQ (main->projectFilePath, file.getFullPathName());
    // The device is first asked to save in its own format; its false makes the shell take the tree
    // through saveState.
    EXPECT_EQ (halvo.calls, juce::StringArray ({ "saveProject song.halvo", "saveState" }));

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_TRUE (juce::ValueTree::readFromData (written.getData(), written.getSize()).isEquivalentTo (sampleSettings()));

    // Save again replaces the whole content, asking nothing.
    halvo.settings = juce::ValueTree ("root").setProperty ("volume", 3, nullptr);
    EXPECT_TRUE (invoke (fileSaveProject));
    EXPECT_EQ (dialogs.getChooserRequests().size(), 1u);
    // The new tree is much smaller than the sample, so an equal size shows that nothing of the old
    // content is left at the end.
    EXPECT_EQ (file.getSize(), (juce::int64) bytesOf (halvo.settings).getSize());
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());

    // Load: the tree goes to the device, which then sends it.
    ASSERT_TRUE (file.replaceWithData (written.getData(), written.getSize()));
    halvo.calls.clear();
    dialogs.addChooserAnswer (file);
    EXPECT_TRUE (invoke (fileLoadProject));
    requests = dialogs.getChooserRequests();
    EXPECT_EQ (requests.back().kind, ScriptedDialogLayer::ChooserKind::open);
    EXPECT_EQ (requests.back().title, "Choose a file to load...");
    EXPECT_EQ (requests.back().start, ChooserStart::atFile (file));
    EXPECT_EQ (halvo.calls, juce::StringArray ({ "loadProject song.halvo", "loadState", "startSendToDevice" }));
    // The device held only volume 3 before the load, so these settings can only have come from the
    // file.
    EXPECT_TRUE (halvo.settings.isEquivalentTo (sampleSettings()));
}

TEST_F (ShellApp, familyWithItsOwnFormatSkipsTheShellFile)
{
    auto& halvo = connectHalvo();
    halvo.ownFormat = true;
    const auto file = tempFile ("own.halvo");

    dialogs.addChooserAnswer (file);
    EXPECT_TRUE (invoke (fileSaveProjectAs));
    dialogs.addChooserAnswer (file);
    EXPECT_TRUE (invoke (fileLoadProject));

    // No saveState, loadState or startSendToDevice: a true from the device's own save or load ends
    // the shell's work.
    EXPECT_EQ (halvo.calls, juce::StringArray ({ "saveProject own.halvo", "loadProject own.halvo" }));
    // The scripted device writes nothing, so a file here could only be the shell's.
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (main->projectFilePath, file.getFullPathName());
}

TEST_F (ShellApp, failuresOfAFamilysOwnFormatAreNeitherSuccessNorAFallBack)
{
    auto& halvo = connectHalvo();
    halvo.settings = sampleSettings();
    const auto good = saveSampleProject (*this, halvo, "good.halvo", fileSaveProjectAs);
    juce::MemoryBlock goodBytes, afterSave;
    ASSERT_TRUE (good.loadFileAsData (goodBytes));
    // Save and load now return false while writesOwnProjectFiles returns true; that tells the
    // shell a failure from a device without a format of its own.
    halvo.ownFormat = halvo.ownFormatFails = true;
    halvo.calls.clear();
    dialogs.clear();

    // A failed load does not make the file the Save target, and the shell's format is not tried.
    const auto broken = tempFile ("broken.halvo");
    // The content is a valid shell file, so a fall back would get through to loadState and show up
    // in the calls.
    ASSERT_TRUE (broken.replaceWithData (bytesOf (sampleSettings()).getData(), bytesOf (sampleSettings()).getSize()));
    dialogs.addChooserAnswer (broken);
    invoke (fileLoadProject);
    EXPECT_EQ (main->projectFilePath, good.getFullPathName());

    // A failed save does not write the shell's format over the old file.
    invoke (fileSaveProject);
    EXPECT_EQ (halvo.calls, juce::StringArray ({ "loadProject broken.halvo", "saveProject good.halvo" }));
    ASSERT_TRUE (good.loadFileAsData (afterSave));
    EXPECT_EQ (afterSave, goodBytes);
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());   // the family shows its own boxes
}

TEST_F (ShellApp, refusedLoadsChangeNothingAndNeverBecomeTheSaveTarget)
{
    auto& halvo = connectHalvo();
    const auto good = saveSampleProject (*this, halvo, "good.halvo", fileSaveProjectAs);

    // Files in another format, an empty one among them, reach the device as an invalid tree;
    // this one refuses it silently.
    const auto full = bytesOf (sampleSettings());
    // The calls text is the expected call list joined with commas; it ends at loadState, as a
    // refused tree must not be sent.
    struct Case { const char* name; juce::MemoryBlock bytes; const char* calls; };
    const Case cases[] {
        { "truncated.halvo", juce::MemoryBlock (full.getData(), full.getSize() - 3), "loadProject truncated.halvo,loadState" },
        { "text.halvo",      juce::MemoryBlock ("not a value tree", 16),             "loadProject text.halvo,loadState" },
        { "empty.halvo",     juce::MemoryBlock(),                                    "loadProject empty.halvo,loadState" },
    };

    for (auto& c : cases)
    {
        // Writing no bytes with replaceWithData deletes the file; an empty file is created instead.
        auto file = tempFile (c.name);
        ASSERT_TRUE (c.bytes.isEmpty() ? file.create().wasOk()
                                       : file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        ASSERT_TRUE (file.existsAsFile()) << c.name;
        ASSERT_EQ (file.getSize(), (juce::int64) c.bytes.getSize()) << c.name;
        halvo.calls.clear();
        dialogs.clear();
        dialogs.addChooserAnswer (file);
        invoke (fileLoadProject);

        EXPECT_EQ (halvo.calls.joinIntoString (","), c.calls) << c.name;
        // The next Save must still go to the last good file, not over the one that failed to load.
        EXPECT_EQ (main->projectFilePath, good.getFullPathName()) << c.name;
        ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u) << c.name;
        EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Load Project");
        EXPECT_TRUE (dialogs.getMessageBoxes()[0].text.contains (c.name));
    }

    // A tree the device does not take (another device's settings): refused, nothing sent.
    halvo.acceptsTrees = false;
    halvo.calls.clear();
    dialogs.clear();
    const auto foreign = tempFile ("foreign.halvo");
    // These bytes are a complete tree, so here the refusal comes from the device and not from the
    // file's format.
    ASSERT_TRUE (foreign.replaceWithData (full.getData(), full.getSize()));
    dialogs.addChooserAnswer (foreign);
    invoke (fileLoadProject);
    EXPECT_EQ (halvo.calls, juce::StringArray ({ "loadProject foreign.halvo", "loadState" }));
    EXPECT_EQ (main->projectFilePath, good.getFullPathName());
    EXPECT_EQ (dialogs.getMessageBoxes().size(), 1u);

    // A file that cannot be read: loadState is not called.
    halvo.calls.clear();
    dialogs.addChooserAnswer (tempFile ("missing.halvo"));
    invoke (fileLoadProject);
    EXPECT_EQ (halvo.calls, juce::StringArray ("loadProject missing.halvo"));
}

TEST_F (ShellApp, failedSaveSaysSoAndChangesNothing)
{
    auto& halvo = connectHalvo();
    halvo.settings = sampleSettings();

    // A target that names a folder (which stays as it was), and one in a folder that doesn't exist.
    const auto folderTarget = tempFile ("folder.halvo");
    // create() also makes the missing parent folder, so the target becomes a folder that is not
    // empty.
    ASSERT_TRUE (folderTarget.getChildFile ("inside").create().wasOk());
    const auto missingFolderTarget = tempFile ("missing").getChildFile ("x.halvo");

    for (auto target : { folderTarget, missingFolderTarget })
    {
        dialogs.clear();
        dialogs.addChooserAnswer (target);
        invoke (fileSaveProjectAs);
        ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u) << target.getFullPathName();
        EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Save Project");
        EXPECT_TRUE (dialogs.getMessageBoxes()[0].text.contains ("was not saved"));
    }
    EXPECT_TRUE (folderTarget.getChildFile ("inside").existsAsFile());
    EXPECT_FALSE (missingFolderTarget.exists());

    // A good save leaves no temporary file beside the project.
    const auto good = tempFile ("good.halvo");
    dialogs.addChooserAnswer (good);
    invoke (fileSaveProjectAs);
    // The pattern also catches names with something added before or after the extension, and
    // findFiles leaves out folder.halvo, so just good.halvo counts.
    EXPECT_EQ (home.getFolder().getNumberOfChildFiles (juce::File::findFiles, "*.halvo*"), 1);
}

TEST_F (ShellApp, deviceWithNothingToSaveRefusesAndKeepsTheOldFile)
{
    auto& halvo = connectHalvo();
    const auto file = saveSampleProject (*this, halvo, "kept.halvo", fileSaveProject);
    const auto good = file.loadFileAsString();
    // An empty root takes 7 bytes: four letters, a null and two counts of 0 in one byte each. A
    // longer file therefore holds real settings.
    ASSERT_GT (file.getSize(), 7);

    // The device has not reported its version yet: its tree is empty.
    halvo.settings = juce::ValueTree ("root");
    invoke (fileSaveProject);
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Save Project");
    EXPECT_TRUE (dialogs.getMessageBoxes()[0].text.contains ("was not saved: the device has no settings to save yet"));
    EXPECT_EQ (file.loadFileAsString(), good);
}

TEST_F (ShellApp, saveAfterSwitchingToAnotherKindOfDeviceAsksWhereToSave)
{
    auto& halvo = connectHalvo();
    halvo.settings = sampleSettings();
    const auto halvoFile = tempFile ("a.halvo");
    dialogs.addChooserAnswer (halvoFile);
    invoke (fileSaveProjectAs);
    ASSERT_TRUE (halvoFile.existsAsFile());
    const auto before = halvoFile.loadFileAsString();

    // The current device now writes another kind of file: Save does not put it into a.halvo.
    halvo.extension = ".other";
    // Makes the tree differ from the file, so that a write into a.halvo would change its content.
    halvo.settings.setProperty ("changed", 1, nullptr);
    dialogs.addChooserAnswer (std::nullopt);
    invoke (fileSaveProject);
    EXPECT_EQ (dialogs.getChooserRequests().back().kind, ScriptedDialogLayer::ChooserKind::save);
    EXPECT_EQ (dialogs.getChooserRequests().back().patterns, "*.other");
    EXPECT_EQ (halvoFile.loadFileAsString(), before);
    // Cancelling the chooser leaves the remembered path as it was.
    EXPECT_EQ (main->projectFilePath, halvoFile.getFullPathName());
}
