/*
 * Lists and opens the machine's MIDI ports through JUCE, translating between two forms of port
 * identifier. Listing takes the framework's devices and, on Linux, passes each identifier through
 * withUsbId, which works out the sound card from the client number and reads that card's USB id.
 * Opening goes the other way: systemIdentifierOf cuts the suffix off for the framework, while the
 * returned port keeps reporting the identifier the caller passed in. Both paths first ask
 * isMidiSystemAvailable, and nothing is cached between calls.
 */
#include "SystemMidiPortLayer.h"

namespace Lumenstation
{

namespace
{
    class SystemInputPort : public MidiPortLayer::InputPort
    {
    public:
        SystemInputPort (std::unique_ptr<juce::MidiInput> in, juce::MidiDeviceInfo listed)
            : input (std::move (in)), info (std::move (listed)) {}
        // Stops the input before the member's own destructor releases the device. The pointer is
        // used unchecked here and in start and stop, so a port must be built with an open input.
        ~SystemInputPort() override { input->stop(); }

        void start() override { input->start(); }
        void stop() override  { input->stop(); }
        juce::MidiDeviceInfo getDeviceInfo() const override { return info; }

    private:
        std::unique_ptr<juce::MidiInput> input;
        juce::MidiDeviceInfo info;
    };

    class SystemOutputPort : public MidiPortLayer::OutputPort
    {
    public:
        SystemOutputPort (std::unique_ptr<juce::MidiOutput> out, juce::MidiDeviceInfo listed)
            : output (std::move (out)), info (std::move (listed)) {}

        void sendMessageNow (const juce::MidiMessage& m) override { output->sendMessageNow (m); }
        juce::MidiDeviceInfo getDeviceInfo() const override { return info; }

    private:
        std::unique_ptr<juce::MidiOutput> output;
        juce::MidiDeviceInfo info;
    };

    constexpr juce::juce_wchar usbIdSeparator = '#';

    // The kernel numbers the sequencer clients of sound card N from 16 + 4 N
    // (four each, for cards 0 to 27); lower numbers are the system's own
    // clients and from 128 on they are handed out to programs as they come.
    constexpr int firstCardClient = 16, clientsPerCard = 4, firstDynamicClient = 128;

    /** A decimal number of at most three digits, or -1. */
    int smallNumber (const juce::String& text)
    {
        // containsOnly is true for an empty text, hence the separate check. It also refuses signs
        // and spaces, and three digits at most cannot overflow the int.
        if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
            return -1;
        return text.getIntValue();
    }

    /** The client number of an ALSA "client-port" identifier, or -1. */
    int alsaClientOf (const juce::String& identifier)
    {
        const auto client = smallNumber (identifier.upToFirstOccurrenceOf ("-", false, false));
        const auto port = smallNumber (identifier.fromFirstOccurrenceOf ("-", false, false));
        // Both halves must be numbers: "20-0" gives 20, while "20" leaves an empty port and
        // "20-0-1" leaves "0-1", so both give -1.
        return port < 0 ? -1 : client;
    }

    bool isHexWord (const juce::String& text)
    {
        return text.length() == 4 && text.containsOnly ("0123456789abcdefABCDEF");
    }
}

// The root serves only the usbid lookup; isMidiSystemAvailable looks at the real /dev/snd/seq
// whatever root is passed.
SystemMidiPortLayer::SystemMidiPortLayer (const juce::File& systemRoot) : root (systemRoot)
{
}

bool SystemMidiPortLayer::isMidiSystemAvailable()
{
   #if JUCE_LINUX || JUCE_BSD
    return juce::File ("/dev/snd/seq").exists();
   #else
    return true;
   #endif
}

juce::String SystemMidiPortLayer::usbIdOfCard (int card) const
{
    const auto file = root.getChildFile ("proc/asound/card" + juce::String (card) + "/usbid");
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    // "vvvv:pppp" and a line end; anything longer or otherwise is not a USB id.
    char bytes[16] = {};
    const auto n = in.read (bytes, (int) sizeof (bytes));

    // A completely filled buffer counts as too long, since the file may go on beyond it.
    if (n <= 0 || n >= (int) sizeof (bytes))
        return {};

    // juce::String expects plain ASCII from a char pointer. The cast matters because char may be
    // signed, and such bytes would then compare as negative.
    for (int i = 0; i < n; ++i)
        if ((unsigned char) bytes[i] >= 0x80)
            return {};

    const auto text = juce::String (bytes, (size_t) n).trimEnd();
    const auto vendor = text.upToFirstOccurrenceOf (":", false, false);
    const auto product = text.fromFirstOccurrenceOf (":", false, false);

    if (text.length() != 9 || ! isHexWord (vendor) || ! isHexWord (product))
        return {};

    // Upper case gives one spelling whatever the file uses: "1397:12cf" becomes
    // "VID_1397&PID_12CF".
    return "VID_" + vendor.toUpperCase() + "&PID_" + product.toUpperCase();
}

juce::String SystemMidiPortLayer::withUsbId (const juce::String& alsaIdentifier) const
{
    const auto client = alsaClientOf (alsaIdentifier);

    if (client < firstCardClient || client >= firstDynamicClient)
        return alsaIdentifier;

    // Integer division puts a card's four clients together: 20 to 23 all give card 1, and 127, the
    // last one let through, gives card 27.
    const auto usbId = usbIdOfCard ((client - firstCardClient) / clientsPerCard);
    return usbId.isEmpty() ? alsaIdentifier : alsaIdentifier + juce::String::charToString (usbIdSeparator) + usbId;
}

juce::String SystemMidiPortLayer::systemIdentifierOf (const juce::String& identifier)
{
    // Only an ALSA identifier gets the suffix; others (on Windows, device
    // paths that hold '#' of their own) are the framework's as they are.
    const auto alsa = identifier.upToFirstOccurrenceOf (juce::String::charToString (usbIdSeparator), false, false);
    // Without a '#' the cut returns the whole text, so the identifier passes unchanged, as does
    // one whose front part is not "client-port".
    return alsa != identifier && alsaClientOf (alsa) >= 0 ? alsa : identifier;
}

juce::Array<juce::MidiDeviceInfo> SystemMidiPortLayer::withUsbIds (juce::Array<juce::MidiDeviceInfo> ports) const
{
   #if JUCE_LINUX
    // The array was taken by value, so this edits the function's own copy; port names stay as they
    // are.
    for (auto& port : ports)
        port.identifier = withUsbId (port.identifier);
   #endif
    return ports;
}

juce::Array<juce::MidiDeviceInfo> SystemMidiPortLayer::getInputs()
{
    return isMidiSystemAvailable() ? withUsbIds (juce::MidiInput::getAvailableDevices()) : juce::Array<juce::MidiDeviceInfo>();
}

juce::Array<juce::MidiDeviceInfo> SystemMidiPortLayer::getOutputs()
{
    return isMidiSystemAvailable() ? withUsbIds (juce::MidiOutput::getAvailableDevices()) : juce::Array<juce::MidiDeviceInfo>();
}

std::unique_ptr<MidiPortLayer::InputPort> SystemMidiPortLayer::openInput (const juce::String& identifier,
                                                                          juce::MidiInputCallback* callback)
{
    if (callback == nullptr || identifier.isEmpty() || ! isMidiSystemAvailable())
        return nullptr;

    if (auto in = juce::MidiInput::openDevice (systemIdentifierOf (identifier), callback))
    {
        // Built before the move below, which leaves `in` empty and its name out of reach. It holds
        // the caller's identifier, suffix included, so that it still equals the listed one.
        const juce::MidiDeviceInfo listed (in->getName(), identifier);
        return std::make_unique<SystemInputPort> (std::move (in), listed);
    }

    return nullptr;
}

std::unique_ptr<MidiPortLayer::OutputPort> SystemMidiPortLayer::openOutput (const juce::String& identifier)
{
    if (identifier.isEmpty() || ! isMidiSystemAvailable())
        return nullptr;

    if (auto out = juce::MidiOutput::openDevice (systemIdentifierOf (identifier)))
    {
        const juce::MidiDeviceInfo listed (out->getName(), identifier);
        return std::make_unique<SystemOutputPort> (std::move (out), listed);
    }

    return nullptr;
}

} // namespace Lumenstation
