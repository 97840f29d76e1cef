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

/** Where the user asks for the update with a file of their choice. */
struct Route
{
    const char* name;
    const char* preset;
    std::function<void (ProgramWithDevice&)> start;
};

const Route menu { "Menu", "Tarvik", [] (ProgramWithDevice& p) { p.invoke (deviceFirmwareUpgrade); } };

const Route bootloaderPage { "BootloaderPage", "BriselBootloader", [] (ProgramWithDevice& p)
{
    auto* display = dynamic_cast<BootloaderDisplayComponent*> (p.manager().getCurrentPage());
    ASSERT_NE (display, nullptr);
    display->getUpdateButton().onClick();
} };

const Pick tooLarge { "TooLarge", oversized, "it is too large" };
const Pick pipe { "NamedPipe", namedPipe, "it is not a regular file." };

struct Case
{
    Route route;
    Pick pick;

    friend void PrintTo (const Case& c, std::ostream* os) { *os << c.route.name << c.pick.name; }
};

const Case cases[] {
    { menu, tooLarge }, { menu, pipe }, { bootloaderPage, tooLarge }, { bootloaderPage, pipe },
};

struct RefusedFirmwareFile : ::testing::TestWithParam<Case> {};
}

TEST_P (RefusedFirmwareFile, ShowsOneBoxThatNamesTheFileAndWhyAndChangesNothing)
{
    const auto& c = GetParam();
    ProgramWithDevice program (c.route.preset);
    ASSERT_TRUE (program.connectAndSync());

    const auto file = c.pick.make (program.home.getFolder());
    ASSERT_NE (file, juce::File()) << std::strerror (errno);

    const auto statusBefore = program.current()->getStatus();
    const auto receivedBefore = program.emulated().getNumReceived();
    program.dialogs.addChooserAnswer (file);
    c.route.start (program);

    // Time for the device manager to show whatever it would show for the device's status.
    for (int i = 0; i < 6; ++i)
        program.tick();

    const auto boxes = program.dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u) << (boxes.empty() ? juce::String() : boxes.back().title);
    EXPECT_EQ (boxes[0].title, "Firmware Upgrade");
    EXPECT_TRUE (boxes[0].text.startsWith ("The file \"" + file.getFullPathName() + "\" was not ")) << boxes[0].text;
    EXPECT_TRUE (boxes[0].text.contains (c.pick.reason)) << boxes[0].text;

    ASSERT_NE (program.current(), nullptr);
    EXPECT_EQ (program.current()->getStatus(), statusBefore);
    EXPECT_EQ (program.emulated().getNumReceived(), receivedBefore) << "nothing went to the device";
}

INSTANTIATE_TEST_SUITE_P (MenuAndBootloaderPage, RefusedFirmwareFile, ::testing::ValuesIn (cases),
                          [] (const auto& info) { return std::string (info.param.route.name) + info.param.pick.name; });
