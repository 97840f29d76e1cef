/*
 * Reads a firmware file into SysEx messages and feeds them to the bootloader one at a time, each
 * waiting for its answer. pollTransfer() drives this: the first call loads and checks the file,
 * and later calls count the wait or send the next message. handleDeviceAnswer() either
 * acknowledges the waiting message or sets refused, which a later poll turns into a failure. Once
 * a failure has set ended, further polls do nothing.
 */
#include "CastelFirmware.h"
#include "devices/core/sysex/SysExSplit.h"
#include "CastelProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

//==============================================================================
const BootloaderRequestTexts& Castel::bootloaderRequestTexts()
{
    static const BootloaderRequestTexts t { "Castel Booloader Mode...", "Request Castel Bootloader Mode to Device",
                                            "RequestCastel  BootLoader Mode", &Castel::castelBootloaderModeRequest };
    return t;
}

//==============================================================================
std::vector<juce::MidiMessage> castelSplitFirmware (const juce::uint8* bytes, size_t size)
{
    return splitSysExMessages (bytes, size);
}

// The check covers the complete list, so a single foreign message rejects the whole file and
// leaves the caller's list empty.
juce::Result castelReadFirmwareFile (const juce::File& file, std::vector<juce::MidiMessage>& messages,
                                     EmptyFirmwareFile empty)
{
    if (auto loaded = loadSysExFirmwareFile (file, messages, empty); loaded.failed())
        return loaded;

    if (castelFirmwareIsSendable (messages))
        return juce::Result::ok();

    messages.clear();
    return juce::Result::fail ("it holds messages that are not firmware for this keyboard");
}

bool castelFirmwareIsSendable (const std::vector<juce::MidiMessage>& messages)
{
    for (const auto& m : messages)
    {
        int length = 0;
        const auto* data = Castel::castelData (m, length);
        // The header must be followed by at least a command byte; a message with the header alone
        // is refused.
        if (data == nullptr || length < Castel::headerSize + 1
            || ! isMidiSysEx (m.getRawData(), (size_t) m.getRawDataSize()))
            return false;
    }
    return true;
}

//==============================================================================
const juce::String CastelFirmwareUpdateThread::title ("Firmware Update");

CastelFirmwareUpdateThread::CastelFirmwareUpdateThread (AppEnvironment& s, Device& d, const juce::File& f)
    : FirmwareTransferStepper (d), sender (s), file (f)
{
}

// Clearing the wait makes handleDeviceAnswer() ignore late answers, and ended keeps cancelled()
// from replacing the failure status. The result is false so that pollTransfer() can return it
// directly.
bool CastelFirmwareUpdateThread::fail (const juce::String& reason)
{
    juce::Logger::writeToLog ("CastelFirmwareUpdateThread::poll : " + reason);
    device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
    waitingForAnswer = false;
    ended = true;
    return false;
}

bool CastelFirmwareUpdateThread::pollTransfer()
{
    if (ended)
        return false;

    if (! loaded)
    {
        loaded = true;
        if (auto read = castelReadFirmwareFile (file, messages, device.getEmptyFirmwareFile()); read.failed())
            return fail ("cannot use " + file.getFullPathName() + ": " + read.getErrorMessage());
    }

    if (refused.load())
        return fail ("the bootloader refused message " + juce::String ((int) sent));

    if (waitingForAnswer.load())
    {
        // At 10 ms a poll, the 500th poll without an answer reaches 5000 ms. This comes before the
        // done test, so the last message can time out too.
        if (++waitedPolls * pollMs >= answerTimeoutMs)
            return fail ("no answer to message " + juce::String ((int) sent));
        return true;
    }

    // The bootloader's answer to the last message ends the transfer where it arrives.
    if (done)
        return true;

    // The flag is set before the message goes out, so its answer can never be missed.
    waitedPolls = 0;
    waitingForAnswer = true;
    const auto total = messages.size();
    // Here sent still counts only the earlier messages: with 3 in all it is 2, and the device is
    // told just before the last one goes out.
    if (sent + 1 == total)
        device.sendingFirmwareEndBlock();
    sender.sendToMidiOutputs (messages[sent], "FW UPDATE " + juce::String ((int) sent + 1) + "/" + juce::String ((int) total));
    ++sent;
    done = sent == total;
    return true;
}

void CastelFirmwareUpdateThread::cancelled()
{
    if (! ended)
        device.setStatus (DeviceStatus::OPERATION_CANCELLED);
    ended = true;
}

void CastelFirmwareUpdateThread::handleDeviceAnswer (const juce::MidiMessage& answer)
{
    int length = 0;
    const auto* data = Castel::castelData (answer, length);
    if (data == nullptr || ! waitingForAnswer.load())
        return;

    // A product-info reply only acknowledges; any other answer may carry a status byte after
    // its command, 0 for accepted.
    const bool productInfo = Castel::castelReadVersion (data, length) >= 0;
    // An answer that ends at its command has no status byte and counts as accepted.
    if (! productInfo && length > Castel::headerSize + 1 && data[Castel::headerSize + 1] != 0)
    {
        refused = true;
        waitingForAnswer = false;
        return;
    }

    acknowledge();
}

// Progress counts messages sent, not answered, so it reaches 1.0 when the last one goes out; it is
// 0.0 before the file is loaded.
double CastelFirmwareUpdateThread::getProgress() const
{
    return messages.empty() ? 0.0 : juce::jlimit (0.0, 1.0, (double) sent / (double) messages.size());
}

} // namespace Lumenstation
