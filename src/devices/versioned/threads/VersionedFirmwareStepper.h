#pragma once

#include "VersionedStepper.h"
#include "devices/core/BoundedFile.h"
#include <vector>

namespace Lumenstation
{
class VersionedFrame;

/** The firmware transfer of the Tarvik, Dovrin, Zorvin and Orvane devices: the file goes out in
    blocks of B bytes (01 first, 02 middle, 03 last, each zero-filled to B bytes and 7-bit packed),
    one block per acknowledgement. Works while the status is FIRMWARE_UPDATING_READY (10); sets 11
    after the first block, 12 after every later one; the acknowledgement of the last block sets
    FIRMWARE_UPDATE_DONE (13) where it arrives (Device::releaseFirmwareWait). The file is opened through openFirmwareFile, so no more than its
    checked length goes out; a missing, unreadable, empty or refused file, or one that can no
    longer be read to its checked length when its next block is due, ends with
    FIRMWARE_UPDATE_FAILED (14), with no further block sent. */
class VersionedFirmwareStepper : public VersionedStepper
{
public:
    static constexpr int pollIntervalMs = 100;

    VersionedFirmwareStepper (AppEnvironment& sender, Device& device, const VersionedFrame& frame,
                              const juce::String& path, int blockSize, const juce::String& logName);

    /** Ends the transfer once the end block's acknowledgement came (it set FIRMWARE_UPDATE_DONE
        where it arrived); otherwise steps as every versioned worker does. */
    bool poll() override;

    /** The number of block messages a file of fileSize bytes goes out in. */
    static int countBlockMessages (juce::int64 fileSize, int blockSize) noexcept;

private:
    enum class Phase { first, middle, last, awaitEnd };

    void step() override;
    bool open();
    /** Reads and sends the next block; false when the file failed (the transfer then ended). */
    bool sendBlock (juce::uint8 command, const juce::String& description, int nextStatus);
    void fail (const juce::String& reason);

    const VersionedFrame& frame;
    const juce::String path;
    const int blockSize;
    const juce::String logName;
    std::unique_ptr<BoundedFileStream> stream;
    std::vector<juce::uint8> block;
    Phase phase = Phase::first;
    int count = 0;
    int total = 0;
};

} // namespace Lumenstation
