#include "FamilyFirmwareFiles.h"
#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "emulation/FamilyEmulatedDevice.h"
#include "emulation/brisel/EmulatedBrisel.h"
#include "emulation/castel/EmulatedCastel.h"
#include "emulation/fennick/EmulatedFennick.h"
#include "emulation/quenta/EmulatedQuenta.h"
#include "emulation/ystrel/EmulatedYstrel.h"

#include "support/DeviceTestSupport.h"

#include <gtest/gtest.h>
#include <atomic>
#include <filesystem>
#include <memory>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
using namespace Lumenstation::test::FamilyFirmwareFiles;

struct Family
{
    const char* preset;
    const char* extension;
    std::function<Bytes()> file;
    /** The firmware the emulated device holds after the update. */
    std::function<Bytes (EmulatedDevice&)> written;

    friend void PrintTo (const Family& f, std::ostream* os) { *os << f.preset; }
};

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

/** Updates the current device from a file of its family's kind through the menu, as the user does,
    and checks that the one box tells the update's result and that `updated` holds the file.
    eachTick, when given, runs after every tick of the update. */
void updateFromFileThroughTheMenu (ProgramWithDevice& program, const Family& family, EmulatedDevice& updated,
                                   const std::function<void()>& eachTick = {})
{
    const auto bytes = family.file();
    const auto file = program.home.getFolder().getChildFile (juce::String ("firmware") + family.extension);
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.main->getCommandManager().invokeDirectly (deviceFirmwareUpgrade, false));
    program.runUntilResult (eachTick);

    juce::StringArray titles, texts;
    for (auto& b : program.dialogs.getMessageBoxes())
    {
        titles.add (b.title);
        texts.add (b.text);
    }
    EXPECT_EQ (titles.joinIntoString (" | "), "Device Update Result") << "the one box tells the update's result: " << texts.joinIntoString (" | ");
    EXPECT_FALSE (titles.contains ("No Update Service")) << "the chosen file is not dropped for the update service";
    EXPECT_EQ (program.dialogs.getChooserRequests().size(), 1u) << "the chosen file is asked for once";

    const auto written = family.written (updated);
    const auto expected = juce::String (family.preset) == "Fennick" ? fennickPlain() : bytes;
    EXPECT_TRUE (holdsFile (written, expected)) << "the device holds the chosen file (" << written.size() << " bytes)";

    const auto log = program.home.getLogFile().loadFileAsString();
    EXPECT_FALSE (log.contains ("came back without resuming the update") || log.contains ("another device is the current one"))
        << "the hand-over to the bootloader-mode device is logged as such";
}
}

TEST_P (FirmwareFromFile, UpdatesFromAChosenFileStartedInNormalMode)
{
    const auto& family = GetParam();
    ProgramWithDevice program (family.preset);
    ASSERT_TRUE (program.connectAndSync()) << "status " << (program.current() != nullptr ? program.current()->getStatus() : -1);
    ASSERT_FALSE (program.emulated().isInBootloader());

    updateFromFileThroughTheMenu (program, family, program.emulated());
}

TEST_P (FirmwareFromFile, RefusesAFileOverTheBoundBeforeAnythingIsSent)
{
    const auto& family = GetParam();
    ProgramWithDevice program (family.preset);
    ASSERT_TRUE (program.connectAndSync());

    // One byte over 16 MiB; sparse, so it costs no disk.
    const auto file = program.home.getFolder().getChildFile (juce::String ("large") + family.extension);
    ASSERT_TRUE (file.create());
    std::filesystem::resize_file (file.getFullPathName().toStdString(), ((std::uintmax_t) 16 << 20) + 1);

    DeviceTest::RecordingLogger log;
    const auto receivedBefore = program.emulated().getNumReceived();
    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));
    program.tickUntil ([&] { return ! program.dialogs.getMessageBoxes().empty(); }, 20);

    juce::StringArray titles;
    for (auto& b : program.dialogs.getMessageBoxes())
        titles.add (b.title);
    EXPECT_EQ (titles.joinIntoString (" | "), "Firmware Upgrade") << "the refusal, not the transfer's failure box";
    EXPECT_TRUE (log.contains (file.getFullPathName() + "\" was not sent to the device: it is too large")) << log.getLines().joinIntoString ("\n");
    EXPECT_FALSE (program.emulated().isInBootloader());
    EXPECT_EQ (program.emulated().getNumReceived(), receivedBefore) << "no bootloader request and no block went out";
}

INSTANTIATE_TEST_SUITE_P (EveryFamily, FirmwareFromFile, ::testing::ValuesIn (families),
                          [] (const auto& info) { return std::string (info.param.preset); });

namespace
{
/** The families whose bootloader-mode device has a model name of its own, which the device takes
    when it restarts into its bootloader for an update. */
std::vector<Family> ownBootloaderNames()
{
    std::vector<Family> kinds;
    for (const auto& f : families)
        if (juce::StringArray { "Merrow", "Brisel" }.contains (f.preset))
            kinds.push_back (f);
    return kinds;
}

struct FirmwareFromFileUnderAll : ::testing::TestWithParam<Family> {};
}

// Started with --emulate-devices=all, the user selects the family's device in normal mode on its
// header button and updates it from a file: the update reaches that device, and no other, and it
// comes back in normal mode.
TEST_P (FirmwareFromFileUnderAll, ReachesTheDeviceUpdatedWhichComesBackInNormalMode)
{
    const auto& family = GetParam();
    ProgramWithDevice program ("all");
    auto& hub = *program.main->getMidiPortSetup().getEmulatedHub();

    EmulatedDevice* updated = nullptr;
    for (int i = 0; i < hub.getNumDevices(); ++i)
        if (hub.getDevice (i)->getPortName().containsIgnoreCase (family.preset) && ! hub.getDevice (i)->isInBootloader())
            updated = hub.getDevice (i);
    ASSERT_NE (updated, nullptr) << "a " << family.preset << " in normal mode";

    program.tickUntil ([&] { return program.manager().getConnectedDevices().size() >= hub.getNumDevices(); }, 30);
    program.select (*updated);
    ASSERT_TRUE (program.connectAndSync()) << "status " << (program.current() != nullptr ? program.current()->getStatus() : -1);

    // Among other devices the bootloader-mode device the updated one restarts as is not made the
    // current one by itself: the user selects it on its header button, as soon as it shows.
    updateFromFileThroughTheMenu (program, family, *updated, [&]
    {
        if (program.current() == nullptr && updated->isInBootloader())
            program.select (*updated);
    });

    program.tickUntil ([&] { return ! updated->isInBootloader(); }, 50);
    EXPECT_FALSE (updated->isInBootloader()) << "the device updated is back in normal mode";
}

INSTANTIATE_TEST_SUITE_P (OwnBootloaderName, FirmwareFromFileUnderAll, ::testing::ValuesIn (ownBootloaderNames()),
                          [] (const auto& info) { return std::string (info.param.preset); });

namespace
{
/** One family of each kind of transfer that sends its file as it reads it: versioned, Halvo and
    Merrow, Brisel, Ystrel, Kelpin. */
std::vector<Family> streamingKinds()
{
    std::vector<Family> kinds;
    for (const auto& f : families)
        if (juce::StringArray { "Tarvik", "Halvo", "Brisel", "Ystrel", "Kelpin" }.contains (f.preset))
            kinds.push_back (f);
    return kinds;
}

struct GrowingFirmwareFile : ::testing::TestWithParam<Family> {};
}

TEST_P (GrowingFirmwareFile, IsSentNoFurtherThanTheLengthItWasCheckedAt)
{
    const auto& family = GetParam();
    ProgramWithDevice program (family.preset);
    ASSERT_TRUE (program.connectAndSync());

    const auto bytes = randomBytes (600);
    const auto file = program.home.getFolder().getChildFile ("growing.bin");
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

    // The answers come late until the file has grown, so the transfer is still under way then.
    program.emulated().setAnswerDelayMs (300);
    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));

    bool grown = false;
    program.runUntilResult ([&]
    {
        // A block after the first one went out: the first was acknowledged, so the transfer that
        // goes through is under way and has opened and checked the file. Now the file grows.
        if (! grown && program.current() != nullptr
            && program.current()->getStatus() == DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE)
        {
            const Bytes more (600, 0xa5);
            grown = file.appendData (more.data(), more.size());
            program.emulated().setAnswerDelayMs (0);
        }
    });

    ASSERT_TRUE (grown) << "the transfer started";
    juce::StringArray titles;
    for (auto& b : program.dialogs.getMessageBoxes())
        titles.add (b.title);
    EXPECT_EQ (titles.joinIntoString (" | "), "Device Update Result");

    const auto written = family.written (program.emulated());
    EXPECT_TRUE (holdsFile (written, bytes)) << "the device holds the file as it was checked (" << written.size()
                                             << " bytes, " << std::count (written.begin(), written.end(), (juce::uint8) 0xa5)
                                             << " of them 0xa5), nothing of what was added";
}

INSTANTIATE_TEST_SUITE_P (EachStreamingKind, GrowingFirmwareFile, ::testing::ValuesIn (streamingKinds()),
                          [] (const auto& info) { return std::string (info.param.preset); });

namespace
{
/** A family whose transfer is cut off by a file that is shorter than it was when it was checked. */
struct ShortenedFile
{
    const char* preset;
    /** The family's firmware block in bytes; 0 where the whole file is read before anything is sent. */
    int blockBytes;
    /** The firmware messages the emulated device took. */
    std::function<int (EmulatedDevice&)> messages;
    /** Whether it holds a whole image, by its own count. */
    std::function<bool (EmulatedDevice&)> complete;

    friend void PrintTo (const ShortenedFile& f, std::ostream* os) { *os << f.preset; }
};

FamilyEmulatedDevice& blockDevice (EmulatedDevice& d) { return dynamic_cast<FamilyEmulatedDevice&> (d); }

int quentaMessages (EmulatedDevice& d)
{
    auto& q = dynamic_cast<EmulatedQuenta&> (d);
    return (q.getAnnouncedSize() >= 0 ? 1 : 0) + q.getNumBlocksReceived();
}

/** One family of each kind of transfer: the ones that send the file as they read it (versioned,
    Halvo and Merrow, Brisel, Ystrel, Kelpin) and one that loads it whole first. */
const ShortenedFile shortenedFiles[] {
    { "Tarvik", 56,  [] (auto& d) { return blockDevice (d).getNumBlocksReceived(); },
                     [] (auto& d) { return blockDevice (d).isFirmwareComplete(); } },
    { "Halvo",  512, [] (auto& d) { return blockDevice (d).getNumBlocksReceived(); },
                     [] (auto& d) { return blockDevice (d).isFirmwareComplete(); } },
    { "Brisel", 448, [] (auto& d) { return (int) dynamic_cast<EmulatedBrisel&> (d).getBlockSizes().size(); },
                     [] (auto& d) { return dynamic_cast<EmulatedBrisel&> (d).isImageComplete(); } },
    { "Ystrel", 512, [] (auto& d) { return dynamic_cast<EmulatedYstrel&> (d).getNumBlocksReceived(); },
                     [] (auto& d) { return dynamic_cast<EmulatedYstrel&> (d).isFirmwareComplete(); } },
    { "Kelpin", 56,  [] (auto& d) { return blockDevice (d).getNumBlocksReceived(); },
                     [] (auto& d) { return blockDevice (d).isFirmwareComplete(); } },
    { "Quenta", 0,   quentaMessages,
                     [] (auto& d) { return dynamic_cast<EmulatedQuenta&> (d).isFirmwareComplete(); } },
};

/** A file that a read ends before the length it is checked at, for a reader that checks and reads
    in one go: a kernel attribute file reports a page (4096 bytes) and gives a line. */
juce::File fileThatReadsShort()
{
    for (const char* path : { "/sys/devices/system/cpu/online", "/sys/devices/system/cpu/possible",
                              "/sys/kernel/mm/transparent_hugepage/enabled" })
    {
        const juce::File file (path);
        if (file.existsAsFile() && file.getSize() > (juce::int64) file.loadFileAsString().getNumBytesAsUTF8())
            return file;
    }
    return {};
}

struct ShortenedFirmwareFile : ::testing::TestWithParam<ShortenedFile> {};
}

TEST_P (ShortenedFirmwareFile, FailsTheTransferWithNothingMoreSent)
{
    const auto& family = GetParam();
    ProgramWithDevice program (family.preset);
    ASSERT_TRUE (program.connectAndSync());

    // Eight blocks and a part of one, so the transfer is cut off with about half of it sent.
    const auto file = program.home.getFolder().getChildFile ("firmware.bin");
    if (family.blockBytes > 0)
    {
        const auto bytes = randomBytes (8 * family.blockBytes + 100);
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }
    else
    {
        const auto target = fileThatReadsShort();
        ASSERT_NE (target, juce::File()) << "no kernel attribute file to read";
        ASSERT_TRUE (target.createSymbolicLink (file, true));
    }

    // Where the file is loaded whole, the load itself finds it short: nothing was sent at the cut.
    // Where it is sent as it is read, it is cut as its fourth firmware message arrives, before the
    // device answers it: the transfer has read that far and waits for the answer.
    auto messagesAtCut = std::make_shared<std::atomic<int>> (family.blockBytes > 0 ? -1 : 0);
    if (family.blockBytes > 0)
    {
        program.emulated().whenReceived ([family, messagesAtCut, device = &program.emulated(),
                                          path = file.getFullPathName().toStdString()] (const juce::MidiMessage&)
        {
            const auto taken = family.messages (*device) + 1;
            if (*messagesAtCut < 0 && taken >= 4)
            {
                // The file now ends where the transfer stands: it was rewritten, or the disk failed.
                std::filesystem::resize_file (path, (std::uintmax_t) (taken * family.blockBytes));
                *messagesAtCut = taken;
            }
        });
    }

    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));
    program.runUntilResult();

    const auto boxes = program.dialogs.getMessageBoxes();
    ASSERT_GE (messagesAtCut->load(), 0) << "the transfer got under way; boxes: " << boxes.size()
                                         << (boxes.empty() ? juce::String() : " " + boxes[0].title + ": " + boxes[0].text);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title.toStdString(), "Cannot Update Firmware");
    EXPECT_EQ (boxes[0].text.toStdString(), "Device upgrade failed, please try again.");

    // A moment for anything the transfer might still send.
    program.tickUntil ([] { return false; }, 5);
    EXPECT_EQ (family.messages (program.emulated()), messagesAtCut->load()) << "no firmware message after the file was cut";
    EXPECT_FALSE (family.complete (program.emulated())) << "the device took no image, whole or shortened";
}

INSTANTIATE_TEST_SUITE_P (EachTransferKind, ShortenedFirmwareFile, ::testing::ValuesIn (shortenedFiles),
                          [] (const auto& info) { return std::string (info.param.preset); });
