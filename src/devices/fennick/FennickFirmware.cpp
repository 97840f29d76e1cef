#include "FennickFirmware.h"
#include "devices/core/sysex/SysExSplit.h"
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
                x = x * 1103515245u + 12345u;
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
    for (size_t i = 0; i < size; ++i)
        bytes[i] ^= k[i % k.size()];
}

std::vector<juce::MidiMessage> FennickFirmwareFile::parseMessages (const juce::uint8* plain, size_t size)
{
    return splitSysExMessages (plain, size);
}

juce::Result FennickFirmwareFile::loadFirmwareMessages (const juce::File& file, std::vector<juce::MidiMessage>& messages,
                                                       EmptyFirmwareFile empty)
{
    messages.clear();
    juce::MemoryBlock data;
    if (auto loaded = loadFirmwareFile (file, data, empty); loaded.failed())
        return juce::Result::fail ("cannot use " + file.getFullPathName() + ": " + loaded.getErrorMessage());

    auto* bytes = static_cast<juce::uint8*> (data.getData());
    applyKey (bytes, data.getSize());
    messages = parseMessages (bytes, data.getSize());
    return juce::Result::ok();
}

//==============================================================================
FennickFirmwareTransfer::FennickFirmwareTransfer (AppEnvironment& s, Device& d, const juce::File& file, int timeoutMs)
    : FirmwareTransferStepper (d), sender (s), answerTimeoutMs (juce::jmax (1, timeoutMs))
{
    if (auto loaded = FennickFirmwareFile::loadFirmwareMessages (file, messages, device.getEmptyFirmwareFile()); loaded.failed())
        loadFailure = loaded.getErrorMessage();
}

bool FennickFirmwareTransfer::pollTransfer()
{
    if (messages.empty())
    {
        fail (loadFailure.isNotEmpty() ? loadFailure : juce::String ("the file holds no firmware message"));
        return false;
    }

    if (waitingForAnswer)
    {
        if (juce::Time::getMillisecondCounter() - sentAt > (juce::uint32) answerTimeoutMs)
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
    if (sent + 1 == n)
        device.sendingFirmwareEndBlock();
    sender.sendToMidiOutputs (messages[sent], "FW UPDATE " + juce::String ((int) sent + 1) + "/" + juce::String ((int) n));
    sentAt = juce::Time::getMillisecondCounter();
    waitingForAnswer = true;
    lastMessageSent = ++sent == n;
    return true;
}

void FennickFirmwareTransfer::fail (const juce::String& reason)
{
    juce::Logger::writeToLog ("FennickFirmwareTransfer::poll : " + reason);
    device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
}

void FennickFirmwareTransfer::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
}

double FennickFirmwareTransfer::getProgress() const
{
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
    static const BootloaderRequestTexts t { "Fennick Booloader Mode...", "Request Fennick Bootloader Mode to Device",
                                            "RequestFennick  BootLoader Mode", &Fennick::bootloaderRequest };
    return t;
}

} // namespace Lumenstation
