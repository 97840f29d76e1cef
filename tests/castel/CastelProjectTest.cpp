/*
 * Checks how the device's parameters are written to a project tree and read back. Saving puts
 * three header properties in front of the parameters, and loading checks that header before it
 * touches the state, so a refused file changes nothing and leaves a message box. Accepted values
 * are limited to the range of their parameter, and properties that do not fit are passed over.
 */
#include "CastelTestSupport.h"

using namespace Lumenstation;
using namespace CastelTest;

namespace
{
    struct ProjectFixture : KeyboardFixture
    {
        juce::ValueTree saved (bool defaults = false)
        {
            juce::ValueTree tree ("root");
            device->saveState (tree, defaults);
            return tree;
        }

        /** Through the binary stream form the project file holds. */
        static juce::ValueTree throughFile (const juce::ValueTree& tree)
        {
            juce::MemoryOutputStream out;
            tree.writeToStream (out);
            return juce::ValueTree::readFromData (out.getData(), out.getDataSize());
        }

        juce::String lastMessage()
        {
            const auto boxes = dialogs.getMessageBoxes();
            return boxes.empty() ? juce::String() : boxes.back().text;
        }
    };
}

TEST_F (ProjectFixture, ARoundTripKeepsEveryParameterButReserve)
{
    state().setValue (indexOf ("Knob1Mode"), 3);
    state().setValue (indexOf ("Pad16MMCColor"), 12);
    state().setValue (indexOf ("PadLedBrightness"), 1);
    Castel::setName (state(), indexOf ("Part4Char1"), "Strings");
    state().setValue (Castel::reserve, 9);

    const auto tree = throughFile (saved());
    // Three header properties and 1274 parameters, table indexes 0 to 1273; Reserve at index 1274
    // is left out. A parameter's property number is therefore its table index plus 3, which makes
    // Knob1Mode number 3 and PadLedBrightness number 1276.
    EXPECT_EQ (tree.getNumProperties(), 1277);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "format");
    EXPECT_EQ (tree["format"].toString(), "CastelProject");
    EXPECT_EQ ((int) tree["formatVersion"], 1);
    EXPECT_EQ (tree["device"].toString(), "Castel");
    EXPECT_EQ (tree.getPropertyName (3).toString(), "Knob1Mode");
    EXPECT_EQ (tree.getPropertyName (1276).toString(), "PadLedBrightness");
    EXPECT_FALSE (tree.hasProperty ("Reserve"));

    // Puts the values back first, so that those checked below can only have come from the tree.
    device->resetToDefaults();
    ASSERT_TRUE (device->loadState (tree));
    EXPECT_EQ (value ("Knob1Mode"), 3);
    EXPECT_EQ (value ("Pad16MMCColor"), 12);
    EXPECT_EQ (value ("PadLedBrightness"), 1);
    EXPECT_EQ (Castel::nameText (state(), indexOf ("Part4Char1")), "Strings");
    EXPECT_EQ (value ("Reserve"), 0);

    // Loading what the state already holds announces nothing.
    CountingListener listener;
    state().addListener (&listener);
    EXPECT_TRUE (device->loadState (tree));
    state().removeListener (&listener);
    EXPECT_TRUE (listener.changes.empty());
}

TEST_F (ProjectFixture, DefaultsAreSavedAndLoadedValuesAreLimitedOrSkipped)
{
    state().setValue (indexOf ("Part1MidiNote"), 10);
    // Asks for the defaults, so the tree holds 60 although the state holds 10. Loading it below
    // then replaces the 10.
    auto tree = saved (true);
    EXPECT_EQ ((int) tree["Part1MidiNote"], 60);
    EXPECT_EQ ((int) tree["Daw15Mode"], 3);

    tree.setProperty ("Knob1Mode", 200, nullptr);
    tree.setProperty ("Knob2Mode", -5, nullptr);
    tree.setProperty ("Knob3Mode", "2", nullptr);
    // 2^40 does not fit into 32 bits, and its low 32 bits are all zero. It has to be limited
    // before it is narrowed: the result is then 127, where narrowing first would give 0.
    tree.setProperty ("Knob4CC", (juce::int64) 1 << 40, nullptr);
    tree.setProperty ("NoSuchParameter", 3, nullptr);
    state().setValue (indexOf ("Knob3Mode"), 1);
    ASSERT_TRUE (device->loadState (tree));
    EXPECT_EQ (value ("Knob1Mode"), 4);
    EXPECT_EQ (value ("Knob2Mode"), 0);
    EXPECT_EQ (value ("Knob3Mode"), 1);     // text: skipped
    EXPECT_EQ (value ("Knob4CC"), 127);
    EXPECT_EQ (value ("Part1MidiNote"), 60);
}

TEST_F (ProjectFixture, FilesThatAreNotAcceptableChangeNothing)
{
    struct Case { const char* property; juce::var value; const char* message; };
    const Case cases[] {
        { "device", "YSTREL", "That is not a Castel settings file." },
        { "format", "YstrelProject", "That is not a Castel settings file." },
        { "formatVersion", 2, "That settings file was written by a newer version of this application." },
    };
    for (const auto& c : cases)
    {
        auto tree = saved();
        // A value that differs from the state's 0, so that a load which applied parameters before
        // refusing the header would show up.
        tree.setProperty ("Knob1Mode", 2, nullptr);
        tree.setProperty (c.property, c.value, nullptr);
        EXPECT_FALSE (device->loadState (tree)) << c.property;
        EXPECT_EQ (lastMessage(), c.message);
        EXPECT_EQ (value ("Knob1Mode"), 0);
    }

    EXPECT_FALSE (device->loadState (juce::ValueTree()));
    EXPECT_EQ (lastMessage(), "That file could not be read.");
    EXPECT_EQ (dialogs.getMessageBoxes().back().title, "Open");

    auto older = saved();
    // A tree without a version counts as an older file and is accepted; only a version above the
    // current 1 is refused.
    older.removeProperty ("formatVersion", nullptr);
    EXPECT_TRUE (device->loadState (older));
}
