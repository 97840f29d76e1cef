#pragma once

#include "devices/core/FamilyDescriptor.h"

namespace Lumenstation
{

/** The Quenta's SysEx messages: F0, the header 00 20 32 7F 64, the command, a payload, F7.

    Three payload shapes: plain (one value byte or none), data (the bytes followed by one 00 byte)
    and packed (the bytes 7-bit packed, bit k of a group's lead byte holding the top bit of the
    group's byte k). Every builder returns a message whose data bytes are all below 0x80. */
namespace QuentaProtocol
{
    /** Manufacturer, device and family bytes of every message. */
    constexpr juce::uint8 header[] { 0x00, 0x20, 0x32, 0x7f, 0x64 };
    constexpr int headerSize = 5;

    /** USB-id pattern of the application-mode device. */
    constexpr const char* usbIdPattern = "pid_12cf";

    /** Identity, frame and firmware block size of the family. */
    const FamilyDescriptor& descriptor();

    /** The frame the readers use: the device byte (position 3) is not compared. */
    const SysExFrame& frame();

    /** Three fixed bytes the device requires before it resets to its factory settings. */
    constexpr juce::uint8 factoryResetGuard[] { 0x46, 0x52, 0x53 };

    /** Firmware bytes per block. */
    constexpr int firmwareBlockSize = 512;

    enum Command : juce::uint8
    {
        productInfo = 0x00,
        firmwareStart = 0x01, firmwareData = 0x02, firmwareEnd = 0x03,
        pageData = 0x04,
        firmwareSize = 0x05,
        exportGlobalData = 0x06, exportCurrentPreset = 0x07, exportCurrentPage = 0x08, exportAllPresets = 0x09,
        trellonMode = 0x0b, controllerMode = 0x0c, firmwareDone = 0x0d,
        eraseGlobal = 0x10, eraseAllPages = 0x12, eraseAllPresets = 0x15,
        trellonPlayState = 0x16,
        command72 = 0x72, bootloaderStatus = 0x74, bootloaderMode = 0x77, factoryReset = 0x7a
    };

    /** Page-data kinds (data byte 0 of command 0x04). */
    constexpr juce::uint8 trellonData = 0x0b, controllerData = 0x0c;

    /** A Quenta message taken apart: command and the payload after it. It points into the
        message it was read from. Valid only when the body holds the header and a command and at
        least one byte more (7 bytes), as the device's answers always do. */
    struct Reply
    {
        bool valid = false;
        juce::uint8 command = 0;
        const juce::uint8* data = nullptr;
        int size = 0;

        explicit operator bool() const noexcept { return valid; }
        int byteAt (int i) const noexcept { return juce::isPositiveAndBelow (i, size) ? data[i] : -1; }
    };

    Reply read (const juce::MidiMessage& message) noexcept;
    Reply read (juce::MidiMessage&&) = delete;
}

//==============================================================================
/** Packs n bytes (at most 65,535) into out, which must hold quentaPackedSize (n) bytes. */
int quentaPack7Bit (const juce::uint8* in, juce::uint8* out, int n) noexcept;
int quentaPackedSize (int n) noexcept;
/** Unpacks at most 255 packed bytes into out (at most capacity bytes); returns the bytes made. */
int quentaUnpack7Bit (const juce::uint8* in, int n, juce::uint8* out, int capacity) noexcept;

/** Plain shape: header, command and (unless withoutValue) the value's low seven bits. */
juce::MidiMessage quentaSysExMessage (juce::uint8 command, int value, bool withoutValue);
/** Data shape: header, command, the n bytes and one 00 byte. */
juce::MidiMessage quentaDataMessage (juce::uint8 command, const juce::uint8* bytes, int n);
/** Packed shape: header, command and the n bytes 7-bit packed. */
juce::MidiMessage quentaPackedMessage (juce::uint8 command, const juce::uint8* bytes, int n);

juce::MidiMessage quentaProductInfoRequest();
juce::MidiMessage quentaFirmwareStartMessage (const juce::uint8* block, int n);
juce::MidiMessage quentaFirmwareDataMessage (const juce::uint8* block, int n);
juce::MidiMessage quentaFirmwareEndMessage (const juce::uint8* block, int n);
juce::MidiMessage quentaFirmwareSizeMessage (juce::uint32 length);
juce::MidiMessage quentaFirmwareDoneMessage();
juce::MidiMessage quentaExportGlobalDataRequest();
juce::MidiMessage quentaExportCurrentPresetRequest();
juce::MidiMessage quentaExportCurrentPageRequest();
juce::MidiMessage quentaExportAllPresetsRequest();
juce::MidiMessage quentaTrellonModeMessage();
juce::MidiMessage quentaControllerModeMessage();
juce::MidiMessage quentaEraseGlobalMessage();
juce::MidiMessage quentaEraseAllPagesMessage();
juce::MidiMessage quentaEraseAllPresetsMessage();
juce::MidiMessage quentaTrellonPlayStateMessage();
juce::MidiMessage quentaCommand72Message();
juce::MidiMessage quentaBootloaderStatusRequest();
juce::MidiMessage quentaBootloaderModeRequest();
juce::MidiMessage quentaFactoryResetMessage();

} // namespace Lumenstation
