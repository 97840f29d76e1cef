/*
 * Checks how a setting or sequence keeps its meaning as it moves between device bytes, the typed
 * properties of a project tree and the JSON document. The conversions are tested on bare settings
 * first; after that a device on a recording sender saves, resets and loads whole trees, with no
 * MIDI traffic involved. One test writes a tree to a binary stream and loads it into a second
 * device, and another feeds in damaged notes to see which are dropped. Expected values are written
 * out literally, so a change to a default, an id or the property order shows up here.
 */
#include "KelpinTestSupport.h"
#include "devices/kelpin/KelpinParameterDescriptors.h"

using namespace Lumenstation;
using namespace KelpinTest;

namespace
{
    /** Settings whose stored properties are those given, the others at their defaults. */
    KelpinSettings settingsFrom (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        juce::ValueTree tree ("root");
        for (auto& [name, value] : properties)
            tree.setProperty (name, value, nullptr);
        KelpinSettings settings;
        settings.setFromValueTree (tree);
        return settings;
    }
}

TEST (KelpinState, CatalogueValuesFromStoredTexts)
{
    struct Case { const char* id; juce::var stored; int number; int deviceValue; };
    // Each row gives a property id, the stored value, the command number to read back and the
    // device value expected. Channel texts count from 1 and device values from 0, so "16" gives
    // 15, while "17" matches no entry and falls back to the default 0.
    const Case cases[] = {
        { "Kelpin-0001", "16", 0x16, 15 },
        { "Kelpin-0002", "User", 0x07, 65 },
        { "Kelpin-0024", "All", 0x21, 65 },
        { "Kelpin-0024", "None", 0x21, 126 },
        { "Kelpin-0024", "4", 0x21, 3 },
        { "Kelpin-0031", "12 V", 0x4f, 12 },
        { "Kelpin-0005", "Hold Keys", 0x10, 1 },
        { "Kelpin-0026", "C3", 0x2b, 60 },
        { "Kelpin-0022", 78.0, 0x2a, 78 },
        // Absent or unknown values give the default: never a byte of 0x80 or more.
        { "Kelpin-0001", juce::var(), 0x16, 0 },
        { "Kelpin-0001", "17", 0x16, 0 },
        { "Kelpin-0026", "H9", 0x2b, 60 },
        { "Kelpin-0022", "lots", 0x2a, 78 },
    };
    // All rows share this one check, so the id and stored text are added to the failure message to
    // tell which row broke.
    for (const auto& c : cases)
        EXPECT_EQ (settingsFrom ({ { c.id, c.stored } }).getParameterValue (c.number), c.deviceValue) << c.id << " " << c.stored.toString();

    EXPECT_EQ (KelpinSettings().getParameterValue (72), 0);   // a 1.0.0 setting only

    // The two lists are paired by position and must stay equally long: the seventeenth label,
    // "User", belongs to the seventeenth value, 65.
    const juce::String channels ("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,User"),
                       channelValues ("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,65");
    EXPECT_EQ (KelpinSettings::convertDeviceValueToWidget (65, "combo_stringlist", channels, channelValues).toString(), "User");
    // 16 lies in the gap between 15 and 65, so it has no label and gives an empty text rather than
    // a neighbouring entry.
    EXPECT_EQ (KelpinSettings::convertDeviceValueToWidget (16, "combo_stringlist", channels, channelValues).toString(), "");
    // A numlist needs no lists because the shift is fixed: device 0 shows as 1, and "16" goes back
    // as 15.
    EXPECT_EQ ((int) KelpinSettings::convertDeviceValueToWidget (0, "combo_numlist", {}, {}), 1);
    EXPECT_EQ (KelpinSettings::convertWidgetValueToDevice ("User", "combo_stringlist", channels, channelValues), 65);
    EXPECT_EQ (KelpinSettings::convertWidgetValueToDevice ("16", "combo_numlist", {}, {}), 15);
    // The fraction is cut off, not rounded: 78.9 gives 78.
    EXPECT_EQ (KelpinSettings::convertWidgetValueToDevice (78.9, "slider", {}, {}), 78);
}

TEST (KelpinState, DefaultsInTheTree)
{
    KelpinOnASender k;
    juce::ValueTree tree ("root");
    k.device.saveState (tree, true);

    EXPECT_EQ (tree.getProperty ("name").toString(), "default");
    // The 47 agrees with ids 0001 to 0049 less 0034 and 0048, whose absence is checked below.
    ASSERT_EQ (tree.getNumProperties(), 48);   // 47 settings and the name
    EXPECT_EQ (tree.getPropertyName (0).toString(), "Kelpin-0001");
    EXPECT_TRUE (tree.getProperty ("Kelpin-0001").isInt());
    EXPECT_EQ ((int) tree.getProperty ("Kelpin-0001"), 1);
    EXPECT_EQ (tree.getPropertyName (46).toString(), "Kelpin-0049");
    // The same id can hold different things at different levels: 0049 is 100 in the root but 50 in
    // each sequence child, and 0048 exists only in the children.
    EXPECT_EQ ((int) tree.getProperty ("Kelpin-0049"), 100);
    EXPECT_FALSE (tree.hasProperty ("Kelpin-0034"));
    EXPECT_FALSE (tree.hasProperty ("Kelpin-0048"));
    EXPECT_EQ (tree.getProperty ("Kelpin-0028").toString(), "F0");
    EXPECT_EQ (tree.getProperty ("Kelpin-0029").toString(), "F0");

    ASSERT_EQ (tree.getNumChildren(), 8);
    for (int i = 0; i < 8; ++i)
    {
        const auto child = tree.getChild (i);
        EXPECT_EQ (child.getType().toString(), "Seq" + juce::String (i + 1));
        EXPECT_EQ (child.getProperty ("name").toString(), "Seq" + juce::String (i + 1));
        EXPECT_EQ ((double) child.getProperty ("Kelpin-0048"), 0.0);
        EXPECT_EQ ((double) child.getProperty ("Kelpin-0049"), 50.0);
        EXPECT_EQ (child.getProperty ("Kelpin-0050").toString(), "90%");
    }

    // New Project puts the gate back to 90% and empties the sequences.
    auto& sequences = k.imp().getSequences();
    // Index 3 is the child named "Seq4". The values differ from the defaults, 25 against 90 and 9
    // against 0, so that a reset which does nothing cannot pass.
    sequences[3].gate = 25;
    sequences[3].length = 9;
    sequences.addNote (3, {});
    k.device.resetToDefaults();
    EXPECT_EQ (sequences[3].gate, 90);
    EXPECT_EQ (sequences[3].length, 0);
    EXPECT_TRUE (sequences[3].notes.empty());
    EXPECT_EQ (k.imp().getSettings().getSyncModeText(), "--");
}

TEST (KelpinState, SaveAndLoadProjectGiveBackControlsAndNotes)
{
    KelpinOnASender a;
    auto& settings = a.imp().getSettings();
    // These are command numbers and device values, not widget texts; 126 for 0x21 is what the
    // table above pairs with "None".
    settings.updateParameter (0x16, 9);
    settings.updateParameter (0x21, 126);
    settings.updateParameter (0x57, 33);
    auto& seqs = a.imp().getSequences();
    seqs[0].length = 16;
    seqs[0].gate = 50;
    seqs[0].swing = 60;
    KelpinSequences::Note tie;
    tie.row = 70;
    tie.start = 2.0f;
    tie.state = 4;
    tie.stepValue = 2;
    KelpinSequences::Note plain;
    plain.row = 67;
    plain.start = 3.0f;
    plain.level = 0.5f;
    seqs.addNote (0, tie);
    seqs.addNote (0, plain);

    juce::ValueTree project ("root");
    a.device.saveState (project, false);
    // A sequence without notes has no "notes" property at all, rather than an empty list.
    EXPECT_FALSE (project.getChildWithName ("Seq3").hasProperty ("notes"));
    // Going through bytes instead of handing over the tree also proves that the property types
    // survive being written and read.
    juce::MemoryOutputStream out;
    project.writeToStream (out);

    KelpinOnASender b;
    // With false the stream reads straight from the buffer of out without copying it, so out has
    // to outlive it.
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    ASSERT_TRUE (b.device.loadState (juce::ValueTree::readFromStream (in)));

    for (int number : kelpinSettingsSyncOrder())
        EXPECT_EQ (b.imp().getSettings().getParameterValue (number), settings.getParameterValue (number)) << number;

    const auto& loaded = b.imp().getSequences()[0];
    EXPECT_EQ (loaded.length, 16);
    EXPECT_EQ (loaded.gate, 50);
    EXPECT_EQ (loaded.swing, 60);
    ASSERT_EQ (loaded.notes.size(), 2u);
    EXPECT_EQ (loaded.notes[0], tie);
    EXPECT_EQ (loaded.notes[1], plain);
    // Length was never set on tie or plain, and it is worked out on loading: 1.0 for state 4,
    // otherwise gate / 100, here 50 / 100 = 0.5. The comparisons above therefore cannot be relying
    // on it.
    EXPECT_FLOAT_EQ (loaded.notes[0].length, 1.0f);   // ties last one step
    EXPECT_FLOAT_EQ (loaded.notes[1].length, 0.5f);   // the gate fraction
    EXPECT_TRUE (b.imp().getSequences()[2].notes.empty());
}

TEST (KelpinState, LoadedSequencesAreChecked)
{
    // Elements are stored in the order row, start, level, state, step value. The parameters are of
    // type var so that wrong types can be passed as well.
    auto note = [] (juce::var row, juce::var start, juce::var level, juce::var state, juce::var step)
    {
        return juce::var (juce::Array<juce::var> { row, start, level, state, step });
    };

    juce::Array<juce::var> notes;
    for (int i = 0; i < 9; ++i)
        notes.add (note (60 + i, 1, 1.0, 3, 1));          // nine on one step: eight stay
    notes.add (note (128, 2, 1.0, 3, 1));                 // row out of range
    // Steps run from 0 to 63 and rows from 0 to 127, so 64 here and 128 above are the first values
    // past the end.
    notes.add (note (60, 64, 1.0, 3, 1));                 // step out of range
    notes.add (note (60, 2.5, 1.0, 3, 1));                // not a step
    notes.add (note (60, 2, 1.5, 3, 1));                  // level above 1
    notes.add (note (60, 2, 1.0, 7, 1));                  // unknown state
    notes.add (note (60, 2, 1.0, 3, 5));                  // ratchet above 4
    notes.add (note ("x", 2, 1.0, 3, 1));                 // not a number
    notes.add (juce::var (juce::Array<juce::var> { 60, 2, 1.0, 3 }));   // four elements
    // The step value of 4 is the highest accepted, the counterpart of the rejected 5 above.
    notes.add (note (10, 3, 0.25, 6, 4));                 // kept

    juce::ValueTree tree ("root");
    juce::ValueTree seq ("Seq1");
    seq.setProperty ("name", "Seq1", nullptr);
    seq.setProperty ("Kelpin-0048", 500, nullptr);
    seq.setProperty ("notes", notes, nullptr);
    tree.appendChild (seq, nullptr);

    KelpinOnASender k;
    k.device.loadState (tree);
    const auto& s = k.imp().getSequences()[0];
    // Eight notes from the crowded step plus the final valid one; a single bad entry let through
    // would make it ten.
    EXPECT_EQ (s.notes.size(), 9u);
    EXPECT_EQ (s.gate, 90);        // no gate stored: the default
    EXPECT_EQ (s.length, 0);       // 500 steps is no length
    EXPECT_EQ (s.notes.back().row, 10);
    // A note in state 3 takes its length from the gate, here the default 90%, giving 0.9.
    EXPECT_FLOAT_EQ (s.notes.front().length, 0.9f);
}

TEST (KelpinState, TheProjectDocument)
{
    KelpinOnASender k;
    auto& seqs = k.imp().getSequences();
    KelpinSequences::Note a;
    // Rows count downwards from the highest note, so row 67 is written as note 127 - 67 = 60.
    a.row = 67;
    a.start = 2.0f;
    a.level = 1.0f;
    a.state = 3;
    KelpinSequences::Note b = a;
    // Velocity is the level times 127 with the fraction cut off: 63.5 becomes 63, and 1.0 on the
    // other note becomes 127.
    b.level = 0.5f;
    // This state has no attribute name, so the document gets an empty string while the note itself
    // is still written.
    b.state = 9;
    seqs.addNote (0, a);
    seqs.addNote (0, b);

    // Settings and sequence fields are taken from this tree, but the notes come from the device's
    // own sequences. That is why Seq2, absent from the tree, has null fields and an empty note
    // list.
    juce::ValueTree tree ("root");
    tree.setProperty ("Kelpin-0001", "3", nullptr);
    tree.setProperty ("Kelpin-0049", 80.0, nullptr);
    auto child = KelpinSequences::defaultTree (0);
    child.setProperty ("Kelpin-0048", 16.0, nullptr);
    tree.appendChild (child, nullptr);

    const auto text = k.device.saveJson (tree);
    const juce::String expected = juce::String (R"({
  "model": "Kelpin",
  "version": "01.00.00",
  "MidiControllerSettings": {
    "Kelpin-0001": "3",
    "Kelpin-0049": 80.0
  },
  "SeqSettings": {
    "Seq1": {
      "tabindex": 0,
      "Kelpin-0048": 16.0,
      "Kelpin-0049": 50.0,
      "Kelpin-0050": "90%",
      "Grid": {
        "notes": [
          {
            "note": 60,
            "beat": 2.0,
            "velocity": 127,
            "attribute": "Standard"
          },
          {
            "note": 60,
            "beat": 2.0,
            "velocity": 63,
            "attribute": ""
          }
        ]
      }
    },
    "Seq2": {
      "tabindex": 1,
      "Kelpin-0048": null,
      "Kelpin-0049": null,
      "Kelpin-0050": null,
      "Grid": {
        "notes": []
      }
    },
)");
    // Only the beginning is compared, up to the end of Seq2. Line endings are unified first
    // because the literal holds plain "\n".
    EXPECT_TRUE (text.replace ("\r\n", "\n").startsWith (expected)) << text;

    // Without a tree: the 47 settings in panel order, texts and numbers.
    const auto parsed = juce::JSON::parse (k.device.saveJson());
    auto* controller = parsed["MidiControllerSettings"].getDynamicObject();
    ASSERT_NE (controller, nullptr);
    EXPECT_EQ (controller->getProperties().size(), 47);
    EXPECT_EQ (controller->getProperties().getName (0).toString(), "Kelpin-0001");
    EXPECT_TRUE (controller->getProperty ("Kelpin-0002").isString());
    EXPECT_TRUE (controller->getProperty ("Kelpin-0049").isDouble());
    // tabindex counts from 0 while the names count from 1.
    EXPECT_EQ (parsed["SeqSettings"]["Seq8"]["tabindex"].toString(), "7");
}
