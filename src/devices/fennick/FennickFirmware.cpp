/*
 * Unscrambles a firmware file into SysEx messages and sends them one at a time. The constructor
 * reads the file and keeps any failure text for the first poll to report. Later polls wait for an
 * answer, fail on a time-out or send the next message. Each send sets waitingForAnswer, which must
 * be cleared from outside this class before the transfer can move on.
 */
#include "FennickFirmware.h"
#include "FennickProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include <array>

namespace Lumenstation
{

namespace
{
    /** The fixed key: a byte sequence of our own, every entry non-zero. */
    const std::array<juce::uint8, 128>& key()
    {
        static const auto table = []
        {
            std::array<juce::uint8, 128> k {};
            juce::uint32 x = 0x6b8b4567u;
            for (auto& b : k)
            {
                // Unsigned arithmetic wraps modulo 2^32, so the table is the same on every
                // platform. A change to any number here would make existing files unreadable.
                x = x * 1103515245u + 12345u;
                // Setting the lowest bit keeps the entry from being zero, so the XOR changes every
                // byte it is applied to.
                b = (juce::uint8) ((x >> 16) | 1u);
            }
            return k;
        }();
        return table;
    }
}

void FennickFirmwareFile::applyKey (juce::uint8* bytes, size_t size) noexcept
{
    const auto& k = key();
    // The key repeats after 128 bytes: byte 130 uses k[2].
    for (size_t i = 0; i < size; ++i)
        bytes[i] ^= k[i % k.size()];
}

juce::Result FennickFirmwareFile::loadFirmwareMessages (const juce::File& file, std::vector<juce::MidiMessage>& messages,
                                                       EmptyFirmwareFile empty)
{
    return loadSysExFirmwareFile (file, messages, empty, applyKey);
}

//==============================================================================
FennickFirmwareTransfer::FennickFirmwareTransfer (AppEnvironment& s, Device& d, const juce::File& file, int timeoutMs)
    : FirmwareTransferStepper (d), sender (s), answerTimeoutMs (juce::jmax (1, timeoutMs))
{
    if (auto loaded = FennickFirmwareFile::loadFirmwareMessages (file, messages, device.getEmptyFirmwareFile()); loaded.failed())
        loadFailure = "cannot use " + file.getFullPathName() + ": " + loaded.getErrorMessage();
}

bool FennickFirmwareTransfer::pollTransfer()
{
    if (messages.empty())
    {
        fail (loadFailure);
        return false;
    }

    if (waitingForAnswer)
    {
        // This check comes before the one for lastMessageSent, so the last message can time out
        // too. sent was already raised by the send, so it is the 1-based number of the unanswered
        // message.
        if (nowMs() - sentAt > answerTimeoutMs)
        {
            fail ("message " + juce::String ((int) sent) + " was not answered");
            return false;
        }
        return true;
    }

    // The bootloader's answer to the last message ends the transfer where it arrives.
    if (lastMessageSent)
        return true;

    const auto n = messages.size();
    // The device is told before the last message goes out, and so before its answer can arrive.
    if (sent + 1 == n)
        device.sendingFirmwareEndBlock();
    sender.sendToMidiOutputs (messages[sent], "FW UPDATE " + juce::String ((int) sent + 1) + "/" + juce::String ((int) n));
    sentAt = nowMs();
    waitingForAnswer = true;
    lastMessageSent = ++sent == n;
    return true;
}

void FennickFirmwareTransfer::fail (const juce::String& reason)
{
    // Only logs and sets the status; the caller must still return false to end the polling.
    juce::Logger::writeToLog ("FennickFirmwareTransfer::poll : " + reason);
    device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
}

void FennickFirmwareTransfer::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
}

double FennickFirmwareTransfer::getProgress() const
{
    // Counts messages sent, not answered, so it reaches 1.0 while the last answer is still due. 3
    // of 12 gives 0.25.
    return messages.empty() ? 0.0 : (double) sent / (double) messages.size();
}

std::unique_ptr<FirmwareTransferStepper> makeFennickFirmwareTransfer (AppEnvironment& sender, Device& device,
                                                                     const juce::File& firmwareFile)
{
    return std::make_unique<FennickFirmwareTransfer> (sender, device, firmwareFile, device.getResponseTimeout());
}

//==============================================================================
const BootloaderRequestTexts& Fennick::bootloaderRequestTexts()
{
    // A static object, so the returned reference stays valid after the call.
    static const BootloaderRequestTexts t { "Fennick Booloader Mode...", "Request Fennick Bootloader Mode to Device",
                                            "RequestFennick  BootLoader Mode", &Fennick::bootloaderRequest };
    return t;
}

} // namespace Lumenstation
