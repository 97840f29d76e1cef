/*
 * Answers complete MIDI messages by exact comparison, separately for application and bootloader
 * mode. The product-info request is tried first and its answer built from the current versions;
 * any other message is looked up in the scripted list.
 */
#include "ProductInfoDevice.h"

namespace Lumenstation
{

ProductInfoDevice::ProductInfoDevice (const juce::String& portName, const juce::String& portIdentifier,
                                      const ProductInfoFormat& application, const ProductInfoFormat& bootloader)
    : EmulatedDevice (portName, portIdentifier), appFormat (application), bootFormat (bootloader)
{
}

void ProductInfoDevice::setVersions (int product, int firmware)
{
    // Keeps 24 bits, the most that the three bytes of an answer are built from.
    productVersion = product & 0xffffff;
    firmwareVersion = firmware & 0xffffff;
}

void ProductInfoDevice::addAnswer (bool inBootloaderMode, const std::vector<uint8_t>& request,
                                   const std::vector<uint8_t>& answer)
{
    const juce::ScopedLock sl (answersLock);
    answers.push_back ({ inBootloaderMode, request, answer });
}

std::vector<uint8_t> ProductInfoDevice::buildProductInfoAnswer (bool inBootloaderMode) const
{
    const auto& format = inBootloaderMode ? bootFormat : appFormat;
    auto body = format.answerHeader;

    auto append24 = [&body] (int value)
    {
        // Versions travel as three data bytes; each part of a version stays below 0x80.
        body.push_back ((uint8_t) ((value >> 16) & 0x7f));
        // Firmware 0x010400 goes out as 01 04 00.
        body.push_back ((uint8_t) ((value >> 8) & 0x7f));
        body.push_back ((uint8_t) (value & 0x7f));
    };

    if (format.layout == VersionLayout::productThenFirmware)
        append24 (productVersion);
    // The firmware version ends both layouts; only the product version before it is optional.
    append24 (firmwareVersion);
    return body;
}

std::vector<uint8_t> ProductInfoDevice::rawBytes (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    return std::vector<uint8_t> (data, data + message.getRawDataSize());
}

void ProductInfoDevice::handleMessage (const juce::MidiMessage& message)
{
    const bool boot = isInBootloader();
    const auto bytes = rawBytes (message);
    const auto& format = boot ? bootFormat : appFormat;

    // An empty request in the format turns the built answer off for that mode, leaving only the
    // scripted ones.
    if (! format.request.empty() && bytes == format.request)
    {
        sendSysEx (buildProductInfoAnswer (boot));
        return;
    }

    // Matching answers are copied under the lock and sent after it is released. Several entries
    // for the same request are all sent, in the order they were added.
    std::vector<std::vector<uint8_t>> toSend;
    {
        const juce::ScopedLock sl (answersLock);
        for (auto& a : answers)
            if (a.bootloaderMode == boot && a.request == bytes)
                toSend.push_back (a.answer);
    }

    for (auto& answer : toSend)
        send (juce::MidiMessage (answer.data(), (int) answer.size()));
}

} // namespace Lumenstation
