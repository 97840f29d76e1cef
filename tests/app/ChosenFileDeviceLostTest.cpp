#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"

#include <gtest/gtest.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
/** A command that asks for a file for the current device, run while a second device is connected. */
struct Command
{
    const char* name;
    const char* presets;   // the device the command is opened for, then the one that stays
    /** Makes the file the user will choose. */
    std::function<juce::File (ProgramWithDevice&)> makeFile;
    /** Opens the command as the user does; its chooser comes up. */
    std::function<void (ProgramWithDevice&)> open;

    friend void PrintTo (const Command& c, std::ostream* os) { *os << c.name; }
};

juce::File firmwareFile (ProgramWithDevice& program)
{
    const std::vector<juce::uint8> bytes (700, 0x5a);
    const auto file = program.home.getFolder().getChildFile ("firmware.bin");
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

/** The current device's project, saved through the menu. */
juce::File savedProject (ProgramWithDevice& program)
{
    const auto file = program.home.getFolder().getChildFile ("live" + program.current()->getProjectFileExtension());
    program.dialogs.addChooserAnswer (file);
    program.invoke (fileSaveProject);
    return file;
}

void pressUpdate (ProgramWithDevice& program)
{
    auto* display = dynamic_cast<BootloaderDisplayComponent*> (program.manager().getCurrentPage());
    ASSERT_NE (display, nullptr);
    display->getUpdateButton().onClick();
}

/** Where Save Project As is to write; nothing is there yet. */
juce::File newProjectFile (ProgramWithDevice& program)
{
    return program.home.getFolder().getChildFile ("new" + program.current()->getProjectFileExtension());
}

const Command commands[] {
    { "SaveProjectAs",    "Tarvik,Dovrin",         newProjectFile, [] (auto& p) { p.invoke (fileSaveProjectAs); } },
    { "FirmwareUpgrade",  "Tarvik,Dovrin",         firmwareFile, [] (auto& p) { p.invoke (deviceFirmwareUpgrade); } },
    { "LoadProject",      "Tarvik,Dovrin",         savedProject, [] (auto& p) { p.invoke (fileLoadProject); } },
    { "BootloaderUpdate", "BriselBootloader,Tarvik", firmwareFile, pressUpdate },
};

struct ChosenFileDeviceLost : ::testing::TestWithParam<Command> {};
}

/** The device a command was opened for is unplugged while its chooser is open, and the device
    that is left becomes the current one: the chosen file is neither used nor written. */
TEST_P (ChosenFileDeviceLost, NothingIsWrittenOrSentToTheDeviceLeft)
{
    const auto& command = GetParam();
    ProgramWithDevice program (command.presets);
    auto& left = program.emulated (1);

    ASSERT_TRUE (program.selectFirstOfTwo());
    const auto file = command.makeFile (program);
    const auto fileBefore = ProgramWithDevice::contentsOf (file);

    bool otherBecameCurrent = false;
    program.dialogs.addChooserAnswer (file);
    program.unplugFirstWhenShown (otherBecameCurrent);
    command.open (program);
    ASSERT_TRUE (otherBecameCurrent);

    for (int i = 0; i < 20; ++i)
        program.tick();

    EXPECT_EQ (left.getNumReceived(), 0) << "the device left gets nothing of the chosen file";
    EXPECT_EQ (ProgramWithDevice::contentsOf (file), fileBefore) << "the chosen file is not written";
    ASSERT_NE (program.current(), nullptr);
    EXPECT_EQ (program.current()->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_TRUE (program.home.getLogFile().loadFileAsString().contains ("\"" + file.getFullPathName() + "\" is not used"));
}

INSTANTIATE_TEST_SUITE_P (EachChooser, ChosenFileDeviceLost, ::testing::ValuesIn (commands),
                          [] (const auto& info) { return std::string (info.param.name); });
