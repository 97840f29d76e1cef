#pragma once

#include "devices/core/BoundedFile.h"
#include "devices/core/bootloader/FirmwareTransfer.h"

namespace Lumenstation
{

/** Sends a firmware file to the pad controller's bootloader in 448-byte blocks, 7-bit packed:
    the first block as start (0x01, "FW UPDATE START"), then data blocks (0x02, "FW UPDATE") while
    more than one block's worth follows, and an end block (0x03, "FW UPDATE END") with the rest,
    empty when the file ended with the previous block. After each block it sets status 12 and
    waits for the bootloader implementation to clear waitingForAnswer; after the end block's
    answer the device is updated (13, set where the answer arrives). The file is opened through openFirmwareFile, so no more than its checked
    length goes out (an empty file goes out as an empty start and end block); a missing,
    unreadable or refused file sets 14 before anything is sent, and a file that can no longer be
    read to its checked length when its next block is due sets 14 with no further block sent; a
    status of 14 set by the answer parser or the device manager's time-out ends it. Cancel sets 15.

    Progress is blocks answered-or-sent over the number of blocks the file needs (at least one),
    so it never divides by zero and never passes 1. */
class BriselFirmwareTransfer : public FirmwareTransferStepper
{
public:
    static constexpr int blockSize = 448;

    BriselFirmwareTransfer (AppEnvironment& sender, Device& device, const juce::File& firmwareFile);

    bool pollTransfer() override;
    void cancelled() override;
    double getProgress() const override;
    juce::String getStatusText() const override { return {}; }
    int getPollInterval() const override { return 50; }

    /** The sizes of the blocks a file of this length goes out as, start block first. */
    static std::vector<int> blockSizesFor (juce::int64 fileLength);

private:
    /** Reads and sends the next block; false when the file failed (the transfer then ended). */
    bool sendBlock (juce::uint8 command, const char* description);
    bool fail (const juce::String& why);

    AppEnvironment& sender;
    juce::File file;
    std::unique_ptr<BoundedFileStream> stream;
    int step = 0, blocksSent = 0, blocksTotal = 1;
    juce::uint8 block[blockSize] {};
};

/** The factory the Brisel bootloader-mode implementation starts its transfers with. */
inline constexpr auto makeBriselFirmwareTransfer = &makeFirmwareTransfer<BriselFirmwareTransfer>;

} // namespace Lumenstation
