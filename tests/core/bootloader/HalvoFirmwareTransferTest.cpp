/*
 * Tests the transfers of both families without a device manager or an emulated bootloader: a
 * recording sender keeps the blocks, and the test plays the bootloader by calling
 * releaseFirmwareWait(). A transfer is made for a device and a file, the device is set to
 * FIRMWARE_UPDATING_READY, and each poll() then sends a block, waits, or ends. The device's status
 * is the state they share: the transfer sets it to waiting, and the release moves it on.
 */
#include "BootloaderTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/bootloader/HalvoFirmwareTransfer.h"

namespace Lumenstation::test
{
namespace
{

// A device with no behaviour added, so the status changes seen here come from the transfer, the
// release or the test itself.
struct PlainDevice : Device {};

// The bytes run 3, 10, 17 and so on, taking each of the 256 values before they repeat, so many
// have the top bit set and need packing. The file lasts as long as the caller's TemporaryFile.
juce::File writeFirmware (const juce::TemporaryFile& temp, int size)
{
    juce::MemoryBlock data ((size_t) size);
    for (int i = 0; i < size; ++i)
        data[(size_t) i] = (char) (i * 7 + 3);
    temp.getFile().replaceWithData (data.getData(), data.getSize());
    return temp.getFile();
}

/** Runs a transfer, answering every block as its bootloader implementation does (the next block
    released, or the end block's answer ending the transfer), and returns the statuses the
    transfer left after each block, then the last one. */
std::vector<int> runAcknowledged (FirmwareTransferStepper& transfer, Device& device, int maxPolls = 20)
{
    std::vector<int> statuses;
    device.setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    for (int i = 0; i < maxPolls && transfer.poll(); ++i)
    {
        // The status is read before the release, which would overwrite it. For three blocks this
        // gives three waiting statuses; the third release finishes the update, the fourth poll
        // returns false, and the final status is added after the loop.
        statuses.push_back (device.getStatus());
        device.releaseFirmwareWait();
    }
    statuses.push_back (device.getStatus());
    return statuses;
}

TEST (HalvoFirmwareTransfer, AThousandByteFileGoesOutAsStartMiddleAndEmptyEnd)
{
    using namespace DeviceStatus;
    juce::TemporaryFile temp (".bin");
    const auto file = writeFirmware (temp, 1000);

    struct Case { FirmwareTransferFactory make; juce::uint8 tag; int afterFirst; };
    // The families differ in the tag byte of the prefix and in the status after the start block,
    // where Halvo has a separate one for the first response.
    const Case cases[] {
        { makeHalvoFirmwareTransfer, 0x40, FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE },
        { makeMerrowFirmwareTransfer, 0x41, FIRMWARE_UPDATING_WAIT_RESPONSE },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.tag);
        RecordingSender sender;
        PlainDevice device;
        auto transfer = c.make (sender, device, file);

        EXPECT_EQ (runAcknowledged (*transfer, device),
                   (std::vector<int> { c.afterFirst, FIRMWARE_UPDATING_WAIT_RESPONSE, FIRMWARE_UPDATING_WAIT_RESPONSE,
                                       FIRMWARE_UPDATE_DONE }));

        // 512 bytes pack into 586, 488 into 558, none into none; prefix, command and F0/F7 around.
        const std::pair<juce::uint8, size_t> blocks[] { { 0x01, 596 }, { 0x02, 568 }, { 0x03, 10 } };
        const char* descriptions[] { "FW UPDATE START", "FW UPDATE", "FW UPDATE END" };
        ASSERT_EQ (sender.sent.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
        {
            const auto& bytes = sender.sent[i].bytes;
            EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 9),
                       (Bytes { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, c.tag, 0x7f, blocks[i].first }));
            // Packing turns 7 bytes into 8. 512 is 73 groups and 1 byte over, giving 584 + 2 =
            // 586; 488 is 69 groups and 5 over, giving 552 + 6 = 558. F0, seven prefix bytes, the
            // command and F7 add 10.
            EXPECT_EQ (bytes.size(), blocks[i].second);
            EXPECT_EQ (sender.sent[i].description, descriptions[i]);
            // Skips the F0 and F7 at the ends; any byte between them with its top bit set would
            // break the SysEx message.
            for (size_t k = 1; k + 1 < bytes.size(); ++k)
                ASSERT_LT (bytes[k], 0x80);
        }
        EXPECT_DOUBLE_EQ (transfer->getProgress(), 1.0);
    }
}

TEST (HalvoFirmwareTransfer, WaitsForTheAnswerOfEveryBlockTheEndBlockIncluded)
{
    using namespace DeviceStatus;
    juce::TemporaryFile temp (".bin");
    RecordingSender sender;
    PlainDevice device;
    auto transfer = makeHalvoFirmwareTransfer (sender, device, writeFirmware (temp, 100));

    device.setStatus (FIRMWARE_UPDATING_READY);
    // 100 bytes fit in the start block, so the end block has no data left to carry.
    ASSERT_TRUE (transfer->poll());   // start (100 bytes), the end comes next
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (transfer->poll());
    EXPECT_EQ (sender.sent.size(), 1u) << "nothing more before the bootloader answered";

    device.releaseFirmwareWait();
    ASSERT_TRUE (transfer->poll());   // the end block
    EXPECT_EQ (sender.sent.size(), 2u);
    EXPECT_EQ (sender.sent[1].description, "FW UPDATE END");

    // No answer to the end block: no success; the device manager's time-out decides.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (transfer->poll());
    EXPECT_EQ (device.getStatus(), FIRMWARE_UPDATING_WAIT_RESPONSE);

    // Its answer ends the transfer where it arrives.
    device.releaseFirmwareWait();
    // Checked before the next poll, to show that the release itself sets the final status.
    EXPECT_EQ (device.getStatus(), FIRMWARE_UPDATE_DONE);
    EXPECT_FALSE (transfer->poll());
}

TEST (HalvoFirmwareTransfer, AFileThatCannotBeSentFailsWithoutSending)
{
    juce::TemporaryFile empty (".bin");
    // TemporaryFile only picks a name, so the empty file has to be created.
    empty.getFile().create();
    const juce::File files[] { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("no-such-firmware.bin"),
                               empty.getFile() };

    for (const auto& file : files)
    {
        RecordingSender sender;
        PlainDevice device;
        auto transfer = makeMerrowFirmwareTransfer (sender, device, file);
        device.setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        // The failure shows at the first poll, not when the transfer is made, so the status set
        // just above is replaced.
        EXPECT_FALSE (transfer->poll());
        EXPECT_EQ (device.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
        EXPECT_TRUE (sender.sent.empty());
    }
}

} // namespace
} // namespace Lumenstation::test
