#pragma once

#include "devices/core/BoundedFile.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/bootloader/FirmwareTransfer.h"
#include "devices/core/tasks/BootloaderModeRequest.h"
#include <vector>

namespace Lumenstation
{

namespace Castel
{
    /** What the keyboard's bootloader-mode request shows and sends. */
    const BootloaderRequestTexts& bootloaderRequestTexts();
}

/** Asks the keyboard, every 500 ms, to restart in its bootloader, until it is stopped: the
    keyboard then comes back under its bootloader USB id, which the bootloader-mode device
    serves. */
using CastelBootloaderThread = FamilyBootloaderRequest<&Castel::bootloaderRequestTexts>;

/** The complete SysEx messages of a firmware file's bytes, in order, each with its F0 and F7. An F0
    drops a message still open; bytes outside messages and an unterminated tail are ignored. */
std::vector<juce::MidiMessage> castelSplitFirmware (const juce::uint8* bytes, size_t size);
/** Reads a firmware file of at most maxFirmwareFileBytes into its messages (through
    loadSysExFirmwareFile). A missing, unreadable or larger file, one that is not a regular file,
    an empty one where empty is refused, one that holds no message, a message that is not MIDI or
    one that is not the keyboard's (castelFirmwareIsSendable), gives no message and a failure that
    says why; a larger one is not read. The family's FirmwareMessageReader. */
juce::Result castelReadFirmwareFile (const juce::File& file, std::vector<juce::MidiMessage>& messages,
                                     EmptyFirmwareFile empty);
/** Whether every message is one of the keyboard's: F0 00 20 32 00 01 6B ..., MIDI (isMidiSysEx:
    data bytes below 0x80), F7. Anything else must not reach the bootloader. */
bool castelFirmwareIsSendable (const std::vector<juce::MidiMessage>& messages);

/** The keyboard's firmware transfer, run by its bootloader-mode device: the messages of the .syx
    file go out as stored, one per answer from the bootloader, "FW UPDATE n/total". The status
    stays 10 during the transfer and becomes 13 at the acknowledgement of the last message.

    It fails with 14, sending nothing, when castelReadFirmwareFile refuses the file (no complete
    message, or any message that is not MIDI or not the keyboard's); and with 14 when the bootloader refuses a message (an answer whose byte
    after the command is not 0) or leaves one unanswered for answerTimeoutMs. */
class CastelFirmwareUpdateThread : public FirmwareTransferStepper
{
public:
    static constexpr int pollMs = 10;
    static constexpr int answerTimeoutMs = 5000;
    static const juce::String title;

    CastelFirmwareUpdateThread (AppEnvironment& sender, Device& device, const juce::File& firmware);

    bool pollTransfer() override;
    void cancelled() override;
    /** An answer from the bootloader (message thread): acknowledges the message waiting, or
        refuses it. Messages that are not the keyboard's are ignored. */
    void handleDeviceAnswer (const juce::MidiMessage& answer) override;

    double getProgress() const override;
    juce::String getStatusText() const override { return {}; }
    int getPollInterval() const override        { return pollMs; }

    int getNumSent() const noexcept  { return (int) sent; }
    int getTotal() const noexcept    { return (int) messages.size(); }

private:
    bool fail (const juce::String& reason);

    AppEnvironment& sender;
    const juce::File file;
    std::vector<juce::MidiMessage> messages;
    bool loaded = false, done = false, ended = false;
    size_t sent = 0;
    int waitedPolls = 0;
    std::atomic<bool> refused { false };
};

/** The factory the bootloader-mode device's implementation is given. */
inline constexpr auto makeCastelFirmwareTransfer = &makeFirmwareTransfer<CastelFirmwareUpdateThread>;

} // namespace Lumenstation
