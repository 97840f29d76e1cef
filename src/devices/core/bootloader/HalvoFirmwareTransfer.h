#pragma once

#include "FirmwareTransfer.h"
#include "devices/core/BoundedFile.h"
#include "devices/core/sysex/SysExFrame.h"

namespace Lumenstation
{

/** The firmware transfer of the Halvo and Merrow bootloaders (status hand-shake). The file goes out
    in blocks of at most 512 bytes, each carrying exactly the bytes read, 7-bit packed after the
    family's prefix: command 01 first, 02 for the middle blocks, 03 with the rest (0 to 512 bytes).
    A block is sent only while the device status is FIRMWARE_UPDATING_READY (10); after it the
    status waits for the bootloader's answer (Halvo: 11 after the first block; Merrow: 12; both 12
    after every later one), which the bootloader implementation turns back into 10.

    The update counts as done (13) only once the bootloader has answered the end block, and at that
    answer (Device::releaseFirmwareWait); the device manager's response time-out turns a missing
    answer into a failure. The file is opened through
    openFirmwareFile, so no more than its checked length goes out; a missing, unreadable, empty or
    refused file, or one that can no longer be read to its checked length when its next block is
    due, ends the transfer with FIRMWARE_UPDATE_FAILED (14), with no further block sent. */
class HalvoFirmwareTransfer : public FirmwareTransferStepper
{
public:
    static constexpr int blockSize = 512;
    static constexpr int pollIntervalMs = 10;

    struct Format
    {
        SysExFrame frame;         // the prefix before the command
        int statusAfterFirst;     // the status set after the first block
        const char* logName;
    };

    HalvoFirmwareTransfer (AppEnvironment& sender, Device& device, const juce::File& file, const Format& format);
    ~HalvoFirmwareTransfer() override;

    bool pollTransfer() override;
    void cancelled() override;
    double getProgress() const override         { return progress; }
    juce::String getStatusText() const override { return statusText; }
    int getPollInterval() const override        { return pollIntervalMs; }

    static const Format& halvoFormat();
    static const Format& merrowFormat();

private:
    enum class Phase { first, middle, last, awaitEnd, done };

    bool open();
    /** Reads and sends the next block; false when the file failed (the transfer then ended). */
    bool sendBlock (juce::uint8 command, const juce::String& description, int nextStatus);
    void fail (const juce::String& reason);

    AppEnvironment& sender;
    const juce::File file;
    const Format& format;
    std::unique_ptr<BoundedFileStream> stream;
    std::vector<juce::uint8> block;
    Phase phase = Phase::first;
    int count = 0;
    juce::int64 blocks = 0;
    double progress = 0.0;
    juce::String statusText;
};

/** The factories a bootloader-mode device is given for its Update button. */
std::unique_ptr<FirmwareTransferStepper> makeHalvoFirmwareTransfer (AppEnvironment& sender, Device& device,
                                                                    const juce::File& firmwareFile);
std::unique_ptr<FirmwareTransferStepper> makeMerrowFirmwareTransfer (AppEnvironment& sender, Device& device,
                                                                     const juce::File& firmwareFile);

} // namespace Lumenstation
