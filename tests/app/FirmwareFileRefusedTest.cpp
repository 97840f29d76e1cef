#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
/** A firmware file the user picks that is refused at once, and why. */
struct Pick
{
    const char* name;
    /** Makes the file in the folder; empty when it could not be made. */
    std::function<juce::File (const juce::File& folder)> make;
    const char* reason;
};

juce::File oversized (const juce::File& folder)
{
    // One byte over 16 MiB; sparse, so it costs no disk.
    const auto file = folder.getChildFile ("large.bin");
    if (! file.create())
        return {};
    std::filesystem::resize_file (file.getFullPathName().toStdString(), ((std::uintmax_t) 16 << 20) + 1);
    return file;
}

juce::File namedPipe (const juce::File& folder)
{
    // Nobody writes to it: a reader that opened it would wait for good.
    const auto file = folder.getChildFile ("pipe.bin");
    return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0 ? file : juce::File();
}

juce::File emptyFile (const juce::File& folder)
{
    const auto file = folder.getChildFile ("empty.bin");
    return file.create().wasOk() && file.getSize() == 0 ? file : juce::File();
}

/** Where the user asks for the update with a file of their choice, on the device that one
    emulated device of that preset is: the menu's Firmware Upgrade (a device in normal mode, which
    would be asked into its bootloader), or Update on a bootloader page. */
struct Route
{
    std::string name;
    const char* preset;
    std::function<void (ProgramWithDevice&)> start;
};

Route menu (const char* preset)
{
    return { std::string ("Menu") + preset, preset, [] (ProgramWithDevice& p) { p.invoke (deviceFirmwareUpgrade); } };
}

Route bootloaderPage (const char* preset)
{
    return { std::string ("Page") + preset, preset, [] (ProgramWithDevice& p)
    {
        auto* display = dynamic_cast<BootloaderDisplayComponent*> (p.manager().getCurrentPage());
        ASSERT_NE (display, nullptr);
        display->getUpdateButton().onClick();
    } };
}

const Pick tooLarge { "TooLarge", oversized, "it is too large" };
const Pick pipe { "NamedPipe", namedPipe, "it is not a regular file." };
const Pick empty { "Empty", emptyFile, "it is empty." };

struct Case
{
    Route route;
    Pick pick;
    /** The family sends this file (an empty one, as start and end blocks without data): the
        update goes on as with any other file. */
    bool sent = false;

    friend void PrintTo (const Case& c, std::ostream* os) { *os << c.route.name << c.pick.name; }
};

/** Every family refuses a file that is not a regular file or is too large. An empty one is
    refused by every family but the two whose bootloaders take one (Brisel, Ystrel), through the
    menu and on each bootloader page. */
const Case cases[] {
    { menu ("Tarvik"), tooLarge }, { menu ("Tarvik"), pipe },
    { bootloaderPage ("BriselBootloader"), tooLarge }, { bootloaderPage ("BriselBootloader"), pipe },

    { menu ("Tarvik"), empty }, { menu ("Dovrin"), empty }, { menu ("Orvane"), empty },
    { menu ("Zorvin"), empty }, { menu ("Kelpin"), empty }, { menu ("Halvo"), empty },
    { menu ("Merrow"), empty }, { menu ("Quenta"), empty }, { menu ("Castel"), empty },
    { menu ("Fennick"), empty }, { menu ("Ystrel"), empty, true }, { menu ("Brisel"), empty, true },

    { bootloaderPage ("HalvoBootloader"), empty }, { bootloaderPage ("MerrowBootloader"), empty },
    { bootloaderPage ("QuentaBootloader"), empty }, { bootloaderPage ("CastelBootloader"), empty },
    { bootloaderPage ("FennickBootloader"), empty }, { bootloaderPage ("YstrelBootloader"), empty, true },
    { bootloaderPage ("BriselBootloader"), empty, true },
};

struct ChosenFirmwareFile : ::testing::TestWithParam<Case> {};
}

TEST_P (ChosenFirmwareFile, IsRefusedInOneBoxThatSaysWhyUnlessTheFamilySendsIt)
{
    const auto& c = GetParam();
    ProgramWithDevice program (c.route.preset);
    ASSERT_TRUE (program.connectAndSync());

    const auto file = c.pick.make (program.home.getFolder());
    ASSERT_NE (file, juce::File()) << std::strerror (errno);

    // What the device had taken when the file was chosen: a bootloader page's Update may ask the
    // device into its bootloader before the chooser opens, and the emulated device takes what was
    // sent on a thread of its own.
    const auto statusBefore = program.current()->getStatus();
    int receivedWhenChosen = -1;
    program.dialogs.setWhileShown ([&]
    {
        if (receivedWhenChosen < 0 && program.main->getMidiPortSetup().getEmulatedHub()->waitUntilIdle (5000))
            receivedWhenChosen = program.emulated().getNumReceived();
    });
    program.dialogs.addChooserAnswer (file);
    c.route.start (program);

    if (c.sent)
    {
        program.runUntilResult();
        juce::StringArray titles;
        for (auto& b : program.dialogs.getMessageBoxes())
            titles.add (b.title);
        EXPECT_EQ (titles.joinIntoString (" | "), "Device Update Result") << "the file is sent as any other";
        EXPECT_GT (program.emulated().getNumReceived(), receivedWhenChosen);
        return;
    }

    // Time for the device manager to show whatever it would show for the device's status.
    for (int i = 0; i < 6; ++i)
        program.tick();

    const auto boxes = program.dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u) << (boxes.empty() ? juce::String() : boxes.back().title + ": " + boxes.back().text);
    EXPECT_EQ (boxes[0].title, "Firmware Upgrade");
    EXPECT_TRUE (boxes[0].text.startsWith ("The file \"" + file.getFullPathName() + "\" was not sent to the device: ")) << boxes[0].text;
    EXPECT_TRUE (boxes[0].text.contains (c.pick.reason)) << boxes[0].text;

    ASSERT_NE (program.current(), nullptr);
    EXPECT_EQ (program.current()->getStatus(), statusBefore);
    ASSERT_TRUE (program.main->getMidiPortSetup().getEmulatedHub()->waitUntilIdle (5000));
    EXPECT_EQ (program.emulated().getNumReceived(), receivedWhenChosen) << "nothing went to the device";
}

INSTANTIATE_TEST_SUITE_P (MenuAndBootloaderPage, ChosenFirmwareFile, ::testing::ValuesIn (cases),
                          [] (const auto& info) { return info.param.route.name + info.param.pick.name; });
