/*
 * Runs whole firmware updates against emulated devices, from plugging in to the result box. The
 * fixture builds the program's registry but gives its bootloader devices a hand-polled task
 * runner, so a transfer advances only while the test polls it. Each case connects a preset, queues
 * a firmware file for the chooser, clicks Update, runs the transfer and compares what the emulated
 * device received with the expected bytes. The cases share one manager, hub and dialog layer, so
 * each must unplug its device and clear the dialogs before the next.
 */
#include "FamilyFirmwareFiles.h"
#include "app/RegistryDevices.h"
#include "core/DeviceManagerFixture.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/fennick/FennickFirmware.h"
#include "emulation/brisel/EmulatedBrisel.h"
#include "emulation/castel/EmulatedCastel.h"
#include "emulation/fennick/EmulatedFennick.h"
#include "emulation/quenta/EmulatedQuenta.h"
#include "emulation/ystrel/EmulatedYstrel.h"

namespace Lumenstation::test
{
namespace
{

using FamilyFirmwareFiles::Bytes;
using FamilyFirmwareFiles::randomBytes;

/** The program's own registry on the emulated hub: each family's bootloader-mode device with the
    family's firmware transfer, polled by hand. */
struct BootloaderEndToEnd : DeviceManagerFixture
{
    BootloaderEndToEnd() : DeviceManagerFixture ([this] (AppEnvironment& sender)
    {
        auto devices = createRegistryDevices (sender);
        // Entries that are not bootloader devices give a null cast and stay as created.
        for (auto& d : devices)
            if (auto* boot = dynamic_cast<BootloaderDevice*> (d.get()))
                boot->getImplementation().setTaskRunner (runner);
        return devices;
    })
    {
    }

    // Plugs in a preset and gives the registry entry up to eight rounds to become ready. The
    // device is returned even if it never does, so the caller has to check its status. An index
    // whose entry is not a bootloader device makes the reference cast throw.
    BootloaderDevice& connect (const char* preset, int registryIndex)
    {
        emulated = &hub.addDevice (EmulatedDevices::createPreset (preset, 1));
        auto& device = dynamic_cast<BootloaderDevice&> (*manager->getRegistryDevice (registryIndex));
        for (int i = 0; i < 8 && device.getStatus() != DeviceStatus::DEVICE_READY; ++i)
        {
            settle();
            tick();
        }
        return device;
    }

    // Alternates polls with settling, so that messages between the transfer and the emulated
    // device get through. The limit of 400 polls keeps a stuck transfer from looping forever. A
    // poll that returns false leaves the loop before its settle, hence the one at the end.
    void runTransfer()
    {
        for (int i = 0; i < 400 && runner.pollAll(); ++i)
            settle();
        settle();
    }

    /** The file that the README's command for a Fennick test file writes, run as a user would, in
        the system's shell (whose printf need not know the escapes that bash's does). */
    juce::File writeByReadmeCommand (const juce::String& fileName)
    {
        const auto readme = juce::File (LUMEN_SOURCE_DIR).getChildFile ("README.md").loadFileAsString();
        for (const auto& line : juce::StringArray::fromLines (readme))
            if (line.trim().endsWith ("> " + fileName))
            {
                juce::ChildProcess shell;
                // The argument after the script becomes $0 in sh, so the folder's path needs no
                // escaping inside the command text.
                EXPECT_TRUE (shell.start (juce::StringArray { "sh", "-c", "cd \"$0\" && " + line.trim(),
                                                              folder.getFile().getFullPathName() }));
                EXPECT_TRUE (shell.waitForProcessToFinish (LumenTest::hangMs));
                return folder.getFile().getChildFile (fileName);
            }
        ADD_FAILURE() << "the README gives no command that writes " << fileName;
        return {};
    }

    // Files with the same extension share one name, so a later case overwrites an earlier one's
    // file. The folder must already exist.
    juce::File write (const juce::String& extension, const Bytes& bytes)
    {
        auto file = folder.getFile().getChildFile ("firmware" + extension);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    ManualTaskRunner runner;
    // Set by connect(), and replaced each time another preset is plugged in.
    EmulatedDevice* emulated = nullptr;
    juce::TemporaryFile folder;
};

TEST_F (BootloaderEndToEnd, EachFamilysBootloaderTakesItsFirmwareThroughTheProgramsRegistry)
{
    // juce::TemporaryFile only picks a unique path; the directory has to be made before a case can
    // write into it.
    folder.getFile().createDirectory();

    struct Case
    {
        const char* preset;
        int index;
        std::function<juce::File (BootloaderEndToEnd&)> file;
        std::function<bool (EmulatedDevice&)> imageEqualsFile;
    };

    const auto raw = randomBytes (1300);
    Bytes castelFile, fennickPlain;
    std::vector<Bytes> castelMessages;
    // The tenth byte counts 0, 1, 2, so a lost, repeated or reordered message shows up in the
    // comparison. Each file is three messages of 13 bytes, 39 in all.
    for (int m = 0; m < 3; ++m)
    {
        const Bytes castel { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0x10, (juce::uint8) m, 0x11, 0x22, 0xf7 };
        castelMessages.push_back (castel);
        castelFile.insert (castelFile.end(), castel.begin(), castel.end());
        const Bytes fennick { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x10, (juce::uint8) m, 0x11, 0x22, 0xf7 };
        fennickPlain.insert (fennickPlain.end(), fennick.begin(), fennick.end());
    }

    // The lambdas capture the byte vectors by reference and run only in the loop below, so the
    // vectors must outlive it.
    const Case cases[] {
        { "BriselBootloader", 16, [&] (auto& t) { return t.write (".bin", raw); },
          [&] (EmulatedDevice& e) { return dynamic_cast<EmulatedBrisel&> (e).getImage() == raw; } },
        { "QuentaBootloader", 10, [&] (auto& t) { return t.write (".bin", raw); },
          [&] (EmulatedDevice& e) { return dynamic_cast<EmulatedQuenta&> (e).getFirmwareImage() == raw; } },
        { "YstrelBootloader", 12, [&] (auto& t) { return t.write (".bin", raw); },
          [&] (EmulatedDevice& e) { return dynamic_cast<EmulatedYstrel&> (e).getFirmwareImage() == raw; } },
        { "CastelBootloader", 14, [&] (auto& t) { return t.write (".syx", castelFile); },
          [&] (EmulatedDevice& e)
          {
              // Compared message by message, so wrong splitting fails even when the joined bytes
              // would match the file.
              std::vector<Bytes> got;
              for (auto& m : dynamic_cast<EmulatedCastel&> (e).getFirmwareMessages())
                  got.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
              return got == castelMessages;
          } },
        { "FennickBootloader", 18, [&] (auto& t)
          {
              // The key is applied in place, so a copy is scrambled and the plain bytes remain for
              // comparison with the image.
              auto scrambled = fennickPlain;
              FennickFirmwareFile::applyKey (scrambled.data(), scrambled.size());
              return t.write (".fw", scrambled);
          },
          [&] (EmulatedDevice& e) { return dynamic_cast<EmulatedFennick&> (e).getFirmwareImage() == fennickPlain; } },
        // The README's test files: one message of the keyboard's, and two messages with the
        // Fennick's header, scrambled.
        { "CastelBootloader", 14, [&] (auto& t) { return t.writeByReadmeCommand ("test.syx"); },
          [&] (EmulatedDevice& e)
          {
              const Bytes message { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0x10, 0x01, 0x02, 0xf7 };
              const auto& got = dynamic_cast<EmulatedCastel&> (e).getFirmwareMessages();
              // The size is tested first, so that got[0] is not read when nothing arrived.
              return got.size() == 1 && Bytes (got[0].getRawData(), got[0].getRawData() + got[0].getRawDataSize()) == message;
          } },
        { "FennickBootloader", 18, [&] (auto& t) { return t.writeByReadmeCommand ("test.fw"); },
          [&] (EmulatedDevice& e)
          {
              const Bytes messages { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x10, 0x00, 0x11, 0x22, 0xf7,
                                     0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x10, 0x01, 0x11, 0x22, 0xf7 };
              return dynamic_cast<EmulatedFennick&> (e).getFirmwareImage() == messages;
          } },
    };

    for (const auto& c : cases)
    {
        // The position tells apart cases with the same preset: FennickBootloader is both case 4
        // and case 6.
        SCOPED_TRACE (c.preset + std::string (", case ") + std::to_string (&c - cases));
        auto& device = connect (c.preset, c.index);
        ASSERT_EQ (device.getStatus(), DeviceStatus::DEVICE_READY);
        EXPECT_EQ (manager->getCurrentPage(), device.getPage (0)) << "the bootloader display is shown";

        // The answer has to be queued before the click, which starts the update that asks for a
        // file.
        dialogs.addChooserAnswer (c.file (*this));
        dynamic_cast<BootloaderDisplayComponent&> (*device.getPage (0)).getUpdateButton().onClick();
        runTransfer();

        EXPECT_TRUE (c.imageEqualsFile (*emulated));
        tick();
        const auto boxes = dialogs.getMessageBoxes();
        // Stops here if no box came up, since back() on an empty list is undefined.
        ASSERT_FALSE (boxes.empty());
        EXPECT_EQ (boxes.back().title, "Device Update Result");
        EXPECT_EQ (boxes.back().text, "Your Device is Up to date");

        // Castel and Fennick return later at the same registry index. If the entry still read
        // DEVICE_READY from the earlier case, connect() would skip its loop and return before the
        // new device was detected. Clearing the dialogs keeps an old result box from satisfying
        // the next case.
        emulated->unplug();
        dialogs.clear();
        settle();
        tick (2);
    }
}

} // namespace
} // namespace Lumenstation::test
