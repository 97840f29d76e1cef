/*
 * Runs preset export and import, the refusal of oversized files, cancelling and the factory reset
 * against an emulated device, after one test that needs no device and checks how file bytes are
 * cut into messages. A device test connects and syncs, starts the work and then polls it to its
 * end, because a transfer moves only when polled. The emulated device's two logs give the
 * evidence: what it received shows what the program sent, and what it sent shows the answers an
 * export has to store. Export and import use the same target path, so a test can import what it
 * has just exported.
 */
#include "QuentaTestSupport.h"
#include "support/DeviceTestSupport.h"
#include "devices/quenta/QuentaPresetTransfer.h"

using namespace Lumenstation;
using namespace QuentaTest;

namespace
{
    // A file that can't be read leaves the block empty, so the result is empty and a comparison
    // with real messages fails cleanly.
    Bytes fileBytes (const juce::File& f)
    {
        juce::MemoryBlock b;
        f.loadFileAsData (b);
        return Bytes (static_cast<const juce::uint8*> (b.getData()), static_cast<const juce::uint8*> (b.getData()) + b.getSize());
    }

    // The framework's SysEx data starts after F0, so index 5 is the command: in F0 00 20 32 7F 64
    // 04 it is the 04. The size is tested first so that short messages are not read past their
    // end. The copies keep F0 and F7, which lets them be compared with file contents byte for
    // byte.
    std::vector<Bytes> answersOfCommand (const std::vector<juce::MidiMessage>& messages, int command)
    {
        std::vector<Bytes> out;
        for (auto& m : messages)
            if (m.isSysEx() && m.getSysExDataSize() > 5 && m.getSysExData()[5] == command)
                out.push_back (bytesOf (m));
        return out;
    }
}

struct QuentaPresets : QuentaOnTheDeviceManager
{
    /** Runs the preset transfer until it ends. */
    void runTransfer (int maxPolls = 3000)
    {
        // The limit turns a transfer that hangs into a failed expectation instead of an endless
        // loop. If nothing is running, no poll is made at all, so calling this after a refused
        // start is harmless.
        for (int i = 0; i < maxPolls && imp().isPresetTransferRunning(); ++i)
            poll();
        EXPECT_FALSE (imp().isPresetTransferRunning());
    }

    // Each test gets its own path, and the file there is deleted together with the fixture.
    juce::TemporaryFile target { ".syx" };
};

TEST (QuentaPresetFile, SplitsIntoCompleteMessages)
{
    struct Case { Bytes file; std::vector<Bytes> messages; };
    // In order: a stray 0x55 between two messages is dropped; a second F0 abandons the message
    // begun before it, so F0 01 is lost and F0 02 F7 kept; leading bytes and a tail without F7 are
    // dropped; an F7 with no start gives nothing.
    const Case cases[] {
        { { 0xf0, 0x01, 0x02, 0xf7, 0x55, 0xf0, 0x03, 0xf7 }, { { 0xf0, 0x01, 0x02, 0xf7 }, { 0xf0, 0x03, 0xf7 } } },
        { { 0xf0, 0x01, 0xf0, 0x02, 0xf7 },                   { { 0xf0, 0x02, 0xf7 } } },
        { { 0x41, 0xf0, 0x01, 0xf7, 0xf0, 0x05, 0x06 },       { { 0xf0, 0x01, 0xf7 } } },
        { { 0xf7, 0x00 },                                     {} },
    };
    for (auto& c : cases)
        EXPECT_EQ (parsePresetBytes (c.file.data(), c.file.size()), c.messages);

    // The list starts with one entry so that the check below proves a failed read empties it and
    // leaves no old messages behind.
    std::vector<Bytes> none { Bytes { 1 } };
    EXPECT_TRUE (parsePresetFile (juce::File ("/nonexistent/quenta.syx"), none).failed());
    EXPECT_TRUE (none.empty());

    // Byte 6 is the command and byte 7 the kind, which must equal the kind asked for: 0x0c passes
    // and 0x0b does not. Each variant below breaks one byte: a data byte with its top bit set,
    // another command, another family byte.
    const Bytes good { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x04, 0x0c, 0x00, 0x01, 0xf7 };
    EXPECT_TRUE (isImportablePresetMessage (good, 0x0c));
    EXPECT_FALSE (isImportablePresetMessage (good, 0x0b));
    auto unsafe = good;  unsafe[8] = 0x90;
    auto reset = good;   reset[6] = 0x7a;
    auto foreign = good; foreign[5] = 0x45;
    for (auto& m : { unsafe, reset, foreign })
        EXPECT_FALSE (isImportablePresetMessage (m, 0x0c)) << hex (m);
}

TEST_F (QuentaPresets, GlobalDataExportHoldsTheTwoAnswersBackToBack)
{
    ASSERT_TRUE (connectAndSync());
    // The sync has already filled both logs; without clearing them its messages would be counted
    // with those of the export.
    emulated.clearMessageLog();
    owner.clear();

    ASSERT_TRUE (imp().startPresetTransfer (exportTrellonGlobalData, target.getFile(), "Export Trellon Presets"));
    runTransfer();

    EXPECT_EQ (owner.descriptions(), juce::StringArray ({ "Trellon Mode", "Export Trellon Global Data", "Export Trellon Global Data" }));
    // These are the device's own answers, so the expected file is built from what really went over
    // the wire: the first answer, then the second, with nothing between them.
    const auto answers = answersOfCommand (emulated.getSentMessages(), 0x04);
    ASSERT_EQ (answers.size(), 2u);
    Bytes expected = answers[0];
    expected.insert (expected.end(), answers[1].begin(), answers[1].end());
    EXPECT_EQ (fileBytes (target.getFile()), expected);
    EXPECT_EQ (imp().getPresetTransfer()->getMode(), importExportDone);
}

TEST_F (QuentaPresets, ControllerPresetsTravelFromOneMemoryToAnother)
{
    ASSERT_TRUE (connectAndSync());
    // A copy, taken before the memory is overwritten, for the comparison after the import.
    const auto original = emulated.getPresets (0x0c);

    ASSERT_TRUE (imp().startPresetTransfer (exportControllerAllPresets, target.getFile(), "Export Controller Presets"));
    runTransfer();
    // One 0x09 request goes out for each preset, and the file then holds 512 messages.
    EXPECT_EQ (answersOfCommand (emulated.getReceivedMessages(), 0x09).size(), 512u);
    std::vector<Bytes> exported;
    EXPECT_TRUE (parsePresetFile (target.getFile(), exported).wasOk());
    EXPECT_EQ (exported.size(), 512u);

    // Another memory: every preset different.
    auto other = original;
    // Adding one changes each byte from index 4 on, and the mask keeps it a legal 7-bit value:
    // 0x7f becomes 0x80 and then 0x00. A preset the import missed would therefore still differ
    // from the original.
    for (auto& p : other)
        for (size_t i = 4; i < p.size(); ++i)
            p[i] = (juce::uint8) ((p[i] + 1) & 0x7f);
    emulated.setPresets (0x0c, other);
    ASSERT_NE (emulated.getPresets (0x0c), original);

    ASSERT_TRUE (imp().startPresetTransfer (importControllerPresets, target.getFile(), "Import Controller Presets"));
    runTransfer();
    EXPECT_EQ (emulated.getPresets (0x0c), original);
    EXPECT_EQ (imp().getPresetTransfer()->getMode(), importExportDone);
    EXPECT_EQ (imp().getPresetTransfer()->getNumSent(), 512);
}

TEST_F (QuentaPresets, ImportSendsOnlyThePresetsOfItsKind)
{
    ASSERT_TRUE (connectAndSync());
    const Bytes preset { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x04, 0x0c, 0x00, 0x00, 0x05, 0x05, 0x11, 0x22, 0xf7 };
    // The file mixes two identical presets with stray bytes, three complete messages that must not
    // be sent and a last message without its F7.
    Bytes file { 0x41, 0x42 };
    auto append = [&file] (const Bytes& b) { file.insert (file.end(), b.begin(), b.end()); };
    append (preset);
    append ({ 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x77, 0xf7 });                          // bootloader request
    append ({ 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x04, 0x0b, 0x00, 0x00, 0x01, 0x01, 0xf7 });  // Trellon data
    append ({ 0xf0, 0x43, 0x10, 0x4c, 0x00, 0xf7 });                                      // another maker
    append (preset);
    append ({ 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x04, 0x0c });                          // no end
    target.getFile().replaceWithData (file.data(), file.size());

    emulated.clearMessageLog();
    ASSERT_TRUE (imp().startPresetTransfer (importControllerPresets, target.getFile(), "Import Controller Presets"));
    runTransfer();

    // The same preset comes twice, so duplicates are sent as they stand and not merged.
    const auto sent = answersOfCommand (emulated.getReceivedMessages(), 0x04);
    EXPECT_EQ (sent, (std::vector<Bytes> { preset, preset }));
    EXPECT_TRUE (answersOfCommand (emulated.getReceivedMessages(), 0x77).empty());
    EXPECT_FALSE (emulated.isInBootloader());
    // Only complete messages count as skipped: the bootloader request, the Trellon data and the
    // other maker's message. The two leading bytes and the unfinished tail are not messages and
    // are not counted.
    EXPECT_EQ (imp().getPresetTransfer()->getNumSkipped(), 3);

    // A file without any preset is refused and sends nothing.
    const Bytes junk { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x7a, 0xf7 };
    target.getFile().replaceWithData (junk.data(), junk.size());
    emulated.clearMessageLog();
    dialogs.clear();
    // The start still succeeds here, unlike with a file that is too large: this transfer begins
    // and then fails while it runs, with one message box.
    ASSERT_TRUE (imp().startPresetTransfer (importControllerPresets, target.getFile(), "Import Controller Presets"));
    runTransfer();
    EXPECT_EQ (imp().getPresetTransfer()->getMode(), importExportFailed);
    EXPECT_TRUE (answersOfCommand (emulated.getReceivedMessages(), 0x7a).empty());
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
}

TEST_F (QuentaPresets, AnImportFileLargerThanTheDeviceHoldsIsRefusedUnsent)
{
    // The most the device holds of one kind is its 1,536 presets and 2 global-data messages, each
    // message at most 1,024 bytes: an import file of more is refused. Bytes outside the messages
    // pad the file to its size.
    constexpr size_t bound = (1536 + 2) * 1024;
    ASSERT_TRUE (connectAndSync());
    const Bytes preset { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x04, 0x0c, 0x00, 0x00, 0x05, 0x05, 0x11, 0x22, 0xf7 };

    // The bound is 1538 * 1024 = 1574912 bytes, so the second size, 1574913, is the smallest that
    // must be refused.
    for (const size_t size : { bound, bound + 1 })
    {
        SCOPED_TRACE (size);
        auto file = preset;
        // The zeros come after the preset's F7 and belong to no message, so the larger file still
        // holds exactly one preset.
        file.resize (size, 0);
        target.getFile().replaceWithData (file.data(), file.size());
        emulated.clearMessageLog();
        dialogs.clear();
        const bool refused = size > bound;
        EXPECT_EQ (imp().startPresetTransfer (importControllerPresets, target.getFile(), "Import Controller Presets"), ! refused)
            << "a refused file starts nothing, not even the mode message";
        runTransfer();

        EXPECT_EQ (answersOfCommand (emulated.getReceivedMessages(), 0x04).size(), refused ? 0u : 1u);
        if (! refused)
        {
            EXPECT_EQ (imp().getPresetTransfer()->getMode(), importExportDone);
        }
        const auto boxes = dialogs.getMessageBoxes();
        // Both outcomes show exactly one box, so its text has to tell them apart: the size
        // complaint may appear only for the refused file.
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].text.contains ("it is too large (1574913 bytes, at most 1574912)"), refused) << boxes[0].text;
    }
}

TEST_F (QuentaPresets, RefusalIsReportedAndCancelKeepsThePreviousFile)
{
    ASSERT_TRUE (connectAndSync());
    // This export puts a single preset in the file, which is why the import below sends exactly
    // one message.
    ASSERT_TRUE (imp().startPresetTransfer (exportControllerCurrentPreset, target.getFile(), "Export Controller Presets"));
    runTransfer();

    emulated.setRefuseImports (true);
    dialogs.clear();
    ASSERT_TRUE (imp().startPresetTransfer (importControllerPresets, target.getFile(), "Import Controller Presets"));
    runTransfer();
    EXPECT_EQ (imp().getPresetTransfer()->getMode(), importExportFailed);
    // The counter covers messages sent, not messages accepted: the refused one still counts.
    EXPECT_EQ (imp().getPresetTransfer()->getNumSent(), 1);
    const auto boxes = dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Import Controller Presets");
    EXPECT_TRUE (boxes[0].text.contains ("refused"));

    // A cancelled export leaves the file it would have replaced as it was, and no temporary.
    const juce::String previous ("the previous presets");
    target.getFile().replaceWithText (previous);
    ASSERT_TRUE (imp().startPresetTransfer (exportControllerAllPresets, target.getFile(), "Export Controller Presets"));
    // Twenty polls take the export part of the way; the assertion after them makes sure that the
    // cancel meets a running transfer.
    poll (20);
    ASSERT_TRUE (imp().isPresetTransferRunning());
    runner.cancelAll();
    poll (2);
    EXPECT_FALSE (imp().isPresetTransferRunning());
    EXPECT_EQ (target.getFile().loadFileAsString(), previous);
    // The pattern matches any file in the folder whose name contains the target's base name, so a
    // temporary named after the target would raise the count above one.
    EXPECT_EQ (target.getFile().getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                                     "*" + target.getFile().getFileNameWithoutExtension() + "*").size(), 1);
}

TEST_F (QuentaPresets, FactoryResetEndsByAnswerTimeOutOrCancel)
{
    ASSERT_TRUE (connectAndSync());
    // Device and program both start at 3, so the 15 expected below can't be a value left over from
    // before the reset.
    emulated.setParameter (0x40, 255, 255, 3);
    imp().getState().setValue (Quenta::ledLuminosity, 3);
    owner.clear();

    // Answered: the busy window ends and a read shows the device's new settings.
    emulated.setFactoryResetDelayMs (50);
    imp().startFactoryReset();
    // No poll has run since the start, so the reset message goes out within the start call itself.
    EXPECT_EQ (owner.descriptions()[0], "Factory Reset");
    EXPECT_TRUE (imp().isFactoryResetRunning());
    // The device counted as synced before the reset too, so that condition alone would hold at
    // once; the end of the reset and the ready status are needed with it.
    ASSERT_TRUE (runUntil ([this] { return ! imp().isFactoryResetRunning() && device->isSyncedFromDevice()
                                           && status() == DeviceStatus::DEVICE_READY; }, 6));
    EXPECT_EQ (emulated.getNumFactoryResets(), 1);
    EXPECT_EQ (imp().getState().getValue (Quenta::ledLuminosity), 15);

    // Never answered: the time-out ends it and says so.
    emulated.setFactoryResetDelayMs (-1);
    dialogs.clear();
    imp().startFactoryReset();
    // One poll more than the limit, so the time-out has passed whichever poll it is counted from.
    poll (QuentaFactoryReset::timeoutPolls + 1);
    EXPECT_FALSE (imp().isFactoryResetRunning());
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].text, "Device did not answer the reset");

    // Cancel ends it at once.
    imp().startFactoryReset();
    // The cancel is followed by a single poll, far fewer than the time-out needs, so the time-out
    // can't be what ends this reset.
    runner.cancelAll();
    poll();
    EXPECT_FALSE (imp().isFactoryResetRunning());
}
