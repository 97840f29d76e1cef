#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
/** A family that checks a loaded project itself, and the box it shows when it refuses one. */
struct CheckingFamily
{
    const char* preset;
    const char* title;
    const char* otherFamilysFile;   // the text for a project of another family
    const char* notATree;           // the text for a file that holds no value tree

    friend void PrintTo (const CheckingFamily& f, std::ostream* os) { *os << f.preset; }
};

constexpr const char* quentaRefusal = "This file was not written by this application for a Quenta, or was written by a newer version of it.Nothing has been changed.";

const CheckingFamily checkingFamilies[] {
    { "Quenta",  "Load Project", quentaRefusal, quentaRefusal },
    { "Ystrel",  "Open", "That is not a YSTREL settings file.",  "That file could not be read." },
    { "Castel",  "Open", "That is not a Castel settings file.",  "That file could not be read." },
    { "Fennick", "Open", "That is not a FENNICK settings file.", "That file could not be read." },
};

struct RefusedProjectLoad : ::testing::TestWithParam<CheckingFamily> {};

juce::MemoryBlock tarvikProject()
{
    juce::ValueTree root ("root");
    root.setProperty ("up_faders_upfaders_UP_1", 74, nullptr)
        .setProperty ("up_faders_upfaders_UP_2", 12, nullptr);
    juce::MemoryOutputStream out;
    root.writeToStream (out);
    return out.getMemoryBlock();
}
}

TEST_P (RefusedProjectLoad, OnlyTheFamilysOwnBoxIsShown)
{
    const auto& family = GetParam();
    ProgramWithDevice program (family.preset);
    ASSERT_TRUE (program.connectAndSync());

    struct Case { const char* name; juce::MemoryBlock bytes; const char* text; };
    const Case cases[] {
        { "a Tarvik project", tarvikProject(), family.otherFamilysFile },
        { "a text file", juce::MemoryBlock ("not a value tree", 16), family.notATree },
    };

    for (const auto& c : cases)
    {
        // As a new user would try it: the file renamed with this device's extension.
        const auto file = program.home.getFolder().getChildFile (juce::String ("project")
                                                                  + program.current()->getProjectFileExtension());
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        program.dialogs.clear();
        program.dialogs.addChooserAnswer (file);
        ASSERT_TRUE (program.invoke (fileLoadProject));
        program.tick();

        const auto boxes = program.dialogs.getMessageBoxes();
        ASSERT_EQ (boxes.size(), 1u) << c.name << ": " << (boxes.empty() ? "" : boxes[0].text + " | " + boxes.back().text);
        EXPECT_EQ (boxes[0].title, family.title) << c.name;
        EXPECT_EQ (boxes[0].text, c.text) << c.name;
        EXPECT_TRUE (program.main->projectFilePath.isEmpty()) << c.name << ": a refused file is not the Save target";
    }
}

INSTANTIATE_TEST_SUITE_P (CheckingFamilies, RefusedProjectLoad, ::testing::ValuesIn (checkingFamilies),
                          [] (const auto& info) { return std::string (info.param.preset); });

// A family that does not check the tree itself: a file that holds no value tree is refused
// with the shell's one box, and nothing is written to the keyboard.
TEST (RefusedProjectLoad, AFileWithoutATreeChangesNothingOnAFamilyThatDoesNotCheck)
{
    ProgramWithDevice program ("Kelpin");
    ASSERT_TRUE (program.connectAndSync());

    const auto file = program.home.getFolder().getChildFile ("project" + program.current()->getProjectFileExtension());
    ASSERT_TRUE (file.replaceWithText ("not a value tree"));
    const auto receivedBefore = program.emulated().getReceivedMessages().size();
    program.dialogs.clear();
    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (fileLoadProject));
    program.tick();

    const auto boxes = program.dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Load Project");
    EXPECT_EQ (boxes[0].text, "The file \"" + file.getFullPathName() + "\" was not loaded: it is not a project file.");
    EXPECT_EQ (program.emulated().getReceivedMessages().size(), receivedBefore);
    EXPECT_TRUE (program.main->projectFilePath.isEmpty());
}
