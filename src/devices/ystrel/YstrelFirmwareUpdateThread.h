#pragma once

#include "devices/core/BoundedFile.h"
#include "devices/core/bootloader/FirmwareTransfer.h"
#include <array>

namespace Lumenstation
{

/** The keyboard's firmware transfer, run by its bootloader-mode device: the file goes out in
    512-byte blocks, 7-bit packed, as a start block, data blocks and an end block (the end block
    may be empty), one block per acknowledgement (flag hand-shake: the bootloader implementation
    clears waitingForAnswer on each acknowledgement and sets FIRMWARE_UPDATE_FAILED (14) on a
    refusal, which ends the transfer). Status 12 while a block waits; 13 at the acknowledgement of
    the end block; 14 when the file is missing, unreadable or refused (it is opened through
    openFirmwareFile, so no more than its checked length goes out; an empty file is sent as
    empty blocks), and 14 with no further block sent when the file can no longer be read to its
    checked length when its next block is due. */
class YstrelFirmwareUpdateThread : public FirmwareTransferStepper
{
public:
    static constexpr int pollMs = 50;

    YstrelFirmwareUpdateThread (AppEnvironment& sender, Device& device, const juce::File& firmware);

    bool pollTransfer() override;
    void cancelled() override;

    double getProgress() const override;
    juce::String getStatusText() const override { return {}; }
    int getPollInterval() const override        { return pollMs; }

private:
    enum class Step { start, data, end, done };

    bool fail (const juce::String& why);
    /** Reads and sends the next block; false when the file failed (the transfer then ended). */
    bool sendBlock (Step step);

    AppEnvironment& sender;
    const juce::File file;
    std::unique_ptr<BoundedFileStream> input;
    std::array<juce::uint8, 512> block {};
    Step step = Step::start;
    juce::int64 length = 0, sentBytes = 0;
    bool ended = false;
};

/** The factory the bootloader-mode device's implementation is given. */
inline constexpr auto makeYstrelFirmwareTransfer = &makeFirmwareTransfer<YstrelFirmwareUpdateThread>;

} // namespace Lumenstation
