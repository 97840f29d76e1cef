/*
 * Checks how the device's settings are saved to and loaded from a project tree. Trees to be loaded
 * first pass through the binary stream, so the loader sees values as they come back from storage.
 * A load checks the format, version and device properties before it changes anything, then limits
 * each stored value to its row's range and leaves rows without a property alone. Only the first
 * test connects to the emulated device, because it also follows the loaded values out to the
 * hardware; the others work on the program's state alone.
 */
#include "QuentaTestSupport.h"

using namespace Lumenstation;
using namespace QuentaTest;

namespace
{
    /** The tree as the shell stores and reads it: the framework's binary value-tree stream. */
    juce::ValueTree throughStream (const juce::ValueTree& tree)
    {
        // The input stream reads the output stream's memory without copying it, so the output must
        // live until the tree has been read.
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        return juce::ValueTree::readFromStream (in);
    }

    // The smallest tree that a load accepts: the three identifying properties and no settings.
    // Tests add or spoil single properties from here.
    juce::ValueTree validProject()
    {
        juce::ValueTree tree ("root");
        tree.setProperty ("format", "QuentaProject", nullptr);
        tree.setProperty ("formatVersion", 1, nullptr);
        tree.setProperty ("device", "Quenta", nullptr);
        return tree;
    }
}

TEST_F (QuentaOnTheDeviceManager, ProjectRoundTripRestoresTheValuesAndWritesThem)
{
    ASSERT_TRUE (connectAndSync());
    auto& state = imp().getState();
    // The remainder gives neighbouring rows different values, so a shift by one row would show:
    // row 5 gets 2 and row 6 gets 0.
    for (Quenta::Parameter row = 0; row < Quenta::firstElementSetting; ++row)
        state.setValue (row, row % 3);
    state.setValue (Quenta::firstElementSetting + 2, 77);   // element settings stay out of the file

    juce::ValueTree tree ("root");
    device->saveState (tree, false);
    // Three identifying properties come first, then one for each of the 45 rows before the element
    // settings. Property 3 is therefore row 0.
    EXPECT_EQ (tree.getNumProperties(), 3 + 45);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "format");
    EXPECT_EQ (tree.getPropertyName (3).toString(), "FootSwitch1");
    EXPECT_FALSE (tree.hasProperty ("Btn1Param"));

    const auto stored = throughStream (tree);
    // Back to the defaults first, so that the values checked below can only come from the stored
    // tree.
    state.resetToDefaults();
    ASSERT_TRUE (device->loadState (stored));
    // The remainder may lie outside a row's range, so the expected value is limited by the same
    // table.
    for (Quenta::Parameter row = 0; row < Quenta::firstElementSetting; ++row)
        EXPECT_EQ (state.getValue (row), juce::jlimit ((int) quentaParameterTable()[(size_t) row].minimum,
                                                       (int) quentaParameterTable()[(size_t) row].maximum, row % 3)) << row;

    // After a load the shell writes the project to the device.
    device->startSendToDevice();
    ASSERT_TRUE (runUntil ([this] { return device->isSentToDevice() && status() == DeviceStatus::DEVICE_READY; }, 4));
    EXPECT_EQ (emulated.getParameter (0x40), state.getValue (Quenta::ledLuminosity));
    EXPECT_EQ (emulated.getParameter (0x2b, 3, 255), state.getValue (40));
}

TEST_F (QuentaOnTheDeviceManager, SavingDefaultsWritesTheDefaults)
{
    // A value other than the default, to show that the flag makes the save ignore the current
    // state: 15 is written, not 2.
    imp().getState().setValue (Quenta::ledLuminosity, 2);
    juce::ValueTree tree ("root");
    device->saveState (tree, true);
    EXPECT_EQ ((int) tree["LedLuminosity"], 15);
    EXPECT_EQ ((int) tree["ControllerOutPort"], 4);
    EXPECT_EQ ((int) tree["Track3CtrlBeta"], 124);
    EXPECT_EQ ((int) tree["Track3CtrlBetaValue"], 0);
}

TEST_F (QuentaOnTheDeviceManager, ForeignOrNewerProjectsAreRefused)
{
    struct Case { const char* property; juce::var value; };
    // A version above or below 1 is refused, and so is a missing one, which the void value stands
    // for.
    const Case cases[] {
        { "formatVersion", 2 }, { "formatVersion", 0 }, { "formatVersion", juce::var() },
        { "device", "Ystrel" }, { "format", "YstrelProject" },
    };

    for (auto& c : cases)
    {
        auto tree = validProject();
        if (c.value.isVoid())
            tree.removeProperty (c.property, nullptr);
        else
            tree.setProperty (c.property, c.value, nullptr);
        // A setting that would be valid by itself: if the load changed anything before refusing
        // the tree, the luminosity would read 3 instead of 15.
        tree.setProperty ("LedLuminosity", 3, nullptr);
        dialogs.clear();

        EXPECT_FALSE (device->loadState (throughStream (tree))) << c.property << " " << c.value.toString();
        EXPECT_EQ (imp().getState().getValue (Quenta::ledLuminosity), 15);
        const auto boxes = dialogs.getMessageBoxes();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].title, "Load Project");
        EXPECT_EQ (boxes[0].text, "This file was not written by this application for a Quenta, or was written by a newer version of it.Nothing has been changed.");
    }
}

TEST_F (QuentaOnTheDeviceManager, LoadedValuesAreLimitedAndMissingOnesKept)
{
    auto& state = imp().getState();
    state.setValue (11, 5);   // Scale

    auto tree = validProject();
    tree.setProperty ("LedLuminosity", 200, nullptr);
    tree.setProperty ("ClockRateOut", -3, nullptr);
    // The low 32 bits of this number are all zero, so cutting it to an int before limiting would
    // give 0. The expected 15 needs the limit to be applied to the full value.
    tree.setProperty ("Track1Channel", (juce::int64) 1 << 40, nullptr);
    ASSERT_TRUE (device->loadState (throughStream (tree)));

    EXPECT_EQ (state.getValue (Quenta::ledLuminosity), 15);
    EXPECT_EQ (state.getValue (8), 0);       // negative: the minimum, not the maximum
    EXPECT_EQ (state.getValue (19), 15);
    EXPECT_EQ (state.getValue (11), 5);      // no "Scale": unchanged
}
