/*
 * Carries on the MIDI conversation with the bootloaders of several families and runs their
 * firmware transfers. An incoming message must match the family's header before its answer style
 * selects how it is parsed; the outcome is a version report, a status change, or a transfer that
 * is acknowledged, released or stopped. An update takes a preset or chosen file, has the factory
 * build a stepper for it and hands that to the task runner. The member transfer is a plain pointer
 * to that stepper, so it has to be kept in step with firmwareThread.
 */
#include "BootloaderDeviceImp.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/BoundedFile.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/sysex/SysExSevenBit.h"
#include "devices/core/tasks/WindowedTaskRunner.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

namespace
{
    bool isBlockCommand (int command) noexcept { return command >= 0x01 && command <= 0x03; }

    // Takes the body without the F0 and F7 bytes, which the framework's call adds around it.
    juce::MidiMessage sysEx (std::initializer_list<juce::uint8> body)
    {
        return juce::MidiMessage::createSysExMessage (body.begin(), (int) body.size());
    }
}

BootloaderDeviceImp::BootloaderDeviceImp (const BootloaderFamily& f, AppEnvironment* s, FirmwareTransferFactory t,
                                          FirmwareMessageReader r)
    : family (f), sender (s), factory (std::move (t)), messageReader (r), runner (&WindowedTaskRunner::getInstance())
{
    // The sender is used without null tests and is not owned, so it must outlive this object.
    jassert (sender != nullptr);
}

BootloaderDeviceImp::~BootloaderDeviceImp()
{
    if (firmwareThread != nullptr)
        firmwareThread->stop();
    firmwareThread.reset();
}

void BootloaderDeviceImp::log (const juce::String& method, const juce::String& text) const
{
    juce::Logger::writeToLog (juce::String (family.implementationClass) + "::" + method + " : " + text);
}

// Does nothing until a device has been set, so parsers may call it at any time.
void BootloaderDeviceImp::setStatus (int status)
{
    if (device != nullptr)
        device->setStatus (status);
}

// A true answer also means that transfer is set, since an update fills transfer before
// firmwareThread; callers use the pointer on the strength of this.
bool BootloaderDeviceImp::isTransferRunning() const
{
    return firmwareThread != nullptr && firmwareThread->isRunning();
}

//==============================================================================
void BootloaderDeviceImp::requestProductInfo()
{
    // Unlike the bodies given to sysEx, these bytes must form the complete message, framing
    // included.
    const auto& r = family.productInfoRequest;
    sender->sendToMidiOutputs (juce::MidiMessage (r.data(), (int) r.size()), "Product Info Request");
}

bool BootloaderDeviceImp::matchesHeader (const juce::uint8* body, int size) const noexcept
{
    // The minimum covers the command byte, so the command can be read once the header matched.
    if (size < family.minimumBodySize || size <= family.commandIndex)
        return false;

    // The byte at headerWildcard may have any value; an index outside the header, such as -1,
    // makes every byte count. The family's minimumBodySize must cover the header, because the loop
    // reads body without a further size test.
    const auto& header = family.answerHeader;
    for (size_t i = 0; i < header.size(); ++i)
        if ((int) i != family.headerWildcard && body[i] != header[i])
            return false;

    return true;
}

// Reads back from the end, so the answer must hold at least six bytes, or three for castel;
// callers compare its size with productInfoSize first.
void BootloaderDeviceImp::reportVersions (const juce::uint8* body, int size)
{
    // The versions are the last bytes of the answer: P P P F F F, or V V V reported as both.
    if (family.answers == BootloaderFamily::Answers::castel)
    {
        const int v = SysExSevenBit::read24 (body + size - 3);
        sender->setDeviceFirmwareVersion (v, v);
        return;
    }

    // In an answer of 20 bytes the first version starts at byte 14 and the second at byte 17.
    sender->setDeviceFirmwareVersion (SysExSevenBit::read24 (body + size - 6), SysExSevenBit::read24 (body + size - 3));
}

void BootloaderDeviceImp::processIncomingMidi (const juce::MidiMessage& message)
{
    using A = BootloaderFamily::Answers;

    // Logged before any filtering, so messages that are then ignored show up in the log too.
    if (family.answers == A::halvo)
        juce::Logger::writeToLog (juce::String (family.implementationClass) + "::processIncomingMidi " + message.getDescription());

    if (! message.isSysEx())
        return;

    const auto* body = message.getSysExData();
    const int size = message.getSysExDataSize();

    // Messages of other families (every open input reaches the current device) and short ones
    // are ignored, acknowledgements included.
    if (! matchesHeader (body, size))
        return;

    const int command = body[family.commandIndex];
    // Size and command must both match, as reportVersions finds the versions by counting back from
    // the end.
    const bool productInfo = size == family.productInfoSize && command == family.productInfoCommand;

    switch (family.answers)
    {
        case A::brisel:
        case A::ystrel:
            if (productInfo)
                reportVersions (body, size);
            else if (isBlockCommand (command))
                parseBlockAnswer (body, size);
            break;

        // Block answers go to the transfer as whole messages; no result byte is judged here.
        case A::fennick:
            if (productInfo)
                reportVersions (body, size);
            else if (isBlockCommand (command) && transfer != nullptr)
                transfer->handleDeviceAnswer (message);
            break;

        case A::castel:
            if (productInfo)
                reportVersions (body, size);
            // Not an else branch: a running transfer gets the product info answer as well as every
            // other matching message.
            if (isTransferRunning())
                transfer->handleDeviceAnswer (message);
            break;

        case A::halvo:
        case A::merrow:
            parseVersioned (message, body, size);
            break;

        case A::quenta:
            parseQuenta (body, size);
            break;
    }
}

void BootloaderDeviceImp::parseBlockAnswer (const juce::uint8* body, int size)
{
    // The result byte follows the command. An answer without it acknowledges the block where the
    // family's bootloader answers that way; elsewhere it neither acknowledges nor refuses the
    // block, so the response time-out decides.
    const int resultIndex = family.commandIndex + 1;
    const bool hasResult = size > resultIndex;
    if (! hasResult && ! family.bareBlockAnswerReleases)
        return;

    // With no transfer running, the answer only resets the time-out counter.
    if (isTransferRunning())
    {
        // Only 0x00 refuses the block. With commandIndex 5 the result is body[6]; any other value
        // there acknowledges, as does a missing byte for the families let through above.
        if (hasResult && body[resultIndex] == 0x00)
        {
            log ("processIncomingMidi", "the bootloader refused a firmware block");
            setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
            firmwareThread->stop();
        }
        else
        {
            transfer->acknowledge();
        }
    }

    sender->resetTimeoutCounter();
}

void BootloaderDeviceImp::parseVersioned (const juce::MidiMessage&, const juce::uint8* body, int size)
{
    using namespace DeviceStatus;
    // In the condition below, the release is called before merrow is tested, so that halvo's wait
    // is released too; the other order would skip the call for halvo.
    const bool merrow = family.answers == BootloaderFamily::Answers::merrow;

    // An answer of the family's bootloader hands the next step back to the transfer, or ends it.
    if (device != nullptr && device->releaseFirmwareWait() && merrow)
        sender->resetTimeoutCounter();

    const int command = body[family.commandIndex];

    if (size == family.productInfoSize && command == family.productInfoCommand)
    {
        if (! merrow)
            log ("processIncomingMidi", "Product Info Response");
        reportVersions (body, size);
        return;
    }

    // Nine bytes are needed because the mode is read from body[8].
    if (command != 0x74 || size < 9)
        return;

    // 0x01 sets the setup status for both families, 0x00 is merely logged for halvo, and other
    // values are ignored.
    if (body[8] == 0x01)
    {
        setStatus (DEVICE_SETUP);
        if (! merrow)
            log ("processIncomingMidi", "bootloader mode");
    }
    else if (body[8] == 0x00 && ! merrow)
    {
        log ("processIncomingMidi", "application mode");
    }
}

// Reads bytes 5 and 6 at fixed positions without a size test, so the family's minimumBodySize has
// to be at least 7.
void BootloaderDeviceImp::parseQuenta (const juce::uint8* body, int size)
{
    using namespace DeviceStatus;
    const int command = body[5];
    const int value = body[6];

    if (size == family.productInfoSize && command == family.productInfoCommand)
    {
        reportVersions (body, size);
    }
    else if (command == 0x74)
    {
        if (value == 0x01)
            setStatus (DEVICE_SETUP);
    }
    else if (command == 0x05 && size == 7)
    {
        // The seven-byte answer ends with the value byte, which has no influence here.
        setStatus (FIRMWARE_UPDATING_READY);
        sender->resetTimeoutCounter();
    }
    else if (command == 0x01 || command == 0x02)
    {
        // Any value but 0x01 fails the update; a positive answer resets the time-out counter only
        // if the device reports that a wait was released.
        if (value != 0x01)
        {
            setStatus (FIRMWARE_UPDATE_FAILED);
        }
        else if (device != nullptr && device->releaseFirmwareWait())
        {
            sender->resetTimeoutCounter();
        }
    }
    else if (command == 0x03)
    {
        // Only a positive answer to the end block means the device took the firmware.
        if (value == 0x01)
        {
            setStatus (FIRMWARE_UPDATE_DONE);
            sender->sendToMidiOutputs (sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x64, 0x0d }), {});
        }
        else
        {
            setStatus (FIRMWARE_UPDATE_FAILED);
        }
    }
}

//==============================================================================
void BootloaderDeviceImp::startFirmwareUpdate (Device* d)
{
    // A null argument keeps the device set earlier.
    if (d != nullptr)
        device = d;

    // Goes out ahead of the checks and the file chooser, so it is sent whatever their outcome.
    if (family.requestsBootloaderOnUpdate)
        sender->sendToMidiOutputs (sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x64, 0x77 }), "Request BootLoader Mode");

    if (! factory || device == nullptr)
    {
        log ("startFirmwareUpdate", "no firmware transfer for this device");
        setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
        return;
    }

    // Copied, because the family's own string is cleared below. A path already stored there skips
    // the chooser.
    auto path = *family.firmwarePath;

    if (path.isEmpty())
    {
        // Noted before the chooser opens, because the current device may change while the user is
        // choosing; a file picked for another device is then dropped.
        const auto openedFor = sender->getCurrentDevice();
        if (auto chosen = DialogLayer::get().chooseFileToOpen ("Select a firmware file to open...",
                                                               ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory()),
                                                               family.chooserPattern))
        {
            if (! sender->isStillCurrent (openedFor, juce::String (family.implementationClass) + "::startFirmwareUpdate", *chosen))
                return;
            path = chosen->getFullPathName();
        }
    }

    if (path.isEmpty())
        return;

    // Clearing makes a stored path serve one update, so the next one asks for a file again.
    family.firmwarePath->clear();

    std::unique_ptr<FirmwareTransferStepper> stepper;
    if (juce::File::isAbsolutePath (path))
    {
        // A refused file is the user's pick, not a failed transfer: the user is told why, and the
        // device, set ready for the update by the Update button, is ready again as after any
        // operation that did not take place, with no failure box.
        if (! acceptChosenFirmwareFile (juce::File (path), *device, DialogLayer::get(),
                                        juce::String (family.implementationClass) + "::startFirmwareUpdate"))
        {
            setStatus (DeviceStatus::OPERATION_CANCELLED);
            return;
        }

        stepper = factory (*sender, *device, juce::File (path));
    }

    // Null here means that the path was not absolute or that the factory made no transfer.
    if (stepper == nullptr)
    {
        log ("startFirmwareUpdate", "cannot update from " + path);
        setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
        return;
    }

    // A previous transfer is stopped and deleted before the new one starts.
    firmwareThread.reset();
    // The plain pointer must be taken before the move on the next line empties stepper.
    transfer = stepper.get();
    firmwareThread = runner->start ("Firmware Update", false, std::move (stepper));
}

void BootloaderDeviceImp::stopFirmwareUpdate()
{
    // Makes a repeated stop, or one without an update, do nothing.
    if (firmwareThread == nullptr)
        return;

    firmwareThread->stop();
    firmwareThread.reset();
    // Cleared because handleDeviceAnswer is called for fennick on the strength of this pointer
    // alone, without asking whether a transfer is running.
    transfer = nullptr;
}

} // namespace Lumenstation
