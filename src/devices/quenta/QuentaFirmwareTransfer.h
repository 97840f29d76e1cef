#pragma once

#include "devices/core/BoundedFile.h"
#include "devices/core/bootloader/FirmwareTransfer.h"
#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** Sends a firmware file to the Quenta's bootloader: its length (four bytes, big-endian, packed),
    a start block of up to 512 bytes, data blocks of 512 bytes and an end block with the last 0 to
    512 bytes. Status hand-shake: a message goes out only while the device status is 10; the
    size and start block set 11, a data block and the end block 12; the bootloader's answers set
    10 again, its end answer 13, a refusal 14. The transfer ends on 13, 14 or 15.

    A missing, unreadable or empty file, or one larger than maxFirmwareFileBytes, sets 14 at once; a
    larger one is not read. */
class QuentaFirmwareTransfer : public FirmwareTransferStepper
{
public:
    static constexpr int pollMs = 10;

    // The bootloader is told the length as a 32-bit number first: the firmware-file bound stays
    // well inside it.
    static_assert (maxFirmwareFileBytes <= 0xffffffffLL, "the length travels as a 32-bit number");

    QuentaFirmwareTransfer (AppEnvironment& sender, Device& device, const juce::File& firmware);

    bool pollTransfer() override;
    void cancelled() override;
    double getProgress() const override;
    juce::String getStatusText() const override { return "Firmware Update"; }
    int getPollInterval() const override { return pollMs; }

private:
    enum class Step { size, start, data, end, waitingForEnd, ended };

    bool load();
    void fail (const juce::String& why);

    AppEnvironment& sender;
    juce::File file;
    juce::MemoryBlock image;
    size_t sent = 0;
    Step step = Step::size;
};

/** The Quenta's FirmwareTransferFactory. */
inline constexpr auto makeQuentaFirmwareTransfer = &makeFirmwareTransfer<QuentaFirmwareTransfer>;

} // namespace Lumenstation
