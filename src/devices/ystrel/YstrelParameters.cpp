/*
 * Turns parameter indexes into SysEx messages and replies back into state values. Both directions
 * rest on one command map: sysExMappingFor finds a parameter's row through a reverse index,
 * makeParameterMessage writes that row's prefix and values, and decodeParameterMessage searches
 * the map for the row a reply fits. Parameters are addressed by position, so the order in makeRows
 * must agree with the Index enum and with the numbers in makeCommandMap. The tables are
 * function-local statics, built on first use and constant afterwards.
 */
#include "YstrelParameters.h"
#include "YstrelProtocol.h"

namespace Lumenstation::Ystrel
{

namespace
{
    ParameterRow row (const juce::String& name, int defaultValue, int minimum, int maximum)
    {
        ParameterRow r;
        r.key = name;
        r.defaultValue = defaultValue;
        r.minimum = minimum;
        r.maximum = maximum;
        return r;
    }

    std::vector<ParameterRow> makeRows()
    {
        struct Plain { const char* name; int def, min, max; };
        // The position in this list is the parameter's index, so inserting or moving an entry
        // shifts the later ones away from the enum and the command map. Its 45 entries end just
        // before firstPad.
        static const Plain globals[] {
            { "PitchBendRange", 0, 0, 12 }, { "Gate", 0, 0, 2 }, { "Din2Usb", 0, 0, 1 }, { "Din2Dout", 0, 0, 1 },
            { "Usb2Dout", 0, 0, 1 }, { "MidiOutClock", 0, 0, 3 }, { "MidiOutArpNote", 0, 0, 3 },
            { "Luminance", 255, 0, 255 }, { "FavouriteIndex", 0, 0, 7 }, { "PadMidiChannel", 0, 0, 15 },
            { "KeyboardMidiChannel", 0, 0, 15 }, { "Transpose", 12, 0, 24 }, { "Octave", 4, 0, 8 },
            { "CVType", 0, 0, 1 }, { "KeyboardSound", 0, 0, 127 }, { "PadSound", 0, 0, 9 },
            { "ArpSwitch", 0, 0, 1 }, { "ArpTimeDiv", 0, 0, 7 }, { "ArpOctave", 0, 0, 3 },
            { "ArpTempoTaps", 0, 0, 2 }, { "ArpClock", 0, 0, 2 }, { "ArpMode", 0, 0, 5 },
            { "ArpTempo", 60, 20, 300 }, { "ArpLatch", 0, 0, 1 }, { "ArpSwing", 0, 0, 10 },
            { "ArpTrigger", 0, 0, 1 }, { "InternalSounds", 0, 0, 1 }, { "KnobBank", 0, 0, 1 },
            { "PadBank", 0, 0, 1 }, { "EffectEQLow", 0, 0, 127 }, { "EffectEQHigh", 0, 0, 127 },
            { "EffectChorus", 0, 0, 127 }, { "EffectReverb", 0, 0, 127 }, { "EffectAttack", 0, 0, 127 },
            { "EffectRelease", 0, 0, 127 }, { "EffectFilter", 0, 0, 127 }, { "EffectResonance", 0, 0, 127 },
            { "JoystickXMode", 0, 0, 2 }, { "JoystickXSingleCC", 0, 0, 127 }, { "JoystickXLeftCC", 0, 0, 127 },
            { "JoystickXRightCC", 0, 0, 127 }, { "JoystickYMode", 0, 0, 2 }, { "JoystickYSingleCC", 0, 0, 127 },
            { "JoystickYLeftCC", 0, 0, 127 }, { "JoystickYRightCC", 0, 0, 127 },
        };

        std::vector<ParameterRow> rows;
        for (const auto& g : globals)
            rows.push_back (row (g.name, g.def, g.min, g.max));

        // Pads and knobs: eight of each per bank, three rows each.
        auto addBankRows = [&rows] (const char* kind, const char* const (&suffixes)[3], const int (&defaults)[3])
        {
            for (int i = 0; i < 16; ++i)
            {
                // For i = 9 the stem is 9 % 8 + 1 = 2 in bank B, so the pad's rows are
                // Pad2BankBNote, Pad2BankBCC and Pad2BankBPC at indexes 45 + 27 = 72 to 74.
                const auto stem = juce::String (kind) + juce::String (i % 8 + 1) + "Bank" + (i < 8 ? "A" : "B");
                for (int s = 0; s < 3; ++s)
                    rows.push_back (row (stem + suffixes[s], defaults[s], 0, 127));
            }
        };
        static const char* const padSuffixes[3] { "Note", "CC", "PC" };
        static const char* const knobSuffixes[3] { "CC", "Min", "Max" };
        addBankRows ("Pad", padSuffixes, { 60, 0, 0 });
        addBankRows ("Knob", knobSuffixes, { 0, 0, 127 });

        // Closes the table at index 141, after 45 globals, 48 pad rows and 48 knob rows.
        rows.push_back (row ("Reserve", 0, 0, 0));
        jassert ((int) rows.size() == numParameters);
        return rows;
    }

    std::vector<SysExMapping> makeCommandMap()
    {
        std::vector<SysExMapping> map;
        auto add = [&map] (juce::uint8 command, std::vector<juce::uint8> prefix, std::vector<int> parameters, bool wide = false)
        {
            map.push_back ({ command, std::move (prefix), std::move (parameters), wide });
        };

        add (0x47, {}, { 0 });
        add (0x48, {}, { 1 });
        add (0x4a, {}, { 2, 3, 4 });
        add (0x4d, {}, { 5 });
        add (0x4e, {}, { 6 });
        // Luminance reaches 255, which one 7-bit data byte cannot hold, so its row is wide.
        add (0x4b, {}, { luminance }, true);

        add (0x1c, {}, { 9 });
        add (0x1b, {}, { 10 });
        add (0x19, {}, { 11 });
        add (0x1a, {}, { 12 });
        add (0x49, {}, { 13 });
        add (0x1e, {}, { 14 });
        add (0x1f, {}, { 15 });

        // Commands 0x10 to 0x18 run parallel to indexes 16 to 24. Only 0x16 is wide: it carries
        // index 22, ArpTempo, whose maximum of 300 needs more than seven bits.
        for (int c = 0x10; c <= 0x18; ++c)
            add ((juce::uint8) c, {}, { arpSwitch + c - 0x10 }, c == 0x16);
        // ArpTrigger follows ArpSwing in the table, but its command lies outside the run above and
        // needs a row of its own.
        add (0x4c, {}, { 25 });
        add (0x44, {}, { internalSounds });
        add (0x45, {}, { knobBank });
        add (0x46, {}, { padBank });

        for (int e = 0; e < 8; ++e)
            add (0x34, { (juce::uint8) e }, { effectEQLow + e });
        // One command carries an axis's mode and three controller numbers: prefix 0 covers indexes
        // 37 to 40, prefix 1 covers 41 to 44.
        for (int a = 0; a < 2; ++a)
            add (0x41, { (juce::uint8) a }, { 37 + 4 * a, 38 + 4 * a, 39 + 4 * a, 40 + 4 * a });
        for (int p = 0; p < 16; ++p)
            add (0x40, { (juce::uint8) p }, { firstPad + 3 * p, firstPad + 1 + 3 * p, firstPad + 2 + 3 * p });
        // Unlike a pad, a knob is spread over three commands: the command selects CC, Min or Max
        // and the prefix selects the knob. Command 0x31 with prefix 2 carries 93 + 1 + 6 = 100,
        // which is Knob3BankAMin.
        for (int offset = 0; offset < 3; ++offset)
            for (int k = 0; k < 16; ++k)
                add ((juce::uint8) (0x30 + offset), { (juce::uint8) k }, { firstKnob + offset + 3 * k });

        jassert (map.size() == 100);
        return map;
    }

    /** Row of the command map carrying each parameter; -1 for none. */
    const std::vector<int>& mapRowOfParameter()
    {
        // Inverts the command map once, so that a look-up by parameter needs no search. No
        // parameter appears in two rows of the map, so no entry is overwritten.
        static const std::vector<int> rows = []
        {
            std::vector<int> r ((size_t) numParameters, -1);
            const auto& map = commandMap();
            for (size_t i = 0; i < map.size(); ++i)
                for (auto p : map[i].parameters)
                    r[(size_t) p] = (int) i;
            return r;
        }();
        return rows;
    }
}

bool SysExMapping::matches (int commandToMatch, const juce::uint8* payload, int length) const noexcept
{
    if (isEmpty() || commandToMatch != command || length < (int) prefix.size())
        return false;

    // A null payload still matches a command without a prefix, because this loop then does not
    // run.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (payload == nullptr || payload[i] != prefix[i])
            return false;
    return true;
}

const ParameterTable& parameterTable()
{
    // The keyboard's own values are kept as it reports them (a project file's are clamped).
    static const ParameterTable table (makeRows(), ParameterTable::DeviceValues::asSent);
    return table;
}

const std::vector<SysExMapping>& commandMap()
{
    static const std::vector<SysExMapping> map = makeCommandMap();
    return map;
}

const SysExMapping& sysExMappingFor (int index)
{
    static const SysExMapping none;
    if (! juce::isPositiveAndBelow (index, numParameters))
        return none;

    const int row = mapRowOfParameter()[(size_t) index];
    return row < 0 ? none : commandMap()[(size_t) row];
}

juce::MidiMessage makeParameterMessage (int index, const ParameterState& state, bool requestOnly)
{
    // Any parameter of a command yields the same message: index 3 builds command 0x4a with the
    // values of 2, 3 and 4, so the neighbours go out with their current state.
    const auto& mapping = sysExMappingFor (index);
    if (mapping.isEmpty())
        return {};

    // A Get consists of the command and this prefix alone; a Set appends the values.
    std::vector<juce::uint8> payload (mapping.prefix);
    if (! requestOnly)
    {
        for (auto parameter : mapping.parameters)
        {
            const int value = state.getValue (parameter);
            if (mapping.wide)
            {
                // The high byte goes first, matching the decoder: a tempo of 300 becomes 0x01 0x2C
                // before packing.
                const juce::uint8 bytes[2] { (juce::uint8) ((value >> 8) & 0xff), (juce::uint8) (value & 0xff) };
                juce::uint8 packed[3] {};
                const int n = YstrelProtocol::packYstrel7Bit (bytes, packed, 2);
                payload.insert (payload.end(), packed, packed + n);
            }
            else
            {
                // SysEx data bytes must stay below 0x80.
                payload.push_back ((juce::uint8) (value & 0x7f));
            }
        }
    }

    return YstrelProtocol::makeYstrelRawMessage (mapping.command, payload.data(), (int) payload.size());
}

bool decodeParameterMessage (int command, const juce::uint8* payload, int length, ParameterState& state)
{
    // Rows that share a command differ in their prefix, so at most one row fits a reply and the
    // search can end there.
    for (const auto& mapping : commandMap())
    {
        if (! mapping.matches (command, payload, length))
            continue;

        const int k = (int) mapping.prefix.size();
        if (mapping.wide)
        {
            // One packed 16-bit value is exactly three bytes; anything else is not a value reply.
            if (length - k != 3)
                return false;

            juce::uint8 decoded[2] {};
            if (YstrelProtocol::unpackYstrel7Bit (payload + k, decoded, 3, 2) < 2)
                return false;

            for (auto parameter : mapping.parameters)
                state.setFromDevice (parameter, decoded[0] * 256 + decoded[1]);
            return true;
        }

        // Values follow the prefix one byte each; a short reply leaves the missing ones alone.
        for (int j = 0; j < (int) mapping.parameters.size() && k + j < length; ++j)
            state.setFromDevice (mapping.parameters[(size_t) j], payload[k + j]);
        return true;
    }

    return false;
}

std::vector<int> buildSyncList()
{
    // One parameter is enough to stand for its command, since sysExMappingFor leads back to the
    // whole row. The 100 entries therefore cover 140 parameters.
    std::vector<int> list;
    for (const auto& mapping : commandMap())
        if (! mapping.isEmpty())
            list.push_back (mapping.parameters.front());
    return list;
}

} // namespace Lumenstation::Ystrel
