/*
 * Drives the firmware builder component the way a user would, by pressing its buttons and filling
 * its fields, while a scripted dialog layer answers the file choosers and records the message
 * boxes. A test queues its chooser answers before the click that asks for them, then checks the
 * recorded requests, the boxes, the fields and the files on disk. Each test has a fresh builder
 * and a folder of its own, which is deleted afterwards.
 */
#include "tools/FirmwareUpgradeBuilder.h"
#include "platform/ScriptedDialogLayer.h"

#include <gtest/gtest.h>

using namespace Lumenstation;

namespace
{
class BuilderTool : public ::testing::Test
{
protected:
    void SetUp() override { dir.createDirectory(); }
    void TearDown() override { dir.deleteRecursively(); }

    // Looks the button up by the text it shows and calls the builder's handler directly, so no
    // message loop has to run. A failed ASSERT_NE returns from this helper only: the test is
    // marked failed but carries on after the click.
    void click (const juce::String& text)
    {
        auto* button = dynamic_cast<juce::Button*> (builder.findChildWithText (text));
        ASSERT_NE (button, nullptr) << text;
        builder.buttonClicked (button);
    }

    // createTempFile only picks an unused name, so SetUp has to make the folder before a test
    // writes into it.
    juce::File dir { juce::File::createTempFile ("buildertool") };
    ScriptedDialogLayer dialogs;   // installed before the builder uses it
    FirmwareUpgradeBuilder builder;
};
}

TEST_F (BuilderTool, ChildrenAndTheirPlaces)
{
    // A child is found by its text; name is the separate component name, which for most of these
    // children is a generic one. The bounds are x, y, width and height.
    struct Case { const char* text; const char* name; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { "Speck", "new group", { 184, 128, 416, 184 } },
        { "Choose Firmware File", "new button", { 24, 24, 150, 24 } },
        { "Use Speck Cipher", "new toggle button", { 24, 136, 150, 24 } },
        { "Key (16 Bytes)", "new label", { 200, 152, 150, 24 } },
        { "Save Properties", "new button", { 24, 376, 120, 24 } },
        { "Product Version", "Product Version", { 410, 380, 80, 24 } },
    };

    EXPECT_EQ (builder.getBounds(), juce::Rectangle<int> (0, 0, 800, 400));

    for (const auto& c : cases)
    {
        auto* child = builder.findChildWithText (c.text);
        ASSERT_NE (child, nullptr) << c.text;
        EXPECT_EQ (child->getName(), c.name);
        EXPECT_EQ (child->getBounds(), c.bounds) << c.text;
    }

    EXPECT_EQ (builder.getKeyField().getBounds(), juce::Rectangle<int> (200, 184, 384, 24));
    EXPECT_EQ (builder.getProductVersionField().getBounds(), juce::Rectangle<int> (500, 380, 150, 24));
    EXPECT_TRUE (builder.getKeyField().isEmpty()) << "there is no built-in key";
    EXPECT_FALSE (builder.getFirmwareField().isMultiLine());
}

TEST_F (BuilderTool, BuildReportsItsOutcome)
{
    const auto firmware = dir.getChildFile ("fw.bin");
    firmware.replaceWithText ("firmware image");
    // Answers are used up in the order they were added: the first click gets fw.bin, the second
    // out.bin.
    dialogs.addChooserAnswer (firmware);
    dialogs.addChooserAnswer (dir.getChildFile ("out.bin"));
    click ("Choose Firmware File");
    click ("Set File Dest");
    const auto requests = dialogs.getChooserRequests();
    // Stops here if a chooser did not open, since the lines below index both requests.
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].title, "Choose a file to open...");
    EXPECT_EQ (requests[0].kind, ScriptedDialogLayer::ChooserKind::open);
    EXPECT_EQ (requests[0].patterns, "*.bin");
    EXPECT_EQ (requests[1].title, "Choose a file to save...");
    EXPECT_EQ (requests[1].kind, ScriptedDialogLayer::ChooserKind::save);
    EXPECT_EQ (builder.getDestinationField().getText(), dir.getChildFile ("out.bin").getFullPathName());

    // The firmware version is valid, so the refusal comes from the product version alone: "7" has
    // no dot.
    builder.getFirmwareVersionField().setText ("1.2.3");
    builder.getProductVersionField().setText ("7");
    click ("Build");
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Firmware Build Failed");
    EXPECT_FALSE (dir.getChildFile ("out.bin").exists());

    // Only the product version changes. The box list still holds the failure, so the new box is
    // the second.
    builder.getProductVersionField().setText ("4.5.6");
    click ("Build");
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 2u);
    EXPECT_EQ (dialogs.getMessageBoxes()[1].title, "Firmware Build");
    // "firmware image" is 14 characters long and is written unpadded, as enciphering is off. The
    // file is then 16 header bytes plus 14, which makes 30.
    EXPECT_TRUE (dialogs.getMessageBoxes()[1].text.contains ("14 payload bytes"));
    EXPECT_EQ (builder.payloadSize, 14);
    EXPECT_EQ (dir.getChildFile ("out.bin").getSize(), 30);
}

TEST_F (BuilderTool, PropertiesRoundTripWithoutTheKey)
{
    const auto props = dir.getChildFile ("settings.xml");
    builder.getFirmwareField().setText ("/fw/image.bin");
    builder.getDestinationField().setText ("/fw/out.bin");
    // A complete key is typed in, so its absence from the saved file shows that it was left out,
    // not that there was none.
    builder.getKeyField().setText ("00 01 02 03 08 09 0A 0B 10 11 12 13 18 19 1A 1B");
    builder.getSpeckToggle().setToggleState (true, juce::dontSendNotification);
    dialogs.addChooserAnswer (props);
    click ("Save Properties");

    const auto xml = props.loadFileAsString();
    EXPECT_TRUE (xml.contains ("FirmwareFile") && xml.contains ("FirmwareBuildOutputFile") && xml.contains ("UseSpeck"));
    // Looks for the value as well as the name, so a key stored under another name in this spelling
    // is noticed too.
    EXPECT_FALSE (xml.contains ("SpeckKey") || xml.contains ("0A 0B")) << "the key is never stored";

    // A second builder starts with empty fields, so what it shows after loading can only come from
    // the file.
    FirmwareUpgradeBuilder other;
    other.loadProperties (props);
    EXPECT_EQ (other.getFirmwareField().getText(), "/fw/image.bin");
    EXPECT_EQ (other.getDestinationField().getText(), "/fw/out.bin");
    EXPECT_TRUE (other.getSpeckToggle().getToggleState());
    EXPECT_TRUE (other.getKeyField().isEmpty());

    // A missing file does not leave the earlier values standing: the path and the toggle loaded
    // just above are both reset.
    other.loadProperties (dir.getChildFile ("missing.xml"));   // unreadable: the defaults
    EXPECT_TRUE (other.getFirmwareField().isEmpty());
    EXPECT_FALSE (other.getSpeckToggle().getToggleState());

    dialogs.clear();   // a cancelled chooser changes nothing
    click ("Load Properties");
    EXPECT_EQ (builder.getFirmwareField().getText(), "/fw/image.bin");
}

TEST_F (BuilderTool, ADamagedPropertiesFileIsRefusedAndChangesNothing)
{
    const auto props = dir.getChildFile ("damaged.xml");
    // Has the shape of a properties file with a FirmwareFile value, but that value is an entity
    // declared in a DOCTYPE.
    const juce::String damaged ("<!DOCTYPE x [<!ENTITY a \"b\">]><PROPERTIES><VALUE name=\"FirmwareFile\" val=\"&a;\"/></PROPERTIES>");
    ASSERT_TRUE (props.replaceWithText (damaged));
    builder.getFirmwareField().setText ("/fw/keep.bin");

    // Saving is refused as well as loading: a file that cannot be used is not overwritten, and its
    // text must be the same after either button.
    for (auto* button : { "Load Properties", "Save Properties" })
    {
        // Drops the previous round's box, so exactly one box is expected for each button.
        dialogs.clear();
        dialogs.addChooserAnswer (props);
        click (button);

        ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u) << button;
        EXPECT_TRUE (dialogs.getMessageBoxes()[0].text.contains ("not a usable properties file")) << button;
        EXPECT_EQ (builder.getFirmwareField().getText(), "/fw/keep.bin") << button;
        EXPECT_EQ (props.loadFileAsString(), damaged) << button;
    }
}
