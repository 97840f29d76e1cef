/*
 * Covers light effect files from both ends: the checks on what is read, the exact text that is
 * written, and the export and import commands with their dialogs. ScriptedDialogLayer stands in
 * for the user, so the answers have to be queued before the command that asks for them, and the
 * requests and message boxes it recorded are checked afterwards. Files go to a temporary folder of
 * the test's own.
 */
#include "LightTestSupport.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/LightEffectFiles.h"
#include "devices/brisel/lightfx/engine/TimedOperations.h"
#include "platform/ScriptedDialogLayer.h"

using namespace LightTest;
using Lumenstation::ScriptedDialogLayer;

namespace
{
    // Only the verdict is of interest, so the parsed document is dropped. An accepted text gives
    // an empty error message, which is what {} stands for in the cases below.
    juce::Result check (const juce::String& text, LightFileKind kind)
    {
        juce::var document;
        return readLightFileBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), kind, document);
    }

    // The random name keeps runs at the same time apart. The folder is initialised before the
    // constructor body creates it, and the destructor removes it with its contents even when an
    // ASSERT leaves the test early.
    struct TempFolder
    {
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("lightfx-files-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    };

    // Lets the message loop run for 20 ms, so that what follows from a confirmation is done before
    // the file is looked at.
    void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    // Lists the properties in the order they were set, which is the order they are written in. v
    // has to hold an object.
    juce::StringArray keysOf (const juce::var& v)
    {
        juce::StringArray k;
        for (const auto& p : v.getDynamicObject()->getProperties())
            k.add (p.name.toString());
        return k;
    }
}

TEST (LightFiles, ValidationMessages)
{
    const juce::String notOurs ("It is not an Brisel file.");
    struct Case { const char* text; LightFileKind kind; juce::String expected; };
    // A known but different format is named in the message, while a missing one gets the general
    // refusal. The right format without the device gets a message of its own. Only a version above
    // 1 is refused: 1, 0, -3 and no version at all are accepted.
    const Case cases[] {
        { R"({"name":"T","format":"BriselLightTrack","formatVersion":1,"device":"Brisel"})", LightFileKind::effect,
          "It is a BriselLightTrack file, not a BriselLightEffect file." },
        { "[1, 2]", LightFileKind::chain, notOurs },
        { "not json at all", LightFileKind::chain, notOurs },
        { R"({"format":"BriselLightEffect"})", LightFileKind::effect, "It was not written by the Brisel editor." },
        { R"({"device":"Brisel"})", LightFileKind::device, notOurs },
        { R"({"format":"BriselLightChain","device":"Brisel","formatVersion":2})", LightFileKind::chain,
          "It was written by a newer version of this application." },
        { R"({"format":"BriselLightChain","device":"Brisel","formatVersion":1})", LightFileKind::chain, {} },
        { R"({"format":"BriselLightChain","device":"Brisel","formatVersion":0})", LightFileKind::chain, {} },
        { R"({"format":"BriselLightChain","device":"Brisel","formatVersion":-3})", LightFileKind::chain, {} },
        { R"({"format":"BriselLightChain","device":"Brisel"})", LightFileKind::chain, {} },
    };
    for (const auto& c : cases)
    {
        const auto r = check (c.text, c.kind);
        EXPECT_EQ (r.getErrorMessage(), c.expected) << c.text;
    }

    // Texts the JSON reader cannot take safely are refused, not parsed.
    juce::String deep;
    // A parser that recurses once for each bracket would run out of stack at 100000 levels, so the
    // text must be turned away before it is parsed.
    for (int i = 0; i < 100000; ++i)
        deep << "[";
    EXPECT_EQ (check (deep, LightFileKind::chain).getErrorMessage(), notOurs);
}

TEST (LightFiles, TextFormAndKeyOrder)
{
    Chain chain;
    // A third has no finite decimal form, so the text shows where the digits are cut off.
    chain.devices.push_back (std::make_unique<Delay> (Duration (false, 5, 250), 1.0 / 3.0));
    const auto text = lightFileText (chainFileContent (chain));
    const auto bytes = text.toStdString();
    // Plain char may be signed and would then never equal 0xEF, hence the cast.
    EXPECT_NE ((unsigned char) bytes[0], 0xEF);                          // no byte-order mark
    EXPECT_TRUE (text.contains ("\r\n"));
    // With every CR LF pair taken out, a line feed that is left had no carriage return.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);        // every line ends CR LF
    EXPECT_TRUE (text.contains ("0.333333333333333"));
    EXPECT_FALSE (text.contains ("0.3333333333333333"));                 // at most 15 decimals

    EXPECT_EQ (keysOf (chainFileContent (chain)), juce::StringArray ({ "format", "formatVersion", "device", "chain" }));
    const auto device = keysOf (deviceFileContent (Paint()));
    // A device file puts the device's own keys first and the file's keys after them, whereas a
    // chain file starts with the file's keys.
    EXPECT_EQ (device.joinIntoString (","), "type,enabled,collapsed,color,format,formatVersion,device");
}

TEST (LightFiles, ExportAppliesTheExtensionAndReportsFailures)
{
    TempFolder temp;
    ScriptedDialogLayer dialogs;
    Chain chain;
    chain.devices.push_back (std::make_unique<Paint> (Color (1, 2, 3)));

    // The kind's extension replaces the chosen one.
    dialogs.addChooserAnswer (temp.folder.getChildFile ("lights.json"));
    exportChain (&chain);
    const auto written = temp.folder.getChildFile ("lights.briselcha");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_FALSE (temp.folder.getChildFile ("lights.json").exists());
    ASSERT_EQ (dialogs.getChooserRequests().size(), 1u);
    EXPECT_EQ (dialogs.getChooserRequests()[0].title, "Export Chain");
    EXPECT_EQ (dialogs.getChooserRequests()[0].patterns, "*.briselcha");

    // The adjusted name exists: it is replaced only after a confirmation.
    written.replaceWithText ("old");
    // The refusal comes first, as it has to find "old" still in the file. The confirmed round then
    // replaces it.
    for (bool confirm : { false, true })
    {
        dialogs.addChooserAnswer (temp.folder.getChildFile ("lights.json"));
        dialogs.addOkCancelAnswer (confirm);
        exportChain (&chain);
        settle();
        EXPECT_EQ (written.loadFileAsString() == "old", ! confirm);
    }
    // One question for each round.
    EXPECT_EQ (dialogs.getMessageBoxes().size(), 2u);

    // A failed write is reported; cancelling writes nothing and shows nothing.
    dialogs.clear();
    // The folders in this path do not exist, so the file cannot be created.
    dialogs.addChooserAnswer (temp.folder.getChildFile ("missing/folder/x"));
    exportChain (&chain);
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Export Chain");
    dialogs.clear();
    // An answer of nullopt is a cancelled chooser.
    dialogs.addChooserAnswer (std::nullopt);
    exportChain (&chain);
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());
}

TEST (LightFiles, ImportChecksTheKind)
{
    TempFolder temp;
    ScriptedDialogLayer dialogs;
    ProjectFixture f;
    // An unusual tempo, so that finding 133 in the other project shows it came from the file.
    f.project.params.bpm = 133;
    auto* track = f.project.addTrack ("Lights");
    track->chain->add (std::make_unique<Paint> (Color (9, 8, 7)));

    const auto trackFile = temp.folder.getChildFile ("t.briseltra");
    ASSERT_TRUE (writeLightFile (trackFile, trackFileContent (*track)));
    const auto effectFile = temp.folder.getChildFile ("e.briseleff");
    ASSERT_TRUE (writeLightFile (effectFile, lightEffectFileContent (f.project)));

    // A track file offered to Import Light Effect is refused with the kind's message.
    ProjectFixture g;
    // g is a second project, so what it holds after the import can only have come through the
    // file.
    dialogs.addChooserAnswer (trackFile);
    EXPECT_FALSE (importLightEffect (g.project));
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Cannot Import Light Effect");
    EXPECT_EQ (dialogs.getMessageBoxes()[0].text, "It is a BriselLightTrack file, not a BriselLightEffect file.");

    dialogs.addChooserAnswer (effectFile);
    EXPECT_TRUE (importLightEffect (g.project));
    EXPECT_EQ (g.project.params.bpm, 133);
    ASSERT_EQ (g.project.tracks.size(), 1u);
    EXPECT_EQ (g.project.tracks[0]->name, "Lights");
    ASSERT_EQ (g.project.tracks[0]->chain->devices.size(), 1u);
    EXPECT_EQ (static_cast<Paint&> (*g.project.tracks[0]->chain->devices[0]).color, Color (9, 8, 7));

    // importTrack hands back the track's JSON and takes no project. A cancelled chooser gives a
    // void var.
    dialogs.addChooserAnswer (trackFile);
    EXPECT_EQ (importTrack()["name"].toString(), "Lights");
    dialogs.addChooserAnswer (std::nullopt);
    EXPECT_TRUE (importTrack().isVoid());
}
