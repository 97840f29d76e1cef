/*
 * Builds and reads the Fennick's SysEx messages on top of one shared frame, the one held in the
 * family descriptor. Outgoing messages go through that frame's own builders or through buildRaw,
 * which lays out header and payload itself. Parameter traffic is table-driven: the same parameter
 * blocks decide which bytes a get or set carries and which parameters an incoming message fills.
 * Apart from the descriptor, which is built once, nothing here keeps state between calls.
 */
#include "FennickProtocol.h"
#include "devices/core/sysex/SysExSevenBit.h"

namespace Lumenstation
{
namespace Fennick
{

// Built on the first call and kept for the program's lifetime, so frame() can hand out a reference
// into it. The ignored header byte is index 6 counted from 0, the last 0x00 of the list.
const FamilyDescriptor& descriptor()
{
    // The firmware goes out as the file's own messages: no block size, no settings sync list.
    static const FamilyDescriptor d { "Fennick", "FennickDeviceImpl", "FENNICK", "pid_1293", ".fennick",
                                      SysExFrame ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00 }, false,
                                                  SevenBitOrder::highFirst).ignoringHeaderByte (6),
                                      0, {} };
    return d;
}

const SysExFrame& frame()
{
    return descriptor().frame;
}

juce::MidiMessage buildSimple (juce::uint8 command, juce::uint8 value, bool noValue)
{
    return frame().build (command, value, noValue);
}

juce::MidiMessage buildRaw (juce::uint8 command, const juce::uint8* bytes, int length)
{
    juce::uint8 body[SysExFrame::maxBodySize] {};
    const int headerLength = frame().format (body, command, 0, true);
    // A null pointer or a negative length gives a message with header and command only.
    length = bytes == nullptr ? 0 : juce::jlimit (0, maxRawPayload, length);
    for (int i = 0; i < length; ++i)
        body[headerLength + i] = (juce::uint8) (bytes[i] & 0x7f);
    return juce::MidiMessage::createSysExMessage (body, headerLength + length);
}

juce::MidiMessage buildPacked (juce::uint8 command, const juce::uint8* bytes, int length)
{
    return frame().buildPayload (command, bytes, length);
}

// The zero is sent as a value byte here, while the two requests below that pass noValue go out
// without any payload.
juce::MidiMessage productInfoRequest()           { return buildSimple (productInfoCommand, 0x00, false); }
juce::MidiMessage bootloaderRequest()            { return buildSimple (bootloaderRequestCommand, bootloaderRequestValue, false); }
juce::MidiMessage bootloaderProductInfoRequest() { return buildSimple (bootloaderProductInfoCommand, 0, true); }
juce::MidiMessage factoryRestoreRequest()        { return buildSimple (factoryRestoreCommand, 0, true); }

int pack (const juce::uint8* in, int n, juce::uint8* out)
{
    // The shared helper takes the output before the count here, but after it in unpack. Both must
    // use the bit order given to the frame, or buildPacked and these functions would disagree.
    return SysExSevenBitOf<SevenBitOrder::highFirst>::pack (in, out, n);
}

int unpack (const juce::uint8* in, int n, juce::uint8* out, int capacity)
{
    return SysExSevenBitOf<SevenBitOrder::highFirst>::unpack (in, n, out, capacity);
}

bool answersBlock (const ParameterBlock& block, int command, const juce::uint8* payload, int length)
{
    // The length test comes first because the loop reads numFixed() bytes of the payload.
    if (command != block.command || length < block.numFixed())
        return false;
    for (int i = 0; i < block.numFixed(); ++i)
        if (payload[i] != block.fixedBytes[(size_t) i])
            return false;
    return true;
}

juce::MidiMessage buildParamMessage (int parameter, const ParameterState& values, bool request)
{
    const int b = blockOfParameter (parameter);
    if (b < 0)
        return {};

    const auto& block = parameterBlocks()[(size_t) b];
    std::vector<juce::uint8> payload (block.fixedBytes);
    if (! request)
        for (int p : block.parameters)
            payload.push_back ((juce::uint8) (values.getValue (p) & 0xff));

    return buildRaw (block.command, payload.data(), (int) payload.size());
}

bool applyDeviceMessage (ParameterState& state, int command, const juce::uint8* payload, int length)
{
    if (payload == nullptr)
        length = 0;

    for (const auto& block : parameterBlocks())
    {
        if (! answersBlock (block, command, payload, length))
            continue;

        // A short message fills only its leading slots and surplus bytes are ignored. With 2 fixed
        // bytes, 5 slots and a length of 4, bytes 2 and 3 go to parameters 0 and 1 of the block.
        const int end = juce::jmin (length, block.numSlots());
        for (int j = block.numFixed(); j < end; ++j)
            state.setFromDevice (block.parameters[(size_t) (j - block.numFixed())], payload[j]);
        return true;
    }
    return false;
}

SysExFrame::Parsed parse (const juce::MidiMessage& message)
{
    return frame().parse (message);
}

int productInfoVersion (const SysExFrame::Parsed& message)
{
    // The size is checked before the payload is read, since the version starts at its second byte.
    if (! message || message.size != 12 || message.command != productInfoAnswerCommand)
        return -1;
    return SysExSevenBit::read24 (message.payload + 1);
}

} // namespace Fennick
} // namespace Lumenstation
