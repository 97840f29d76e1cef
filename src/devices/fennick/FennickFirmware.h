#pragma once

#include "devices/core/BoundedFile.h"
#include "devices/core/bootloader/FirmwareTransfer.h"
#include "devices/core/tasks/BootloaderModeRequest.h"
#include <vector>

namespace Lumenstation
{

/** A ".fw" firmware file is the firmware's SysEx messages, scrambled byte by byte with a fixed
    128-byte key (byte i XOR key[i mod 128]); the same XOR unscrambles it. */
namespace FennickFirmwareFile
{
    /** Scrambles or unscrambles (the same operation) bytes that start at file position 0. */
    void applyKey (juce::uint8* bytes, size_t size) noexcept;

    /** Reads and unscrambles a file of at most maxFirmwareFileBytes into its complete SysEx
        messages (F0 ... F7), in order (loadSysExFirmwareFile with the key): bytes outside a
        message are skipped, a message cut by a new F0 or by the end is dropped. A missing,
        unreadable or larger file, one that is not a regular file, an empty one where empty is
        refused, or one that holds no message or a message that is not MIDI, gives no message and
        a failure that says why; a larger one is not read. The family's FirmwareMessageReader. */
    juce::Result loadFirmwareMessages (const juce::File& file, std::vector<juce::MidiMessage>& messages,
                                       EmptyFirmwareFile empty);
}

/** Sends the messages of a firmware file to the bootloader one per answer: a message goes out
    ("FW UPDATE n/N") only when the previous one was answered (waitingForAnswer cleared by the
    bootloader implementation), and the answer to the last message makes the device
    FIRMWARE_UPDATE_DONE where it arrives. A file without messages, or an answer that does not come within the
    answer time-out (on the runner's clock), ends the transfer as FIRMWARE_UPDATE_FAILED; cancelling it ends it as
    OPERATION_CANCELLED. Polls every 50 ms under the message-manager lock. */
class FennickFirmwareTransfer : public FirmwareTransferStepper
{
public:
    FennickFirmwareTransfer (AppEnvironment& sender, Device& device, const juce::File& firmwareFile,
                             int answerTimeoutMs);

    bool pollTransfer() override;
    void cancelled() override;
    double getProgress() const override;
    juce::String getStatusText() const override { return {}; }
    int getPollInterval() const override        { return 50; }

    int getNumMessages() const noexcept         { return (int) messages.size(); }

private:
    void fail (const juce::String& reason);

    AppEnvironment& sender;
    std::vector<juce::MidiMessage> messages;
    juce::String loadFailure;   // why the file gave no messages
    const int answerTimeoutMs;
    size_t sent = 0;
    bool lastMessageSent = false;
    double sentAt = 0;   // on the runner's clock
};

/** The factory the Fennick bootloader-mode device starts its transfers with; the answer time-out
    is the device's response time-out. */
std::unique_ptr<FirmwareTransferStepper> makeFennickFirmwareTransfer (AppEnvironment& sender, Device& device,
                                                                     const juce::File& firmwareFile);

namespace Fennick
{
    /** What the sequencer's bootloader-mode request shows and sends: 03 30. */
    const BootloaderRequestTexts& bootloaderRequestTexts();
}

/** Asks the application-mode device into its bootloader: every 5th poll of 100 ms (the first
    at once) sends 03 30 ("RequestFennick  BootLoader Mode") until it is stopped. */
using FennickBootloaderRequest = FamilyBootloaderRequest<&Fennick::bootloaderRequestTexts>;

} // namespace Lumenstation
