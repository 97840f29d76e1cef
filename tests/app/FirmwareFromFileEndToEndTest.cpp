#include "AppTestHome.h"
#include "app/CommandIDs.h"
#include "app/MainComponent.h"
#include "app/MidiPortSetup.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "devices/core/bootloader/BootloaderDisplayComponent.h"
#include "devices/fennick/FennickFirmware.h"
#include "emulation/EmulatedMidiHub.h"
#include "emulation/FamilyEmulatedDevice.h"
#include "emulation/brisel/EmulatedBrisel.h"
#include "emulation/castel/EmulatedCastel.h"
#include "emulation/fennick/EmulatedFennick.h"
#include "emulation/quenta/EmulatedQuenta.h"
#include "emulation/ystrel/EmulatedYstrel.h"
#include "platform/ScriptedDialogLayer.h"

#include <gtest/gtest.h>

using namespace Lumenstation;

namespace
{
using Bytes = std::vector<juce::uint8>;

Bytes randomBytes (int size)
{
    Bytes data ((size_t) size);
    juce::Random random (size);
    for (auto& b : data)
        b = (juce::uint8) random.nextInt (256);
    return data;
}

/** Three firmware messages of a family whose firmware file is a run of SysEx messages. */
Bytes sysExFirmware (juce::uint8 tag)
{
    Bytes file;
    for (juce::uint8 m = 0; m < 3; ++m)
    {
        const Bytes message { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, tag, 0x00, 0x10, m, 0x11, 0x22, 0xf7 };
        file.insert (file.end(), message.begin(), message.end());
    }
    return file;
}

/** The program as the user runs it with one emulated device (--emulate-devices=<preset>): the
    real registry and device manager, its ticks given by hand, its dialogs scripted. */
struct ProgramWithDevice
{
    explicit ProgramWithDevice (const char* preset)
    {
        StartupOptions options;
        options.emulatedDevices = preset;
        main = std::make_unique<MainComponent> (settings.get(), options);
        manager().stopTimer();
    }

    ~ProgramWithDevice()
    {
        main.reset();
    }

    LumenstationComponent& manager() { return *main->getDeviceManager(); }
    EmulatedDevice& emulated()       { return *main->getMidiPortSetup().getEmulatedHub()->getDevice (0); }

    Device* current()
    {
        auto record = manager().getCurrentDevice();
        return record != nullptr ? record->device : nullptr;
    }

    /** One tick of the device manager, after the device, the worker threads and the message
        loop had a tenth of a second. */
    void tick()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        manager().timerCallback();
        manager().stopTimer();   // some steps restart it
    }

    /** Ticks until the device is selected, has reported its versions and its first sync is over.
        The sync steps at the family's own pace (one request a tenth of a second), so a family with
        many settings takes a while: the wait is bounded by time, not by a count of ticks. */
    bool connectAndSync()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 120000;
        int readyTicks = 0;
        while (readyTicks < 6 && juce::Time::getMillisecondCounter() < deadline)
        {
            tick();
            readyTicks = current() != nullptr && current()->getStatus() == DeviceStatus::DEVICE_READY ? readyTicks + 1 : 0;
        }
        return readyTicks >= 6;
    }

    /** Runs the update as the user does: where the family's bootloader shows its own display,
        its Update button is pressed. Ends at the first box (the update's result, or whatever
        else the user is told). */
    void runUntilResult()
    {
        bool pressed = false;
        for (int i = 0; i < 900; ++i)
        {
            tick();
            if (! dialogs.getMessageBoxes().empty())
                return;

            auto* display = dynamic_cast<BootloaderDisplayComponent*> (manager().getCurrentPage());
            if (! pressed && display != nullptr && current() != nullptr
                && current()->getStatus() == DeviceStatus::DEVICE_READY)
            {
                pressed = true;
                display->getUpdateButton().onClick();
            }
        }
    }

    AppTestHome home;
    std::unique_ptr<juce::PropertiesFile> settings = openSettings();
    ScriptedDialogLayer dialogs;
    std::unique_ptr<MainComponent> main;
};

struct Family
{
    const char* preset;
    const char* extension;
    std::function<Bytes()> file;
    /** The firmware the emulated device holds after the update. */
    std::function<Bytes (EmulatedDevice&)> written;

    friend void PrintTo (const Family& f, std::ostream* os) { *os << f.preset; }
};

Bytes blockImage (EmulatedDevice& d)   { return dynamic_cast<FamilyEmulatedDevice&> (d).getFirmwareImage(); }
Bytes fennickPlain()                   { return sysExFirmware (0x42); }

bool holdsFile (const Bytes& written, const Bytes& file)
{
    // Block-wise images are filled up with zeros to whole blocks.
    return written.size() >= file.size() && std::equal (file.begin(), file.end(), written.begin())
        && std::all_of (written.begin() + (long) file.size(), written.end(), [] (auto b) { return b == 0; });
}

Bytes rawFile()                        { return randomBytes (700); }

Bytes castelFile()                     { return sysExFirmware (0x6b); }

Bytes fennickFile()
{
    auto scrambled = fennickPlain();
    FennickFirmwareFile::applyKey (scrambled.data(), scrambled.size());
    return scrambled;
}

Bytes quentaImage (EmulatedDevice& d)  { return dynamic_cast<EmulatedQuenta&> (d).getFirmwareImage(); }
Bytes briselImage (EmulatedDevice& d)  { return dynamic_cast<EmulatedBrisel&> (d).getImage(); }
Bytes ystrelImage (EmulatedDevice& d)  { return dynamic_cast<EmulatedYstrel&> (d).getFirmwareImage(); }
Bytes fennickImage (EmulatedDevice& d) { return dynamic_cast<EmulatedFennick&> (d).getFirmwareImage(); }

Bytes castelMessages (EmulatedDevice& d)
{
    Bytes all;
    for (auto& m : dynamic_cast<EmulatedCastel&> (d).getFirmwareMessages())
        all.insert (all.end(), m.getRawData(), m.getRawData() + m.getRawDataSize());
    return all;
}

/** Every family with a firmware upgrade, as --emulate-devices names it, started in normal mode. */
const Family families[] {
    { "Tarvik",  ".bin", rawFile, blockImage },
    { "Dovrin",  ".bin", rawFile, blockImage },
    { "Orvane",  ".bin", rawFile, blockImage },
    { "Zorvin",  ".bin", rawFile, blockImage },
    { "Kelpin",  ".bin", rawFile, blockImage },
    { "Halvo",   ".bin", rawFile, blockImage },
    { "Merrow",  ".bin", rawFile, blockImage },
    { "Quenta",  ".bin", rawFile, quentaImage },
    { "Ystrel",  ".bin", rawFile, ystrelImage },
    { "Brisel",  ".bin", rawFile, briselImage },
    { "Castel",  ".syx", castelFile, castelMessages },
    { "Fennick", ".fw",  fennickFile, fennickImage },
};

struct FirmwareFromFile : ::testing::TestWithParam<Family> {};
}

TEST_P (FirmwareFromFile, UpdatesFromAChosenFileStartedInNormalMode)
{
    const auto& family = GetParam();
    ProgramWithDevice program (family.preset);
    ASSERT_TRUE (program.connectAndSync()) << "status " << (program.current() != nullptr ? program.current()->getStatus() : -1);
    ASSERT_FALSE (program.emulated().isInBootloader());

    const auto bytes = family.file();
    const auto file = program.home.getFolder().getChildFile (juce::String ("firmware") + family.extension);
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.main->getCommandManager().invokeDirectly (deviceFirmwareUpgrade, false));
    program.runUntilResult();

    juce::StringArray titles, texts;
    for (auto& b : program.dialogs.getMessageBoxes())
    {
        titles.add (b.title);
        texts.add (b.text);
    }
    EXPECT_EQ (titles, juce::StringArray ("Device Update Result")) << "the one box tells the update's result: " << texts.joinIntoString (" | ");
    EXPECT_FALSE (titles.contains ("No Update Service")) << "the chosen file is not dropped for the update service";
    EXPECT_EQ (program.dialogs.getChooserRequests().size(), 1u) << "the chosen file is asked for once";

    const auto written = family.written (program.emulated());
    const auto expected = juce::String (family.preset) == "Fennick" ? fennickPlain() : bytes;
    EXPECT_TRUE (holdsFile (written, expected)) << "the device holds the chosen file (" << written.size() << " bytes)";
}

INSTANTIATE_TEST_SUITE_P (EveryFamily, FirmwareFromFile, ::testing::ValuesIn (families),
                          [] (const auto& info) { return std::string (info.param.preset); });
