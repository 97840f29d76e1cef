/*
 * Checks how a pad layout is written as a JSON preset file and read back. Text comes from toText
 * and write, or is made by hand and passed to read through readText, and samePads compares the
 * resulting records. The tests cover the exact form of the text, refused input that must leave the
 * layout as it was, values that are clamped, and round trips of the nine presets. The last one
 * runs the device's Save and Load Project commands, with the message boxes recorded by a scripted
 * dialog layer.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/brisel/BriselDeviceImpl.h"
#include "devices/brisel/BriselPresetFile.h"
#include "devices/brisel/BriselPresetModes.h"
#include "support/ScratchFolder.h"

using namespace Lumenstation;
using namespace BriselTest;

namespace
{
    juce::Result readText (BriselDataAdapter& a, const juce::String& text)
    {
        // The length is given in bytes, not characters, and leaves out the terminating zero.
        return BriselPresetFile::read (a, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Puts rest directly after the device value, so it has to be empty or begin with a comma. It
    // may repeat a key of the header.
    juce::String withHeader (const juce::String& rest)
    {
        return "{\"format\":\"BriselPreset\",\"formatVersion\":1,\"device\":\"Brisel\"" + rest + "}";
    }

    // Compares more than the pads: the eight mode buttons and eight function buttons count as
    // well. The preset's class and default channel do not, so a CustomMode can equal any preset
    // whose records it holds.
    bool samePads (const BriselDataAdapter& a, const BriselDataAdapter& b)
    {
        for (int i = 0; i < 64; ++i)
        {
            const auto& p = a.getPad (i);
            const auto& q = b.getPad (i);
            if (p.enabled != q.enabled || p.colour != q.colour || p.onColour != q.onColour || p.type != q.type
                || p.note != q.note || p.octaves != q.octaves || p.mode != q.mode || p.channel != q.channel
                || p.param1 != q.param1 || p.param2 != q.param2)
                return false;
        }
        for (int i = 0; i < 8; ++i)
        {
            const auto& m = a.getModeButton (i);
            const auto& n = b.getModeButton (i);
            if (m.enabled != n.enabled || m.colour != n.colour || m.function != n.function || m.group != n.group
                || a.getFunctionButton (i).enabled != b.getFunctionButton (i).enabled
                || a.getFunctionButton (i).colour != b.getFunctionButton (i).colour)
                return false;
        }
        return true;
    }

    struct TempFolder
    {
        // Must be declared before folder, which is initialised from it; members are built in the
        // order of their declaration.
        ScratchFolder scratch { "brisel" };
        const juce::File folder { scratch.get() };
    };
}

TEST (BriselPresetFile, DefaultLayoutTextIsMultiLineWithCrLfAndSignedColours)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("default.brisel");
    ASSERT_TRUE (BriselPresetFile::write (CustomMode(), file));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    // Ties the file's content to toText, so the checks below hold for both.
    ASSERT_EQ (text, BriselPresetFile::toText (CustomMode()));

    EXPECT_TRUE (text.startsWith ("{\r\n")) << text.substring (0, 40);
    EXPECT_NE ((juce::uint8) bytes[0], 0xEF);   // no byte-order mark
    // Indexing a juce::String walks its UTF-8 text from the start each time; a std::string gives
    // direct access to each byte.
    const auto raw = text.toStdString();
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '\n')
        {
            ASSERT_TRUE (i > 0 && raw[i - 1] == '\r') << "bare line feed at " << i;
        }
    EXPECT_GT (text.indexOf ("\r\n"), 0);
    EXPECT_EQ (text.indexOf ("\n\n"), -1);

    // Keys in order, at the top and in a pad object.
    int at = 0;
    for (auto* key : { "\"format\"", "\"formatVersion\"", "\"device\"", "\"pads\"", "\"modes\"", "\"funcs\"" })
    {
        // Each search starts where the previous key was found, which makes the order part of the
        // check. A missing key gives -1 and fails even while at is still 0, because -1 is not
        // greater than 0 - 1.
        const int next = text.indexOf (at, key);
        ASSERT_GT (next, at - 1) << key;
        at = next;
    }
    // Starting again at the pads array makes the first pad object the one searched. The quotes
    // belong to the search text, so "mode" cannot match "modes".
    at = text.indexOf ("\"pads\"");
    for (auto* key : { "\"enabled\"", "\"colour\"", "\"onColour\"", "\"type\"", "\"note\"", "\"octaves\"", "\"mode\"",
                       "\"channel\"", "\"param1\"", "\"param2\"" })
    {
        const int next = text.indexOf (at, key);
        ASSERT_GT (next, at) << key;
        at = next;
    }

    const auto doc = juce::JSON::parse (text);
    EXPECT_EQ (doc["format"].toString(), "BriselPreset");
    EXPECT_TRUE (doc["formatVersion"].isInt());
    EXPECT_EQ ((int) doc["formatVersion"], 1);
    EXPECT_EQ (doc["device"].toString(), "Brisel");
    ASSERT_EQ (doc["pads"].size(), 64);
    ASSERT_EQ (doc["modes"].size(), 8);
    ASSERT_EQ (doc["funcs"].size(), 8);
    for (int i = 0; i < 64; ++i)
    {
        const auto& pad = doc["pads"][i];
        EXPECT_EQ ((int) pad["enabled"], 0);
        // Colours are stored as signed 32-bit numbers: 0xFF333333 is 4281545523, and less
        // 4294967296 that gives -13421773. Reading 64 bits tells this from the unsigned form,
        // which a 32-bit cast could hide.
        EXPECT_EQ ((juce::int64) pad["colour"], -13421773);
        EXPECT_EQ ((juce::int64) pad["onColour"], -16711936);
        for (auto* key : { "type", "note", "octaves", "mode", "channel", "param1", "param2" })
            EXPECT_EQ ((int) pad[key], 0) << key;
        // The exact count makes an additional key fail too, which the search for known keys would
        // not notice.
        EXPECT_EQ (pad.getDynamicObject()->getProperties().size(), 10);
    }
    EXPECT_EQ ((int) doc["modes"][0]["enabled"], 1);
    EXPECT_EQ ((int) doc["modes"][2]["group"], 2);
    EXPECT_EQ (doc["funcs"][0].getDynamicObject()->getProperties().size(), 2);
}

TEST (BriselPresetFile, RefusalsComeInTheOrderOfTheChecksAndChangeNothing)
{
    struct Row { juce::String text; const char* error; };
    // Several rows break more than one rule, and the expected message shows which check comes
    // first. The light effect row has version 5 as well, yet its format is what gets reported. The
    // number 1e400000 exceeds the range of a double and makes the whole text invalid.
    const Row rows[] {
        { "", "It is not a valid JSON file." },
        { "{\"device\":", "It is not a valid JSON file." },
        { "{\"n\": 1e400000}", "It is not a valid JSON file." },
        { "[]", "It is not an Brisel file." },
        { "{\"format\":\"BriselPreset\",\"device\":\"Other\"}", "It was not written by the Brisel editor." },
        { "{\"device\":\"Brisel\",\"format\":\"\"}", "It is not an Brisel file." },
        { "{\"device\":\"Brisel\",\"format\":\"BriselLightEffect\",\"formatVersion\":5}",
          "It is a BriselLightEffect file, not a BriselPreset file." },
        { "{\"device\":\"Brisel\",\"format\":\"BriselPreset\",\"formatVersion\":2,\"pads\":[{\"type\":3}]}",
          "It was written by a newer version of this application." },
    };

    for (const auto& row : rows)
    {
        // A fresh layout per row, with notes on its pads, so anything a refused text had changed
        // would differ from a new FactoryMode1. The last row carries a pad of type 3 for this
        // purpose.
        FactoryMode1 layout;
        const auto result = readText (layout, row.text);
        EXPECT_EQ (result.getErrorMessage(), row.error) << row.text;
        EXPECT_TRUE (samePads (layout, FactoryMode1())) << row.text;
    }

    CustomMode layout;
    // A file that does not exist gets the same message as malformed text.
    EXPECT_EQ (BriselPresetFile::read (layout, juce::File ("/nonexistent/x.brisel")).getErrorMessage(), "It is not a valid JSON file.");
    // The text now names formatVersion twice, 1 from the header and 1.5 after it, and is still
    // accepted.
    EXPECT_TRUE (readText (layout, withHeader (",\"formatVersion\":1.5")).wasOk());
}

TEST (BriselPresetFile, ValuesAreClampedAndPartialArraysChangeOnlyTheirRecords)
{
    // Starts from a preset whose pads hold notes, so that a record left alone can be told from one
    // reset to zero. The array's five elements stand for pads 0 to 4.
    FactoryMode1 layout;
    const auto result = readText (layout, withHeader (",\"pads\":["
        "{\"type\":-3,\"enabled\":5,\"note\":14,\"octaves\":12,\"mode\":300,\"channel\":20,\"param1\":224,\"param2\":-1,"
        " \"colour\":4294967295,\"onColour\":-1},"
        "{\"type\":11,\"param1\":224,\"param2\":3},"
        "{\"type\":11,\"param1\":200,\"note\":1e30,\"colour\":1e300},"
        "7,"
        "{}],"
        "\"modes\":[{\"enabled\":1,\"colour\":-16711936,\"function\":3,\"group\":9}, \"x\"],"
        "\"funcs\":{\"enabled\":1}"));
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

    const auto& p0 = layout.getPad (0);
    EXPECT_EQ (p0.type, 0);
    EXPECT_TRUE (p0.enabled);
    EXPECT_EQ (p0.note, 14);          // kept: notes travel as 7-bit values
    EXPECT_EQ (p0.octaves, 9);
    EXPECT_EQ (p0.mode, 127);
    // 16 is a valid channel value, one past the sixteen numbered from 0, so 20 is cut to 16 and
    // not to 15.
    EXPECT_EQ (p0.channel, 16);
    EXPECT_EQ (p0.param1, 127);       // not a key-stroke pad
    EXPECT_EQ (p0.param2, 0);
    // 4294967295 and -1 are the unsigned and the signed way to write the same colour, and both are
    // accepted.
    EXPECT_EQ (p0.colour, 0xFFFFFFFFu);
    EXPECT_EQ (p0.onColour, 0xFFFFFFFFu);

    EXPECT_EQ (layout.getPad (1).param1, 0xE0);   // Ctrl alone stays Ctrl
    EXPECT_EQ (layout.getPad (1).param2, 3);
    // Pad 2 has the same type as pad 1, but its 200 is cut to 127. The type alone does not lift
    // the limit; 224 passes and 200 does not.
    EXPECT_EQ (layout.getPad (2).param1, 127);
    // 1e30 fits no integer type, so it has to be limited before it is converted.
    EXPECT_EQ (layout.getPad (2).note, 127);

    // Missing keys read 0; a non-object element keeps its record; pads past the array keep theirs.
    FactoryMode1 reference;
    EXPECT_EQ (layout.getPad (4).type, 0);
    EXPECT_EQ (layout.getPad (4).colour, 0u);
    EXPECT_EQ (layout.getPad (4).octaves, 0);
    for (int i : { 3, 5, 40, 63 })
    {
        EXPECT_EQ (layout.getPad (i).note, reference.getPad (i).note) << i;
        EXPECT_EQ (layout.getPad (i).type, reference.getPad (i).type) << i;
        EXPECT_EQ (layout.getPad (i).colour, reference.getPad (i).colour) << i;
    }

    // Function 3 and group 9 are cut to their upper limits, 1 and 7.
    EXPECT_EQ (layout.getModeButton (0).function, 1);
    EXPECT_EQ (layout.getModeButton (0).group, 7);
    EXPECT_EQ (layout.getModeButton (0).colour, 0xFF00FF00u);
    EXPECT_EQ (layout.getModeButton (1).group, 1);      // "x" is no object
    EXPECT_FALSE (layout.getFunctionButton (0).enabled); // "funcs" is no array
}

TEST (BriselPresetFile, EveryPresetSurvivesARoundTrip)
{
    for (int n = 0; n < 9; ++n)
    {
        auto original = BriselDataAdapter::createPreset (n);
        // Sets fields to values the presets may not use: octave 9 and channel 16 are the upper
        // limits, and 0x80112233 turns negative when written as a signed number while 0x00FFFFFF
        // stays positive.
        original->getPad (20) = { true, 0x80112233, 0x00FFFFFF, Brisel::keyStroke, 3, 9, 4, 16, 0xE7, 5 };
        original->getFunctionButton (2) = { true, 0x12345678 };
        original->getModeButton (6).colour = 0xFFABCDEF;

        // Begins with default records, so whatever matches the original must have come out of the
        // text.
        CustomMode copy;
        ASSERT_TRUE (readText (copy, BriselPresetFile::toText (*original)).wasOk());
        EXPECT_TRUE (samePads (copy, *original)) << "preset " << n;
    }

    // The scale steps above 11 of the bass layout are part of that.
    BassPerformer bass;
    CustomMode copy;
    ASSERT_TRUE (readText (copy, BriselPresetFile::toText (bass)).wasOk());
    for (int c = 4; c < 8; ++c)
        EXPECT_EQ (copy.getPad (c).note, bass.getPad (c).note);
    EXPECT_EQ (copy.getPad (7).note, 17);
}

TEST (BriselPresetFile, ProjectCommandsImportIntoTheCurrentLayoutAndReportFailures)
{
    ScriptedDialogLayer dialogs;
    // Installed before the commands run, so that their message boxes are recorded here. It is a
    // local object, which is why the last statement takes it out again.
    DialogLayer::set (&dialogs);
    TempFolder temp;
    Sender sender;
    BriselDevice device (std::make_unique<BriselDeviceImpl> (&sender));
    // The device owns the implementation; the reference is valid for as long as the device lives.
    auto& imp = dynamic_cast<BriselDeviceImpl&> (device.getImplementation());

    // Save Project writes the layout; Load Project reads it into the preset in use.
    imp.switchPreset (7);
    const auto file = temp.folder.getChildFile ("keys.brisel");
    EXPECT_TRUE (device.saveProject (file));
    EXPECT_EQ (file.loadFileAsString(), BriselPresetFile::toText (LogicKeys()));

    // Moves to another preset and marks it changed, so that the load has something to overwrite
    // and a flag to clear. The preset number stays 1 although its pads become those of Logic Keys.
    imp.switchPreset (1);
    imp.setUnsavedChanges (true);
    EXPECT_TRUE (device.loadProject (file));
    EXPECT_EQ (imp.getPresetNumber(), 1);
    EXPECT_TRUE (samePads (imp.getAdapter(), LogicKeys()));
    EXPECT_FALSE (imp.hasUnsavedChanges());
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());

    // Failures show their box and are reported as failures of the device's own format.
    EXPECT_TRUE (device.writesOwnProjectFiles());
    const auto broken = temp.folder.getChildFile ("broken.brisel");
    broken.replaceWithText ("{nope");
    EXPECT_FALSE (device.loadProject (broken));
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const auto unwritable = temp.folder.getChildFile ("missing").getChildFile ("x.brisel");
    EXPECT_FALSE (device.saveProject (unwritable));
    // Neither failure touches the layout, which still holds the earlier import.
    EXPECT_TRUE (samePads (imp.getAdapter(), LogicKeys()));

    const auto boxes = dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0].title, "Cannot Import Preset");
    EXPECT_EQ (boxes[0].text, "broken.brisel was not imported. It is not a valid JSON file.");
    EXPECT_EQ (boxes[1].title, "Export Failed");
    EXPECT_EQ (boxes[1].text, "Could not write " + unwritable.getFullPathName() + ".");
    DialogLayer::set (nullptr);
}
