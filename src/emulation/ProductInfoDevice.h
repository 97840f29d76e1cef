#pragma once

#include "EmulatedDevice.h"

namespace Lumenstation
{

/** An emulated device that answers scripted requests: for each mode
    (application, bootloader) a table of complete request messages and the
    complete answers to send back. The product-info answer is built from the
    family's answer header and the device's versions, so tests can change
    the versions it reports. Anything else it receives is only recorded. */
class ProductInfoDevice : public EmulatedDevice
{
public:
    /** How the versions follow the answer header. */
    enum class VersionLayout
    {
        productThenFirmware, // P P P F F F, each 24-bit, most significant first
        versionOnly          // V V V
    };

    struct ProductInfoFormat
    {
        std::vector<uint8_t> request;      // complete message, F0 ... F7
        std::vector<uint8_t> answerHeader; // answer data bytes before the versions
        VersionLayout layout = VersionLayout::productThenFirmware;
    };

    ProductInfoDevice (const juce::String& portName, const juce::String& portIdentifier,
                       const ProductInfoFormat& application, const ProductInfoFormat& bootloader);

    /** The 24-bit versions reported; firmware 0x010400 reads 1.4.0. */
    void setVersions (int productVersion, int firmwareVersion);
    int getProductVersion() const noexcept  { return productVersion.load(); }
    int getFirmwareVersion() const noexcept { return firmwareVersion.load(); }

    /** Adds a scripted answer: when the complete message `request` arrives in
        the given mode, `answer` (a complete message) is sent back. */
    void addAnswer (bool inBootloaderMode, const std::vector<uint8_t>& request, const std::vector<uint8_t>& answer);

    /** The data bytes of the product-info answer for the current mode. */
    std::vector<uint8_t> buildProductInfoAnswer (bool inBootloaderMode) const;

protected:
    void handleMessage (const juce::MidiMessage&) override;

private:
    struct ScriptedAnswer
    {
        bool bootloaderMode;
        std::vector<uint8_t> request, answer;
    };

    static std::vector<uint8_t> rawBytes (const juce::MidiMessage&);

    const ProductInfoFormat appFormat, bootFormat;
    std::atomic<int> productVersion { 1 }, firmwareVersion { 0x010000 };

    juce::CriticalSection answersLock;
    std::vector<ScriptedAnswer> answers;
};

} // namespace Lumenstation
