/*
 * Checks how the keyboard's parameters are saved to a settings tree and loaded back, including
 * which files are refused and with what message. Each test takes a tree from saved(), mostly
 * alters it or the state, and hands it to loadState; throughFile adds the trip through the binary
 * form. No keyboard is involved: the state starts at the table defaults, and the scripted dialogs
 * record the message boxes.
 */
#include "KeyboardFixture.h"

using namespace Lumenstation;
using namespace YstrelTest;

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

        /** Through the binary stream form the shell writes and reads. */
        static juce::ValueTree throughFile (const juce::ValueTree& tree)
        {
            // The binary form keeps each property's type, so text stays text and 3.5 stays a
            // fraction when loaded. The input stream reads out's memory without copying it, so out
            // has to outlive it.
            juce::MemoryOutputStream out;
            tree.writeToStream (out);
            juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
            return juce::ValueTree::readFromStream (in);
        }

        int value (const char* name) { return imp->getState().getValue (Ystrel::parameterTable().indexOfKey (name)); }
    };
}

TEST_F (ProjectFixture, SavesEveryParameterButReserveAndReadsThemBack)
{
    auto& state = imp->getState();
    // Taking off 0, 1 or 2 makes neighbouring parameters differ, so swapped entries show up. In a
    // range of 0 to 1 this can give -1, which is why the values expected after loading are
    // clamped.
    for (int i = 0; i < Ystrel::numProjectParameters; ++i)
        state.setValue (i, Ystrel::parameterTable()[i].maximum - i % 3);

    const auto tree = throughFile (saved());
    // Three header properties, format, formatVersion and device, plus 141 of the table's 142
    // parameters.
    EXPECT_EQ (tree.getNumProperties(), 3 + 141);
    EXPECT_EQ (tree.getProperty ("format").toString(), "YstrelProject");
    EXPECT_EQ ((int) tree.getProperty ("formatVersion"), 1);
    EXPECT_EQ (tree.getProperty ("device").toString(), "YSTREL");
    EXPECT_FALSE (tree.hasProperty ("Reserve"));
    EXPECT_EQ ((int) tree.getProperty ("FavouriteIndex"), 5);

    // Back to the defaults first, so the values checked below can only come from the tree.
    state.resetToDefaults();
    ASSERT_TRUE (device->loadState (tree));
    for (int i = 0; i < Ystrel::numProjectParameters; ++i)
        EXPECT_EQ (state.getValue (i), Ystrel::parameterTable()[i].clamp (Ystrel::parameterTable()[i].maximum - i % 3)) << i;
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());
}

TEST_F (ProjectFixture, SavingDefaultsWritesTheTableDefaults)
{
    // Luminance is moved off its default, so the 255 below shows that the table was saved and not
    // the current state.
    imp->getState().setValue (Ystrel::luminance, 3);
    const auto tree = saved (true);
    EXPECT_EQ ((int) tree.getProperty ("Luminance"), 255);
    EXPECT_EQ ((int) tree.getProperty ("Transpose"), 12);
    EXPECT_EQ ((int) tree.getProperty ("Octave"), 4);
    EXPECT_EQ ((int) tree.getProperty ("ArpTempo"), 60);
    EXPECT_EQ ((int) tree.getProperty ("Pad7BankBNote"), 60);
    EXPECT_EQ ((int) tree.getProperty ("Knob3BankAMax"), 127);
}

TEST_F (ProjectFixture, LoadingClampsWholeNumbersAndSkipsEverythingElse)
{
    auto tree = saved();
    tree.setProperty ("ArpTempo", 500, nullptr);
    tree.setProperty ("Transpose", (juce::int64) -5000000000, nullptr);
    tree.setProperty ("Octave", "7", nullptr);                // text: not read
    tree.setProperty ("Luminance", 3.5, nullptr);             // not a whole number: not read
    tree.setProperty ("formatVersion", 1.5, nullptr);         // read as 1
    tree.removeProperty ("Gate", nullptr);

    // 500 comes down to the maximum of 300 and -5000000000 up to the minimum of 0. The skipped and
    // removed entries end at 4, 255 and 0, which are both their earlier values and their defaults.
    ASSERT_TRUE (device->loadState (throughFile (tree)));
    EXPECT_EQ (value ("ArpTempo"), 300);
    EXPECT_EQ (value ("Transpose"), 0);
    EXPECT_EQ (value ("Octave"), 4);
    EXPECT_EQ (value ("Luminance"), 255);
    EXPECT_EQ (value ("Gate"), 0);

    // A tree without a version is still accepted.
    tree.removeProperty ("formatVersion", nullptr);
    EXPECT_TRUE (device->loadState (tree));
}

TEST_F (ProjectFixture, RefusesForeignAndNewerFilesAndChangesNothing)
{
    struct Case { const char* property; juce::var value; const char* message; };
    const Case cases[] {
        { "formatVersion", 2, "That settings file was written by a newer version of this application." },
        { "device", "Castel", "That is not a YSTREL settings file." },
        { "format", "CastelProject", "That is not a YSTREL settings file." },
    };

    for (const auto& c : cases)
    {
        auto tree = saved();
        // A valid tempo of 200 sits beside the one wrong header property. Finding 60 afterwards
        // shows that the header is judged before any parameter is stored.
        tree.setProperty ("ArpTempo", 200, nullptr);
        tree.setProperty (c.property, c.value, nullptr);
        dialogs.clear();

        EXPECT_FALSE (device->loadState (tree)) << c.property;
        EXPECT_EQ (value ("ArpTempo"), 60);
        ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
        const auto box = dialogs.getMessageBoxes()[0];
        EXPECT_EQ (box.title, "Open");
        EXPECT_EQ (box.text, c.message);
        EXPECT_EQ (box.button, "OK");
        EXPECT_EQ (box.icon, DialogLayer::Icon::warning);
    }

    // An invalid tree, as a failed read gives, gets a message of its own instead of the one for
    // foreign files.
    dialogs.clear();
    EXPECT_FALSE (device->loadState (juce::ValueTree()));
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].text, "That file could not be read.");
}
