/*
 * Builds the device's outgoing messages, decodes its pad input and product info, and converts
 * colours to the ranges it takes. The builders take header and packing order from the one frame in
 * briselDescriptor(). LED updates run in two steps: makeBriselLedRecord picks a record type for
 * the effect, then makeBriselLedSysex serialises a batch. The functions keep no state between
 * calls apart from constant tables and the descriptor.
 */
#include "BriselProtocol.h"

namespace Lumenstation
{

const FamilyDescriptor& briselDescriptor()
{
    // Built on the first call and kept for the program's life, so the references handed out here
    // and by frame() stay valid.
    static const FamilyDescriptor d {
        "Brisel", "BriselDeviceImpl", "Brisel", "pid_12E0", ".brisel",
        SysExFrame ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F }, false, SevenBitOrder::lowFirst).ignoringHeaderByte (6),
        448, {}
    };
    return d;
}

namespace
{
    const SysExFrame& frame() { return briselDescriptor().frame; }

    // Writes the body without F0 and F7, which createSysExMessage adds. The length is clamped
    // before copying, so the body is at most 7 header bytes, 1 command and 1016 payload bytes,
    // 1024 in all.
    juce::MidiMessage buildRaw (juce::uint8 command, const juce::uint8* payload, int length)
    {
        const auto& f = frame();
        juce::uint8 body[SysExFrame::maxBodySize];
        int n = 0;
        for (int i = 0; i < f.getHeaderSize(); ++i)
            body[n++] = f.getHeader()[i];
        body[n++] = (juce::uint8) (command & 0x7f);
        length = juce::jlimit (0, briselMaxPayload, length);
        for (int i = 0; i < length; ++i)
            body[n++] = (juce::uint8) (payload[i] & 0x7f);
        return juce::MidiMessage::createSysExMessage (body, n);
    }
}

juce::MidiMessage makeBriselSysex (juce::uint8 command, juce::uint8 value, bool noValue)
{
    return frame().build (command, value, noValue);
}

juce::MidiMessage makeBriselSysexWithData (juce::uint8 command, const juce::uint8* payload, int length)
{
    // A null payload becomes length 0, so the copy loop never reads it and the message carries the
    // command alone.
    return buildRaw (command, payload, payload != nullptr ? length : 0);
}

juce::MidiMessage makeBriselSysexPacked (juce::uint8 command, const juce::uint8* data, int length)
{
    // The limit follows from the packing: 889 bytes are 127 groups of seven, each with one lead
    // byte, and 889 + 127 = 1016, exactly the largest payload.
    length = data != nullptr ? juce::jlimit (0, briselMaxPackedInput, length) : 0;
    return frame().buildPayload (command, data, length);
}

int briselPack7Bit (const juce::uint8* in, juce::uint8* out, int length)
{
    return SysExSevenBit::pack (frame().getBitOrder(), in, out, (int) (juce::uint16) length);
}

juce::MidiMessage briselProductInfoRequest()     { return makeBriselSysex (BriselCommand::productInfo, 0, true); }
juce::MidiMessage briselBootloaderModeRequest()  { return makeBriselSysex (BriselCommand::bootloaderRequest, 0, true); }

bool readBriselProductInfo (const juce::uint8* data, int size, int& productVersion, int& firmwareVersion)
{
    const auto parsed = frame().parse (data, size);
    // The 14 bytes are 7 of header, 1 command and two 3-byte numbers, hence the offsets 8 and 11
    // below. On a mismatch both outputs are left as they were.
    if (! parsed || parsed.size != 14 || parsed.command != BriselCommand::productInfo)
        return false;

    productVersion = SysExSevenBit::read24 (data + 8);
    firmwareVersion = SysExSevenBit::read24 (data + 11);
    return true;
}

//==============================================================================
const std::array<juce::uint32, 18> briselPadColours {
    0xFFFF4040, 0xFFFF80C0, 0xFFC000C0, 0xFFD0A0F0, 0xFFB8B0FF, 0xFF50B0FF,
    0xFF80D0FF, 0xFF00D8D8, 0xFF70FFD0, 0xFF90FF90, 0xFFB0FF50, 0xFFFFFF55,
    0xFFFFF2A8, 0xFFF0E4C0, 0xFFFFC480, 0xFFFF7060, 0xFFB0B0B0, 0xFF333333
};

int briselPadColourIndex (juce::uint32 argb)
{
    // Compares the whole ARGB value, alpha included. A result of 0 means either the first colour
    // or no match, so callers cannot tell the two apart.
    for (size_t i = 0; i < briselPadColours.size(); ++i)
        if (briselPadColours[i] == argb)
            return (int) i;
    return 0;
}

std::array<juce::uint8, 3> briselPadColourBytes (juce::uint32 argb)
{
    // Shifting one bit further than the component's position drops its lowest bit: 0xFFFF4040
    // gives 127, 32, 32.
    return { (juce::uint8) ((argb >> 17) & 0x7f), (juce::uint8) ((argb >> 9) & 0x7f), (juce::uint8) ((argb >> 1) & 0x7f) };
}

std::array<juce::uint8, 3> briselStaticLedBytes (juce::uint32 argb)
{
    // Integer rounding to nearest: numerator and divisor are doubled so that half the divisor,
    // 255, is a whole number. For 128 this is (32512 + 255) / 510 = 64. The mask removes the
    // components above the wanted one.
    auto scale = [] (juce::uint32 c) { return (juce::uint8) (((c & 0xff) * 127 * 2 + 255) / (255 * 2)); };
    return { scale (argb >> 16), scale (argb >> 8), scale (argb) };
}

//==============================================================================
const std::array<std::array<juce::uint8, 3>, 128> briselPalette { {
    {0,0,0}, {7,7,7}, {31,31,31}, {63,63,63}, {63,18,18}, {63,0,0}, {21,0,0}, {6,0,0},
    {63,46,26}, {63,20,0}, {21,7,0}, {9,6,0}, {63,63,18}, {63,63,0}, {21,21,0}, {6,6,0},
    {33,63,18}, {20,63,0}, {7,21,0}, {4,10,0}, {18,63,18}, {0,63,0}, {0,21,0}, {0,6,0},
    {18,63,23}, {0,63,6}, {0,21,3}, {0,6,0}, {18,63,33}, {0,63,21}, {0,21,7}, {0,7,4},
    {18,63,45}, {0,63,37}, {0,21,13}, {0,6,4}, {18,48,63}, {0,41,63}, {0,16,20}, {0,3,6},
    {18,33,63}, {0,21,63}, {0,7,21}, {0,1,6}, {18,18,63}, {0,0,63}, {0,0,21}, {0,0,6},
    {33,18,63}, {20,0,63}, {6,0,24}, {3,0,11}, {63,18,63}, {63,0,63}, {21,0,21}, {6,0,6},
    {63,18,33}, {63,0,20}, {21,0,7}, {8,0,4}, {63,5,0}, {37,13,0}, {29,20,0}, {16,24,0},
    {0,14,0}, {0,21,13}, {0,20,31}, {0,0,63}, {0,17,19}, {9,0,50}, {31,31,31}, {7,7,7},
    {63,0,0}, {46,63,11}, {43,58,1}, {24,63,2}, {3,34,0}, {0,63,33}, {0,41,63}, {0,10,63},
    {15,0,63}, {30,0,63}, {43,6,30}, {15,8,0}, {63,18,0}, {33,55,1}, {28,63,5}, {0,63,0},
    {14,63,9}, {21,63,27}, {13,63,50}, {22,34,63}, {12,20,48}, {33,31,57}, {52,7,63}, {63,0,22},
    {63,31,0}, {45,43,0}, {35,63,0}, {32,22,1}, {14,10,0}, {4,18,3}, {3,19,13}, {5,5,10},
    {5,7,22}, {25,14,6}, {41,0,2}, {54,20,15}, {53,26,6}, {63,55,9}, {39,55,11}, {25,44,3},
    {7,7,11}, {54,63,26}, {31,63,46}, {38,37,63}, {35,25,63}, {15,15,15}, {28,28,28}, {55,63,63},
    {39,0,0}, {13,0,0}, {6,51,0}, {1,16,0}, {45,43,0}, {15,12,0}, {44,23,0}, {18,5,0}
} };

juce::Colour briselPaletteColour (int index)
{
    const auto& e = briselPalette[(size_t) juce::jlimit (0, 127, index)];
    // Scales 0-63 to 0-255; adding 31, half the divisor, rounds to nearest, so 18 becomes 4621 /
    // 63 = 73 and 63 becomes 255.
    auto eight = [] (int v) { return (juce::uint8) ((v * 255 + 31) / 63); };
    return juce::Colour (eight (e[0]), eight (e[1]), eight (e[2]));
}

// Static records use only argb, flash and pulse only paletteIndex, so callers must supply the one
// that fits the effect. Any effect other than 0 or 1 is treated as a pulse.
BriselLedRecord makeBriselLedRecord (int led, int effect, juce::uint32 argb, int paletteIndex)
{
    BriselLedRecord r;
    r.led = (juce::uint8) juce::jlimit (0, 127, led);
    const auto index = (juce::uint8) juce::jlimit (0, 127, paletteIndex);

    switch (effect)
    {
        case 0:
        {
            const auto rgb = briselStaticLedBytes (argb);
            r.type = 3; r.a = rgb[0]; r.b = rgb[1]; r.c = rgb[2];
            break;
        }
        case 1:  r.type = 1; r.a = index; break;
        default: r.type = 2; r.a = index; break;
    }
    return r;
}

juce::MidiMessage makeBriselLedSysex (const BriselLedRecord* records, int count)
{
    // This builder runs for every rendered frame: the whole message, F0 to F7, is laid out on
    // the stack and handed to the message in one copy, so each message costs one allocation.
    if (records == nullptr || count < 0)
        count = 0;

    // Sizes the records before anything is written; the byte counts per type must match the
    // writing loop below. 203 static records take 1015 bytes and fit, 204 take 1020 and do not.
    int payloadBytes = 0;
    for (int i = 0; i < count; ++i)
        payloadBytes += records[i].type == 3 ? 5 : records[i].type == 1 ? 4 : 3;

    // More than one message holds is refused as a whole: a shortened message would leave LEDs
    // unset without anyone noticing.
    if (payloadBytes > briselMaxPayload)
    {
        juce::Logger::writeToLog ("makeBriselLedSysex : " + juce::String (payloadBytes)
                                  + " record bytes refused (at most " + juce::String (briselMaxPayload) + ")");
        return {};
    }

    const auto& f = frame();
    // The two extra bytes hold F0 and F7, which this builder writes itself.
    juce::uint8 bytes[SysExFrame::maxBodySize + 2];
    int n = 0;
    bytes[n++] = 0xf0;
    for (int i = 0; i < f.getHeaderSize(); ++i)
        bytes[n++] = f.getHeader()[i];
    bytes[n++] = (juce::uint8) (BriselCommand::ledRecords & 0x7f);

    for (int i = 0; i < count; ++i)
    {
        const auto& r = records[i];
        bytes[n++] = (juce::uint8) (r.type & 0x7f);
        bytes[n++] = (juce::uint8) (r.led & 0x7f);
        bytes[n++] = (juce::uint8) (r.a & 0x7f);
        // The type decides how many bytes follow: a flash record sends b, which
        // makeBriselLedRecord leaves at 0, and a pulse record ends after a.
        if (r.type == 1 || r.type == 3)
            bytes[n++] = (juce::uint8) (r.b & 0x7f);
        if (r.type == 3)
            bytes[n++] = (juce::uint8) (r.c & 0x7f);
    }
    bytes[n++] = 0xf7;
    return juce::MidiMessage (bytes, n);
}

//==============================================================================
bool briselPadInputFromMidi (const juce::MidiMessage& m, BriselPadInput& input)
{
    if (m.isNoteOnOrOff())
    {
        const int note = m.getNoteNumber();
        // The tens digit counts rows in the opposite direction to the key: note 81 becomes 10 * 1
        // + 1 = 11 and note 11 becomes 81. Notes ending in 0, such as 80, are rejected.
        const int t = note / 10, u = note % 10;
        if (t < 1 || t > 8 || u < 1 || u > 9)
            return false;

        input.key = 10 * (9 - t) + u;
        // A note-off can carry a velocity, which still lands in value, so a release is recognised
        // by pressed and not by value being 0.
        input.pressed = m.isNoteOn() && m.getVelocity() > 0;
        input.value = m.getVelocity();
        return true;
    }

    if (m.isController())
    {
        const int cc = m.getControllerNumber();
        if (cc < 104 || cc > 111)
            return false;

        // Buttons give keys 1-8, below the lowest pad key 11, so the two groups never collide.
        // Value 0 is the release.
        input.key = cc - 103;
        input.value = m.getControllerValue();
        input.pressed = input.value > 0;
        return true;
    }

    return false;
}

//==============================================================================
juce::Result validateImportedFile (const juce::var& document, const char* expectedFormat)
{
    // The checks run from general to specific, and the first that fails decides the message:
    // object, device, format, version.
    const juce::String notOurs ("It is not an Brisel file.");
    if (document.isArray() || document.getDynamicObject() == nullptr)
        return juce::Result::fail (notOurs);

    if (document.getProperty ("device", {}).toString() != "Brisel")
        return juce::Result::fail ("It was not written by the Brisel editor.");

    const auto format = document.getProperty ("format", {}).toString();
    if (format != expectedFormat)
        return juce::Result::fail (format.isEmpty() ? notOurs
                                                    : "It is a " + format + " file, not a " + juce::String (expectedFormat) + " file.");

    const auto version = document.getProperty ("formatVersion", {});
    // Fractional versions are compared as doubles, so 1.5 is accepted and a huge number is not
    // forced into an integer. A missing version converts to 0 and is accepted.
    if (version.isDouble() ? (double) version >= 2.0 : (juce::int64) version >= 2)
        return juce::Result::fail ("It was written by a newer version of this application.");

    return juce::Result::ok();
}

} // namespace Lumenstation
