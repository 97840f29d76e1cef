#pragma once

#include "devices/core/BoundedFile.h"
#include "devices/core/bootloader/FirmwareTransfer.h"
#include <juce_core/juce_core.h>
#include <array>

namespace Lumenstation
{

/** The Kelpin's firmware transfer: the file goes out as a start block (01), data blocks (02) and
    an end block (03) of 56 bytes each, zero-filled after the end of the file and 7-bit packed,
    one block each time the status is FIRMWARE_UPDATING_READY (10). It sets 11 after the start
    block and 12 after each later one (and raises waitingForAnswer); the incoming handler sets 10
    again on the device's acknowledgement. The acknowledgement of the end block sets FIRMWARE_UPDATE_DONE
    (13) where it arrives and ends the transfer. The file is opened through openFirmwareFile, the file handed over from normal mode as well,
    so no more than its checked length goes out; a missing, unreadable, empty or refused file sends
    nothing and gives FIRMWARE_UPDATE_FAILED (14), and so does a file that can no longer be read
    to its checked length when its next block is due, with no further block sent. */
class KelpinFirmwareTransfer : public FirmwareTransferStepper
{
public:
    static constexpr int pollIntervalMs = 100;

    KelpinFirmwareTransfer (AppEnvironment& sender, Device& device, const juce::File& file);

    bool pollTransfer() override;
    void cancelled() override;
    double getProgress() const override          { return progress; }
    juce::String getStatusText() const override  { return statusText; }
    int getPollInterval() const override         { return pollIntervalMs; }

private:
    bool open();
    /** Reads and sends the next block; false when the file failed (the transfer then ended). */
    bool sendBlock (int command, const juce::String& description, int nextStatus);
    bool fail (const juce::String& why);

    AppEnvironment& sender;
    const juce::String firmwarePath;
    std::unique_ptr<BoundedFileStream> stream;
    std::array<juce::uint8, 56> block {};
    int phase = 0;
    int blocksSent = 0, blockTotal = 1;
    bool finished = false;
    double progress = 0.0;
    juce::String statusText { "Firmware Update" };
};

/** The factory the bootloader machinery and the Kelpin implementation start transfers with. */
inline constexpr auto makeKelpinFirmwareTransfer = &makeFirmwareTransfer<KelpinFirmwareTransfer>;

} // namespace Lumenstation
