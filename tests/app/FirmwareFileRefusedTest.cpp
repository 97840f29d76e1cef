#include "FamilyFirmwareFiles.h"
#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"
#include "devices/core/sysex/SysExSplit.h"
#include "devices/quenta/QuentaTrellon.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;
using namespace Lumenstation::test::FamilyFirmwareFiles;

namespace
{
/** A file the user picks: refused at once, and why, or one the device takes. */
struct Pick
{
    const char* name;
    /** Makes the file in the folder; empty when it could not be made. */
    std::function<juce::File (const juce::File& folder)> make;
    const char* reason;
    /** For a file the device takes as the SysEx messages it holds: those messages, as the device
        is sent them. */
    Bytes messages = {};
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

/** Where the user sends a file of their choice to the device that one emulated device of that
    preset is: the menu's Firmware Upgrade (a device in normal mode, which would be asked into its
    bootloader), Update on a bootloader page, or the Quenta Trellon page's preset Import. */
struct Route
{
    std::string name;
    const char* preset;
    std::function<void (ProgramWithDevice&)> start;
    /** The title of the box that refuses a file, and of the one that tells the outcome of a file
        sent. */
    const char* refusalTitle = "Firmware Upgrade";
    const char* outcomeTitle = "Device Update Result";
    /** How the refusal of the file begins. */
    std::function<juce::String (const juce::File&)> refusal = [] (const juce::File& f)
    {
        return "The file \"" + f.getFullPathName() + "\" was not sent to the device: ";
    };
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

Route quentaTrellonImport()
{
    return { "QuentaTrellonImport", "Quenta", [] (ProgramWithDevice& p)
             {
                 auto* page = dynamic_cast<QuentaTrellon*> (p.manager().getCurrentPage());
                 ASSERT_NE (page, nullptr);
                 page->getPresetControls().importButton.triggerClick();
             },
             "Import Trellon Presets", "Import Trellon Presets",
             [] (const juce::File& f) { return "The file " + f.getFileName() + " cannot be imported: "; } };
}

const Pick tooLarge { "TooLarge", oversized, "it is too large" };
const Pick pipe { "NamedPipe", namedPipe, "it is not a regular file." };
const Pick empty { "Empty", emptyFile, "it is empty." };

/** A kind of file whose SysEx messages go to the device as they stand: a few genuine messages
    (as the device is sent them), how the file holds plain bytes, and what the file is refused
    for when it holds none. */
struct SysExFileKind
{
    const char* fileName;
    Bytes messages;
    Bytes (*toFile) (Bytes plain);
    const char* noMessages;
};

Bytes asStored (Bytes plain)  { return plain; }
Bytes scrambled (Bytes plain) { FennickFirmwareFile::applyKey (plain.data(), plain.size()); return plain; }

/** Three Trellon presets as the Trellon page exports them. */
Bytes trellonPresets()
{
    Bytes file;
    for (juce::uint8 preset = 0; preset < 3; ++preset)
    {
        const Bytes message { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x04, 0x0b, 0x00, 0x00, preset, 0x01, 0x02, 0x03, 0xf7 };
        file.insert (file.end(), message.begin(), message.end());
    }
    return file;
}

const SysExFileKind fennickFirmware { "firmware.fw", fennickPlain(), scrambled, "it holds no firmware messages." };
const SysExFileKind castelFirmware { "firmware.syx", castelFile(), asStored, "it holds no firmware messages." };
const SysExFileKind trellonPresetFile { "presets.syx", trellonPresets(), asStored, "it holds no preset messages." };

Pick sysExFile (const char* name, const SysExFileKind& kind, Bytes plain, const char* reason, bool sent = false)
{
    const auto bytes = kind.toFile (plain);
    const auto fileName = kind.fileName;
    return { name, [bytes, fileName] (const juce::File& folder)
             {
                 const auto file = folder.getChildFile (fileName);
                 return file.replaceWithData (bytes.data(), bytes.size()) ? file : juce::File();
             },
             reason, sent ? plain : Bytes() };
}

/** The genuine messages with one byte of 0x80 or above inside the second one: the first is
    MIDI, yet nothing of the file may go. */
Pick notMidi (const SysExFileKind& kind)
{
    auto plain = kind.messages;
    const auto second = std::find (plain.begin() + 1, plain.end(), (juce::uint8) 0xf0);
    second[10] = 0xd0;
    return sysExFile ("NotMidi", kind, plain, "is not MIDI");
}

/** Bytes that hold no message at all (no F0). */
Pick noMessage (const SysExFileKind& kind)
{
    const juce::String text ("no messages in here, only text");
    return sysExFile ("NoMessage", kind, Bytes (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8()), kind.noMessages);
}

Pick genuine (const SysExFileKind& kind)
{
    return sysExFile ("Genuine", kind, kind.messages, "", true);
}

/** Whether the device was sent every message in order (other messages between them allowed). */
bool receivedInOrder (EmulatedDevice& device, const Bytes& plain)
{
    const auto expected = splitSysExBytes (plain.data(), plain.size());
    size_t next = 0;
    for (const auto& m : device.getReceivedMessages())
        if (next < expected.size() && Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()) == expected[next])
            ++next;
    return next == expected.size();
}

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
    menu and on each bootloader page. A file that goes as the SysEx messages it holds is refused
    unless it holds some and each is MIDI. */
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

    // Every file whose SysEx messages go to the device as they stand: one with a byte of 0x80 or
    // above inside a message, or with no message, is refused before anything is sent; a genuine
    // one is sent whole.
    { menu ("Fennick"), notMidi (fennickFirmware) }, { menu ("Fennick"), noMessage (fennickFirmware) },
    { menu ("Fennick"), genuine (fennickFirmware), true },
    { bootloaderPage ("FennickBootloader"), notMidi (fennickFirmware) },
    { bootloaderPage ("FennickBootloader"), noMessage (fennickFirmware) },
    { bootloaderPage ("FennickBootloader"), genuine (fennickFirmware), true },
    { menu ("Castel"), notMidi (castelFirmware) }, { menu ("Castel"), noMessage (castelFirmware) },
    { menu ("Castel"), genuine (castelFirmware), true },
    { bootloaderPage ("CastelBootloader"), notMidi (castelFirmware) },
    { bootloaderPage ("CastelBootloader"), noMessage (castelFirmware) },
    { bootloaderPage ("CastelBootloader"), genuine (castelFirmware), true },
    { quentaTrellonImport(), notMidi (trellonPresetFile) }, { quentaTrellonImport(), noMessage (trellonPresetFile) },
    { quentaTrellonImport(), genuine (trellonPresetFile), true },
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
        if (receivedWhenChosen < 0)
        {
            EXPECT_TRUE (LumenTest::hubDone (program.hub()));
            receivedWhenChosen = program.emulated().getNumReceived();
        }
    });
    program.dialogs.addChooserAnswer (file);
    c.route.start (program);

    if (c.sent)
    {
        program.runUntilResult();
        juce::StringArray titles;
        for (auto& b : program.dialogs.getMessageBoxes())
            titles.add (b.title + ": " + b.text);
        ASSERT_EQ (titles.size(), 1) << titles.joinIntoString (" | ");
        EXPECT_TRUE (titles[0].startsWith (juce::String (c.route.outcomeTitle) + ": ")) << "the file is sent as any other: " << titles[0];
        EXPECT_FALSE (titles[0].contains ("skipped")) << titles[0];
        EXPECT_GT (program.emulated().getNumReceived(), receivedWhenChosen);
        ASSERT_TRUE (LumenTest::hubDone (program.hub()));
        EXPECT_TRUE (receivedInOrder (program.emulated(), c.pick.messages)) << "every message of the file went, as it stands";
        return;
    }

    // Time for the device manager to show whatever it would show for the device's status (and
    // for work the file would have started to show how it ended).
    for (int i = 0; i < 6; ++i)
        program.tick();
    program.tickUntil ([&] { return ! program.dialogs.getMessageBoxes().empty(); }, 100);

    const auto boxes = program.dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u) << (boxes.empty() ? juce::String() : boxes.back().title + ": " + boxes.back().text);
    EXPECT_EQ (boxes[0].title, c.route.refusalTitle);
    EXPECT_TRUE (boxes[0].text.startsWith (c.route.refusal (file))) << boxes[0].text;
    EXPECT_TRUE (boxes[0].text.contains (c.pick.reason)) << boxes[0].text;

    ASSERT_NE (program.current(), nullptr);
    EXPECT_EQ (program.current()->getStatus(), statusBefore);
    ASSERT_TRUE (LumenTest::hubDone (program.hub()));
    EXPECT_EQ (program.emulated().getNumReceived(), receivedWhenChosen) << "nothing went to the device";
}

INSTANTIATE_TEST_SUITE_P (MenuAndBootloaderPage, ChosenFirmwareFile, ::testing::ValuesIn (cases),
                          [] (const auto& info) { return info.param.route.name + info.param.pick.name; });
