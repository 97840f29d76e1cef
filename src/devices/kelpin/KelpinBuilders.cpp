/*
 * Turns Kelpin operations into SysEx messages. Sequence and status messages go through
 * bytesMessage, which puts the header and command before limited data bytes; firmware blocks go
 * through the frame's payload packing and single parameter values through the inherited builder.
 * The header comes from the one shared descriptor, which also carries the settings sync order.
 */
#include "KelpinBuilders.h"
#include "KelpinParameterDescriptors.h"
#include <vector>

namespace Lumenstation
{

const FamilyDescriptor& KelpinBuilders::descriptor()
{
    // Built on the first call and kept from then on, so references from descriptor() and frame()
    // stay valid until the program exits.
    static const FamilyDescriptor d = []
    {
        std::vector<juce::uint8> commands;
        for (int number : kelpinSettingsSyncOrder())
            commands.push_back ((juce::uint8) number);

        return FamilyDescriptor { "Kelpin", "KelpinDeviceImpV010100", "Dalvester Kelpin", "", ".Kelpin",
                                  SysExFrame ({ 0x00, 0x20, 0x32, 0x7f, 0x42 }).ignoringHeaderByte (3),
                                  blockSize, commands };
    }();
    return d;
}

namespace
{
    // createSysExMessage adds the F0 and F7, so the body starts at the header. Data values are
    // limited, -5 to 0 and 200 to 127, but command is not and must already be below 0x80.
    juce::MidiMessage bytesMessage (juce::uint8 command, const int* bytes, size_t n)
    {
        const auto& f = KelpinBuilders::frame();
        std::vector<juce::uint8> body (f.getHeader(), f.getHeader() + f.getHeaderSize());
        body.push_back (command);
        for (size_t i = 0; i < n; ++i)
            body.push_back ((juce::uint8) juce::jlimit (0, 127, bytes[i]));
        return juce::MidiMessage::createSysExMessage (body.data(), (int) body.size());
    }

    /** A step record message: the head bytes, then the record cut or zero-filled to 24 bytes. */
    juce::MidiMessage stepDataMessage (std::initializer_list<int> head, const juce::uint8* record, size_t size)
    {
        // Leaves room for a head of at most 3 values; a longer one would write past the array.
        int bytes[3 + KelpinBuilders::recordSize] {};
        int n = 0;
        for (int b : head)
            bytes[n++] = b;
        for (size_t i = 0; i < (size_t) KelpinBuilders::recordSize; ++i)
            bytes[n++] = (record != nullptr && i < size) ? record[i] : 0;
        // n is passed, not the array size: a head of three gives 27 data bytes and a head of two
        // gives 26, without a stray zero at the end.
        return bytesMessage (0x71, bytes, n);
    }
}

juce::MidiMessage KelpinBuilders::buildBytes (juce::uint8 command, std::initializer_list<int> bytes)
{
    return bytesMessage (command, bytes.begin(), bytes.size());
}

juce::MidiMessage KelpinBuilders::buildProductInfoRequest()    { return buildBytes (0x00, {}); }
juce::MidiMessage KelpinBuilders::buildGetBootloaderStatus()   { return buildBytes (0x74, {}); }
juce::MidiMessage KelpinBuilders::buildRequestBootloaderMode() { return buildBytes (0x77, {}); }
juce::MidiMessage KelpinBuilders::buildCommand72 (int value, bool request) { return buildParameterById (0x72, value, request); }

// Firmware bytes may use the full 8 bits, which bytesMessage would limit to 127, so the blocks go
// through the frame's payload packing instead.
juce::MidiMessage KelpinBuilders::buildFirmwareUpdateStart (const juce::uint8* b, int n) { return frame().buildPayload (0x01, b, n); }
juce::MidiMessage KelpinBuilders::buildFirmwareUpdateBlock (const juce::uint8* b, int n) { return frame().buildPayload (0x02, b, n); }
juce::MidiMessage KelpinBuilders::buildFirmwareUpdateEnd (const juce::uint8* b, int n)   { return frame().buildPayload (0x03, b, n); }

juce::MidiMessage KelpinBuilders::buildSeqStepRatchet (int seq, int step, int ratchet, bool request)
{
    return request ? buildBytes (0x58, {}) : buildBytes (0x58, { seq, step, ratchet });
}

// The data order is seq, step, note, not the parameter order, and swapped ints compile unnoticed:
// buildSeqNoteAdd (60, 3, 1, false) sends 68 01 03 3C after the header.
juce::MidiMessage KelpinBuilders::buildSeqNoteAdd (int note, int step, int seq, bool request)
{
    return request ? buildBytes (0x68, {}) : buildBytes (0x68, { seq, step, note });
}

juce::MidiMessage KelpinBuilders::buildSeqNoteVelocity (int note, int step, int velocity, int seq, bool request)
{
    return request ? buildBytes (0x69, {}) : buildBytes (0x69, { seq, step, note, velocity });
}

juce::MidiMessage KelpinBuilders::buildSeqNoteDelete (int step, int seq, int note, bool request)
{
    return request ? buildBytes (0x6a, {}) : buildBytes (0x6a, { seq, step, note });
}

juce::MidiMessage KelpinBuilders::buildSequencerLength (int value, int seq, bool request)
{
    return request ? buildBytes (0x6b, {}) : buildBytes (0x6b, { seq, value });
}

juce::MidiMessage KelpinBuilders::buildSequencerSwing (int value, int seq, bool request)
{
    return request ? buildBytes (0x6c, {}) : buildBytes (0x6c, { seq, value });
}

juce::MidiMessage KelpinBuilders::buildSequencerGate (int value, int seq, bool request)
{
    return request ? buildBytes (0x6d, {}) : buildBytes (0x6d, { seq, value });
}

juce::MidiMessage KelpinBuilders::buildSeqNoteAttribute (int seq, int step, int note, int attribute, bool request)
{
    return request ? buildBytes (0x6e, {}) : buildBytes (0x6e, { seq, step, note, attribute });
}

// The request form still names the sequence, unlike those above, which send the bare command.
juce::MidiMessage KelpinBuilders::buildSeqInfo (int seq, int length, int gate, int swing, bool request)
{
    return request ? buildBytes (0x6f, { seq }) : buildBytes (0x6f, { seq, length, gate, swing });
}

// ratchet, record and size count for the value form alone.
juce::MidiMessage KelpinBuilders::buildSeqStepData (int seq, int step, int ratchet, const juce::uint8* record,
                                                    size_t size, bool request)
{
    if (request)
        return buildBytes (0x71, { seq, step });

    return stepDataMessage ({ seq, step, ratchet }, record, size);
}

juce::MidiMessage KelpinBuilders::buildSeqStepDataV010000 (int seq, int step, const juce::uint8* record, size_t size, bool request)
{
    if (request)
        return buildBytes (0x71, { seq, step });
    // Without the ratchet the record starts one data byte earlier than in buildSeqStepData,
    // although both use command 0x71, so the two forms are not interchangeable.
    return stepDataMessage ({ seq, step }, record, size);
}


juce::MidiMessage KelpinBuilders::buildClearSeq (int seq, bool request)
{
    // The device expects a 00 after the index (one byte more than a value message).
    return request ? buildBytes (0x73, { 0 }) : buildBytes (0x73, { seq, 0 });
}

} // namespace Lumenstation
