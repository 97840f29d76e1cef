/*
 * Feeds SysEx answers to the bootloader implementations and checks the effect on the device
 * status, the reported versions, the running transfer and the sender's tick count; the UpdateStart
 * tests then cover how an update begins, is replaced and ends. Answers are written as bodies
 * without the f0 and f7 frame, while sent messages are recorded with it. A rig ties a device to a
 * recording sender, recorded transfers and a runner that moves on only when a test polls it. The
 * firmware paths are shared variables that outlive a test, so each test fills the one it needs
 * just before the start.
 */
#include "BootloaderTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "platform/ScriptedDialogLayer.h"

namespace Lumenstation::test
{
namespace
{


// One family's request and the answer it accepts, with the two numbers read from that answer.
// Fennick's body ends in 01 02 03 04 05 06, which gives product 0x010203 and firmware 0x040506.
// Castel's carries a single group, 01 02 03, and the same number is expected for both.
struct ProductInfoCase
{
    const char* family;
    MakeDevice create;
    Bytes request;
    Bytes answer;
    int product, firmware;
};

// Requests and answer layouts as the bootloaders define them; the versions are made of the
// answer's last three-byte groups, most significant first.
const ProductInfoCase productInfoCases[] {
    { "Brisel",  make<BriselBootloaderDevice, BriselBootloaderDeviceImpl>,
      { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x7f, 0x00, 0xf7 },
      { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x55, 0x00, 0x00, 0x00, 0x02, 0x01, 0x04, 0x00 }, 2, 0x010400 },
    { "Quenta",  make<QuentaDeviceBootloader, QuentaBootloaderDeviceImpl>,
      { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x00, 0xf7 },
      { 0x00, 0x20, 0x32, 0x11, 0x64, 0x00, 0x00, 0x00, 0x07, 0x02, 0x00, 0x03 }, 7, 0x020003 },
    { "Fennick", make<FennickBootloaderDevice, FennickBootloaderDeviceImpl>,
      { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x00, 0xf7 },
      { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06 }, 0x010203, 0x040506 },
    { "Halvo",   make<HalvoBootloaderDevice, HalvoBootloaderDeviceImpV010400>,
      { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x00, 0xf7 },
      { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x00, 0x00, 0x00, 0x01, 0x01, 0x04, 0x00 }, 1, 0x010400 },
    { "Merrow",  make<MerrowBootloaderDevice, MerrowBootloaderDeviceImpV010800>,
      { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x00, 0xf7 },
      { 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x00, 0x00, 0x00, 0x01, 0x01, 0x08, 0x00 }, 1, 0x010800 },
    { "Castel",  make<CastelBootloaderDevice, CastelBootloaderDeviceImpl>,
      { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0x08, 0x00, 0xf7 },
      { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0x09, 0x00, 0x01, 0x02, 0x03 }, 0x010203, 0x010203 },
    { "Ystrel",  make<YstrelBootloaderDevice, YstrelBootloaderDeviceImpl>,
      { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x00, 0xf7 },
      { 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x00, 0x00, 0x00, 0x03, 0x00, 0x09, 0x01 }, 3, 0x000901 },
};

TEST (BootloaderImplementation, EachFamilySendsItsProductInfoRequestAndReadsItsAnswer)
{
    for (const auto& c : productInfoCases)
    {
        SCOPED_TRACE (c.family);
        RecordingSender sender;
        auto device = c.create (&sender, {});

        device->requestProductInfo();
        // Fatal, because sent[0] is read next; the count also shows that one call sends one
        // message.
        ASSERT_EQ (sender.sent.size(), 1u);
        EXPECT_EQ (sender.sent[0].bytes, c.request);
        EXPECT_EQ (sender.sent[0].description, "Product Info Request");

        device->getImplementation().processIncomingMidi (sysEx (c.answer));
        ASSERT_EQ (sender.versions.size(), 1u);
        EXPECT_EQ (sender.versions[0], std::make_pair (c.product, c.firmware));

        // One byte short, one byte too long, or with another family's header: nothing is reported.
        auto shorter = c.answer;  shorter.pop_back();
        auto longer = c.answer;   longer.push_back (0);
        // Byte 1 belongs to the 00 20 32 that every family's body begins with. The length stays
        // right, so this body can only be refused for its header.
        auto foreign = c.answer;  foreign[1] = 0x21;
        for (const auto& wrong : { shorter, longer, foreign })
            device->getImplementation().processIncomingMidi (sysEx (wrong));
        EXPECT_EQ (sender.versions.size(), 1u);
    }
}

TEST (BootloaderImplementation, ShortAnswersWithTheFamilyHeaderAreIgnored)
{
    // Bodies that end right where the command or its value would be read.
    ScriptedDialogLayer dialogs;
    // Any path will do, since the transfer is a recorded one. It keeps the update from opening a
    // file chooser.
    briselFirmwarePath = "/tmp/b.bin";
    BootloaderRig<BriselBootloaderDevice, BriselBootloaderDeviceImpl> brisel;
    brisel.device->startUpdate();   // a transfer runs, so a block answer would be acted on
    brisel.runner.pollAll();
    ASSERT_NE (brisel.transfer(), nullptr);
    // Set by hand to put the transfer in the state where it waits for a block answer; a cleared
    // flag then shows that the answer was accepted.
    brisel.transfer()->waitingForAnswer = true;
    brisel.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x00 });   // no command
    EXPECT_TRUE (brisel.transfer()->waitingForAnswer) << "a body that ends before the command is no answer";
    EXPECT_EQ (brisel.sender.resets, 0);
    // The command is at index 7 and the result at index 8. The seven bytes above end before the
    // command and are ignored; these eight hold command 02 without a result, which counts as an
    // acknowledgement. An explicit result of 00 is different and fails the update, as the Brisel
    // and Ystrel test shows.
    brisel.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x00, 0x02 });   // no result byte: acknowledges
    EXPECT_FALSE (brisel.transfer()->waitingForAnswer);
    EXPECT_EQ (brisel.sender.resets, 1);

    BootloaderRig<HalvoBootloaderDevice, HalvoBootloaderDeviceImpV010400> halvo;
    // Starts from DEVICE_READY so that the move to DEVICE_SETUP is visible. The eight-byte body
    // stops where the value at index 8 would be and must leave the status alone; with 01 added,
    // the same command takes effect.
    halvo.device->setStatus (DeviceStatus::DEVICE_READY);
    halvo.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x74 });   // bootloader status without its value
    EXPECT_EQ (halvo.device->getStatus(), DeviceStatus::DEVICE_READY);
    halvo.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x74, 0x01 });
    EXPECT_EQ (halvo.device->getStatus(), DeviceStatus::DEVICE_SETUP);

    BootloaderRig<MerrowBootloaderDevice, MerrowBootloaderDeviceImpV010800> merrow;
    merrow.device->setStatus (DeviceStatus::DEVICE_READY);
    merrow.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x74 });
    EXPECT_EQ (merrow.device->getStatus(), DeviceStatus::DEVICE_READY);
}

TEST (BootloaderImplementation, BriselAndYstrelBlockAnswersDriveTheFlag)
{
    ScriptedDialogLayer dialogs;
    BootloaderRig<BriselBootloaderDevice, BriselBootloaderDeviceImpl> rig;
    briselFirmwarePath = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("b.bin").getFullPathName();
    rig.device->startUpdate();
    auto* transfer = rig.transfer();
    ASSERT_NE (transfer, nullptr);

    transfer->waitingForAnswer = true;
    // Result 01 releases the waiting transfer and restarts the tick count, and the transfer goes
    // on.
    rig.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x00, 0x02, 0x01 });
    EXPECT_FALSE (transfer->waitingForAnswer);
    EXPECT_EQ (rig.sender.resets, 1);
    EXPECT_TRUE (rig.imp().isTransferRunning());

    transfer->waitingForAnswer = true;
    // Result 00 ends the update as failed, though the tick count is restarted for this answer too.
    // From here on the implementation is asked whether a transfer runs, and the raw pointer is no
    // longer used.
    rig.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x00, 0x02, 0x00 });
    EXPECT_EQ (rig.device->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_FALSE (rig.imp().isTransferRunning());
    EXPECT_EQ (rig.sender.resets, 2);

    // A 13-byte answer with command 00 is no product-info answer.
    rig.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00 });
    // Brisel's accepted answer in the table above has 14 bytes and 55 at index 6. This body
    // differs in both.
    EXPECT_TRUE (rig.sender.versions.empty());

    // Without a running transfer an answer only restarts the tick count.
    BootloaderRig<YstrelBootloaderDevice, YstrelBootloaderDeviceImpl> ystrel;
    ystrel.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x00, 0x01, 0x00 });
    // The answer carries result 00, which failed Brisel's running update above. With no transfer
    // running, the status keeps its initial value.
    EXPECT_EQ (ystrel.device->getStatus(), DeviceStatus::DEVICE_INIT);
    EXPECT_EQ (ystrel.sender.resets, 1);
}

TEST (BootloaderImplementation, FennickAndCastelHandTheirAnswersToTheTransfer)
{
    const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("f.fw");
    ScriptedDialogLayer dialogs;

    BootloaderRig<FennickBootloaderDevice, FennickBootloaderDeviceImpl> fennick;
    fennickFirmwarePath = file.getFullPathName();
    fennick.device->startUpdate();
    ASSERT_NE (fennick.transfer(), nullptr);
    fennick.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x02, 0x01 });
    fennick.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x05, 0x01 });   // not a block answer
    // The command at index 7 decides: 02 is handed to the transfer, 05 is not.
    EXPECT_EQ (fennick.transfer()->answers.size(), 1u);

    BootloaderRig<CastelBootloaderDevice, CastelBootloaderDeviceImpl> castel;
    castelFirmwarePath = file.getFullPathName();
    castel.device->startUpdate();
    ASSERT_NE (castel.transfer(), nullptr);
    castel.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0x09, 0x00, 0x01, 0x02, 0x03 });
    castel.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0x22, 0x01 });
    castel.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6c, 0x00, 0x22, 0x01 });   // another header
    // The transfer gets both the 09 and the 22 answer, but not the one whose header has 6c in
    // place of 6b. The 09 answer is the product info as well, so it is also reported as a version,
    // which makes the one entry checked next.
    EXPECT_EQ (castel.transfer()->answers.size(), 2u);
    EXPECT_EQ (castel.sender.versions.size(), 1u);
}

TEST (BootloaderImplementation, QuentaStatusAnswers)
{
    using namespace DeviceStatus;
    struct Case { Bytes body; int before, after; int resets; };
    // In these bodies index 5 is the command and index 6 its result. For the block commands 01 and
    // 02, result 01 takes a waiting update back to FIRMWARE_UPDATING_READY and restarts the tick
    // count, while 00 and 7f fail it; when nothing is waiting, 02 with 01 changes nothing. Command
    // 74 with 01 leads to a new setup, and 03 with 00 fails the update. The last two rows are
    // ignored: one has 65 instead of 64 in the header, the other ends before the result.
    const Case cases[] {
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x05, 0x00 },       DEVICE_READY, FIRMWARE_UPDATING_READY, 1 },
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x05, 0x00, 0x00 }, DEVICE_READY, DEVICE_READY, 0 },   // 05 counts only at 7 bytes
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x01, 0x01 },       FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, FIRMWARE_UPDATING_READY, 1 },
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x02, 0x01 },       FIRMWARE_UPDATING_WAIT_RESPONSE, FIRMWARE_UPDATING_READY, 1 },
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x02, 0x01 },       DEVICE_READY, DEVICE_READY, 0 },
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x01, 0x00 },       FIRMWARE_UPDATING_WAIT_RESPONSE, FIRMWARE_UPDATE_FAILED, 0 },
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x02, 0x7f },       FIRMWARE_UPDATING_WAIT_RESPONSE, FIRMWARE_UPDATE_FAILED, 0 },
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x74, 0x01 },       DEVICE_READY, DEVICE_SETUP, 0 },
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x03, 0x00 },       FIRMWARE_UPDATING_WAIT_RESPONSE, FIRMWARE_UPDATE_FAILED, 0 },
        { { 0x00, 0x20, 0x32, 0x01, 0x65, 0x01, 0x00 },       FIRMWARE_UPDATING_WAIT_RESPONSE, FIRMWARE_UPDATING_WAIT_RESPONSE, 0 },
        { { 0x00, 0x20, 0x32, 0x01, 0x64, 0x01 },             FIRMWARE_UPDATING_WAIT_RESPONSE, FIRMWARE_UPDATING_WAIT_RESPONSE, 0 },
    };

    for (const auto& c : cases)
    {
        // Several rows share the same statuses, so the body in hex is what identifies a failing
        // one.
        SCOPED_TRACE (juce::String::toHexString (c.body.data(), (int) c.body.size()).toStdString());
        // A new rig for each row keeps the status and the number of resets from carrying over.
        BootloaderRig<QuentaDeviceBootloader, QuentaBootloaderDeviceImpl> rig;
        rig.device->setStatus (c.before);
        rig.receive (c.body);
        EXPECT_EQ (rig.device->getStatus(), c.after);
        EXPECT_EQ (rig.sender.resets, c.resets);
        // None of the rows makes the device send anything, in contrast to the completed update
        // below.
        EXPECT_TRUE (rig.sender.sent.empty());
    }

    // Only a positive answer to the end block completes the update, and it is confirmed.
    BootloaderRig<QuentaDeviceBootloader, QuentaBootloaderDeviceImpl> rig;
    rig.device->setStatus (FIRMWARE_UPDATING_WAIT_RESPONSE);
    rig.receive ({ 0x00, 0x20, 0x32, 0x01, 0x64, 0x03, 0x01 });
    EXPECT_EQ (rig.device->getStatus(), FIRMWARE_UPDATE_DONE);
    ASSERT_EQ (rig.sender.sent.size(), 1u);
    EXPECT_EQ (rig.sender.sent[0].bytes, (Bytes { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x0d, 0xf7 }));
    EXPECT_EQ (rig.sender.sent[0].description, "");
}

TEST (BootloaderImplementation, HalvoAndMerrowAnswersOfTheirBootloaderReleaseTheTransfer)
{
    using namespace DeviceStatus;
    // The two answers differ only at index 5, 40 against 41, so swapping them below tests that
    // this one byte keeps the families apart.
    const Bytes halvoAck  { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x02, 0x01 };
    const Bytes merrowAck { 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x02, 0x01 };

    BootloaderRig<HalvoBootloaderDevice, HalvoBootloaderDeviceImpV010400> halvo;
    BootloaderRig<MerrowBootloaderDevice, MerrowBootloaderDeviceImpV010800> merrow;

    // An acknowledgement has to work in both waiting statuses. Each round sets the status anew,
    // since the one before ended in FIRMWARE_UPDATING_READY.
    for (int waiting : { FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, FIRMWARE_UPDATING_WAIT_RESPONSE })
    {
        halvo.device->setStatus (waiting);
        merrow.device->setStatus (waiting);

        // A note-on and another family's answer (all open inputs reach the current device) are no
        // acknowledgement.
        for (auto* imp : { &halvo.imp(), &merrow.imp() })
        {
            imp->processIncomingMidi (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
            imp->processIncomingMidi (sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x7f, 0x02, 0x01 }));
        }
        halvo.receive (merrowAck);
        merrow.receive (halvoAck);
        EXPECT_EQ (halvo.device->getStatus(), waiting);
        EXPECT_EQ (merrow.device->getStatus(), waiting);

        halvo.receive (halvoAck);
        merrow.receive (merrowAck);
        EXPECT_EQ (halvo.device->getStatus(), FIRMWARE_UPDATING_READY);
        EXPECT_EQ (merrow.device->getStatus(), FIRMWARE_UPDATING_READY);
    }
    // Over the two rounds Merrow restarts the tick count once for each acknowledgement, while
    // Halvo leaves it alone.
    EXPECT_EQ (halvo.sender.resets, 0);
    EXPECT_EQ (merrow.sender.resets, 2);
}

//==============================================================================
struct UpdateStart : ::testing::Test
{
    // A path left behind by another test would make startUpdate skip the chooser, so each test
    // begins with all seven holders empty.
    UpdateStart()
    {
        for (auto* holder : { &briselFirmwarePath, &quentaFirmwarePath, &fennickFirmwarePath, &halvoFirmwarePath,
                              &merrowFirmwarePath, &castelFirmwarePath, &ystrelFirmwarePath })
            holder->clear();
    }

    // Only a name: none of these tests writes the file, as the recorded transfers just note the
    // path they are given.
    juce::File firmware { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("update.bin") };
    // Being a member, it is in place before a test body creates its rig and stays until the rig is
    // gone. It records the choosers that an update opens.
    ScriptedDialogLayer dialogs;
};

TEST_F (UpdateStart, TakesTheHeldPathAndEmptiesTheHolder)
{
    BootloaderRig<HalvoBootloaderDevice, HalvoBootloaderDeviceImpV010400> rig;
    halvoFirmwarePath = firmware.getFullPathName();

    rig.device->startUpdate();

    EXPECT_TRUE (dialogs.getChooserRequests().empty());
    EXPECT_EQ (rig.transfers.files, juce::StringArray { firmware.getFullPathName() });
    // The path serves one update only. If it stayed, the next start would silently install the
    // same file instead of asking for one.
    EXPECT_TRUE (halvoFirmwarePath.isEmpty());
    EXPECT_EQ (rig.device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    EXPECT_EQ (rig.runner.getTitles(), juce::StringArray { "Firmware Update" });
    EXPECT_TRUE (rig.imp().isTransferRunning());
}

TEST_F (UpdateStart, AnEmptyHolderAsksForAFileWithTheFamilysPattern)
{
    struct Case { MakeDevice create; const char* pattern; };
    // The patterns are compared character by character and need not match the filter that the
    // device reports: Brisel reports *.bin but asks with **.bin; and Castel adds a semicolon to
    // its *.syx.
    const Case cases[] {
        { make<BriselBootloaderDevice, BriselBootloaderDeviceImpl>, "**.bin;" },
        { make<FennickBootloaderDevice, FennickBootloaderDeviceImpl>, "*.fw" },
        { make<CastelBootloaderDevice, CastelBootloaderDeviceImpl>, "*.syx;" },
        { make<MerrowBootloaderDevice, MerrowBootloaderDeviceImpV010800>, "*.bin" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pattern);
        dialogs.clear();
        RecordingSender sender;
        TransferLog transfers;
        ManualTaskRunner runner;
        auto device = c.create (&sender, transfers.factory());
        // Has to be set before the update starts, so that the transfer goes to the runner of this
        // test. Runner, transfers and sender are declared before the device and so outlive it.
        device->getImplementation().setTaskRunner (runner);

        // Queued in advance, because the chooser is asked and answered within startUpdate; the
        // results are checked as soon as it returns.
        dialogs.addChooserAnswer (firmware);
        device->startUpdate();

        const auto requests = dialogs.getChooserRequests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].title, "Select a firmware file to open...");
        EXPECT_EQ (requests[0].patterns, c.pattern);
        EXPECT_EQ (requests[0].start, ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory()));
        EXPECT_EQ (transfers.files, juce::StringArray { firmware.getFullPathName() });
    }
}

// Quenta sends its request for bootloader mode and goes to FIRMWARE_UPDATING_READY even when the
// chooser is cancelled. That status therefore does not prove that a transfer exists, which is why
// getTransfer is checked as well.
TEST_F (UpdateStart, ACancelledChooserStartsNothingButQuentaStillAsksForItsBootloader)
{
    BootloaderRig<QuentaDeviceBootloader, QuentaBootloaderDeviceImpl> rig;
    dialogs.addChooserAnswer (std::nullopt);

    rig.device->startUpdate();

    ASSERT_EQ (rig.sender.sent.size(), 1u);
    EXPECT_EQ (rig.sender.sent[0].bytes, (Bytes { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x77, 0xf7 }));
    EXPECT_EQ (rig.sender.sent[0].description, "Request BootLoader Mode");
    EXPECT_TRUE (rig.transfers.files.isEmpty());
    EXPECT_EQ (rig.imp().getTransfer(), nullptr);
    EXPECT_EQ (rig.device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
}

TEST_F (UpdateStart, AFamilyWithoutATransferFailsCleanly)
{
    BootloaderRig<CastelBootloaderDevice, CastelBootloaderDeviceImpl> rig (false);
    castelFirmwarePath = firmware.getFullPathName();

    rig.device->getPage (0);
    dynamic_cast<BootloaderDisplayComponent*> (rig.device->getPage (0))->getUpdateButton().onClick();

    // The update fails before a file is asked for or taken, so no chooser opens and the held path
    // is kept. A start that does get its transfer empties the holder.
    EXPECT_EQ (rig.device->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_TRUE (dialogs.getChooserRequests().empty());
    EXPECT_EQ (castelFirmwarePath, firmware.getFullPathName()) << "the path waits for a later update";
}

TEST_F (UpdateStart, ASecondStartReplacesTheFirstTransferAndStopEndsIt)
{
    BootloaderRig<MerrowBootloaderDevice, MerrowBootloaderDeviceImpV010800> rig;
    rig.imp().stopFirmwareUpdate();   // nothing to stop

    merrowFirmwarePath = firmware.getFullPathName();
    rig.device->startUpdate();
    auto* first = rig.imp().getTransfer();
    // The first start emptied the holder, so it is filled again; otherwise the second start would
    // open a chooser.
    merrowFirmwarePath = firmware.getFullPathName();
    rig.device->startUpdate();

    EXPECT_EQ (rig.transfers.files.size(), 2);
    // The old transfer is compared by address only and never dereferenced, since the second start
    // has replaced it.
    EXPECT_NE (rig.imp().getTransfer(), first);
    rig.runner.pollAll();
    EXPECT_EQ (rig.transfer()->polls, 1) << "only the second transfer still runs";

    rig.device->stopFirmwareUpdate();
    EXPECT_EQ (rig.imp().getTransfer(), nullptr);
    // False means that no task is left to poll: stopping takes the transfer out of the runner as
    // well as out of the implementation.
    EXPECT_FALSE (rig.runner.pollAll());
}

TEST_F (UpdateStart, OnlyTheYstrelDeviceActsOnTheFirmwareUpgradeCommand)
{
    BootloaderRig<YstrelBootloaderDevice, YstrelBootloaderDeviceImpl> ystrel;
    // The file is passed in directly and does not stay in the shared holder, which is checked to
    // be empty afterwards.
    ystrel.device->startFirmwareUpdate (firmware);
    EXPECT_EQ (ystrel.device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    EXPECT_EQ (ystrel.transfers.files, juce::StringArray { firmware.getFullPathName() });
    EXPECT_TRUE (ystrelFirmwarePath.isEmpty());

    BootloaderRig<BriselBootloaderDevice, BriselBootloaderDeviceImpl> brisel;
    Device& base = *brisel.device;
    // For Brisel the command has no effect: the status keeps its initial value and no transfer
    // starts. The last check covers both devices, as neither may open a chooser here.
    base.startFirmwareUpdate (firmware);
    EXPECT_EQ (brisel.device->getStatus(), DeviceStatus::DEVICE_INIT);
    EXPECT_TRUE (brisel.transfers.files.isEmpty());
    EXPECT_TRUE (dialogs.getChooserRequests().empty());
}

} // namespace
} // namespace Lumenstation::test
