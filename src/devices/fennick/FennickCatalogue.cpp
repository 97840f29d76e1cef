/*
 * Describes the device's parameters and the block messages that carry them. Two handwritten lists
 * are the source: runs gives names, defaults and ranges, and makeBlocks gives the order of the
 * values in each message. makeTable expands the runs into one row per parameter, then walks the
 * blocks to tell the rows where their values travel. The two lists are tied together by parameter
 * index alone, so a change to one has to be matched in the other. Both results are built on first
 * use and shared from then on.
 */
#include "FennickCatalogue.h"

namespace Lumenstation
{
namespace Fennick
{

namespace
{
    /** A run of consecutive parameters: a name whose '#' is replaced by 1..count (a plain name
        when count is 1), one default and one range for all of them. */
    struct Run
    {
        const char* name;
        // The initialisers below rely on this order: { "Track#BaseNote", 4, 60, 0, 127 } makes
        // Track1BaseNote to Track4BaseNote with default 60 and range 0 to 127.
        int count, defaultValue, minimum, maximum;
    };

    // A run's place in this list decides its parameters' indices: the first run takes 0 to 3,
    // DrumMidiChannelInput 4, the next run 5 to 8. Inserting, removing or resizing a run shifts
    // the indices after it, and the numbers in makeBlocks would then mean other parameters. The
    // names matter too: settings files store values under them, so a renamed parameter is no
    // longer found in files saved before.
    const Run runs[] = {
        { "Track#MidiChannelInput", 4, 0, 0, 16 },  { "DrumMidiChannelInput", 1, 0, 0, 16 },
        { "Track#MidiChannelOutput", 4, 0, 0, 16 }, { "DrumMidiChannelOutput", 1, 0, 0, 16 },
        { "MetronomeCount", 1, 0, 0, 2 },           { "MetronomeDivision", 1, 2, 0, 7 },
        { "MetronomeSignature", 1, 4, 1, 16 },      { "MidiKnobAcceleration", 1, 0, 0, 2 },
        { "MidiAfterTouchCurve", 1, 0, 0, 2 },      { "MidiVelocityCurve", 1, 0, 0, 2 },
        { "MidiTransportSend", 1, 0, 0, 3 },        { "MidiTransportReceive", 1, 0, 0, 3 },
        { "MidiClockSend", 1, 0, 0, 1 },            { "MidiClockReceive", 1, 0, 0, 1 },
        { "MidiOut2", 1, 0, 0, 1 },                 { "MidiSyncSequencer", 1, 0, 0, 1 },
        { "MidiFixedVelocity", 1, 0, 0, 1 },        { "MidiFixedValue", 1, 127, 0, 127 },
        { "MidiFootSwitch", 1, 0, 0, 1 },           { "SyncClockRate", 1, 0, 0, 4 },
        { "SyncClockSource", 1, 0, 0, 3 },          { "ThroughMidi2Usb", 1, 0, 0, 1 },
        { "ThroughUsb2Midi", 1, 0, 0, 1 },          { "MiscBrightness", 1, 1, 0, 2 },
        { "MiscTranspose", 1, 0, 0, 1 },            { "GlobalCVType", 1, 0, 0, 1 },
        { "GlobalShiftTime", 1, 0, 0, 1 },          { "GlobalGate", 1, 0, 0, 1 },
        { "GlobalPitchBend", 1, 0, 0, 24 },         { "cvRouteVoice#", 4, 0, 0, 4 },
        { "VolumeMaster", 1, 127, 0, 127 },         { "VolumeTrack#", 4, 127, 0, 127 },
        { "VolumeDrum", 1, 127, 0, 127 },           { "VolumeMetronome", 1, 127, 0, 127 },
        { "InternalSounds", 1, 0, 0, 1 },           { "KnobBank", 1, 0, 0, 1 },
        { "GlobalChannel", 1, 16, 0, 16 },
        { "EffectFilter", 1, 0, 0, 127 },           { "EffectResonance", 1, 0, 0, 127 },
        { "EffectReverb", 1, 0, 0, 127 },           { "EffectChorus", 1, 0, 0, 127 },
        { "EffectAttack", 1, 0, 0, 127 },           { "EffectRelease", 1, 0, 0, 127 },
        { "EffectEQLow", 1, 0, 0, 127 },            { "EffectEQHigh", 1, 0, 0, 127 },
        { "DrumMapMode", 1, 0, 0, 1 },              { "DrumMapLowNote", 1, 0, 0, 127 },
        { "DrumMapTrack#", 10, 0, 0, 127 },
        { "Track#PitchCv", 4, 0, 0, 2 },            { "Track#BaseNote", 4, 60, 0, 127 },
        { "Track#GateCv", 4, 0, 0, 2 },             { "Track#ModCv", 4, 0, 0, 1 },
        { "Track#ModCvMax", 4, 0, 0, 9 },           { "Track#PitchBend", 4, 0, 0, 23 },
        { "DrumGateTrigger", 1, 0, 0, 2 },          { "DrumGateAccent", 1, 0, 0, 25 },
        { "Knob#BankAPort", 8, 2, 0, 2 },           { "Knob#BankBPort", 8, 2, 0, 2 },
        { "Knob#BankAChannel", 8, 16, 0, 16 },      { "Knob#BankBChannel", 8, 16, 0, 16 },
        { "Knob#BankACC", 8, 0, 0, 127 },           { "Knob#BankBCC", 8, 0, 0, 127 },
        { "Knob#BankACCMin", 8, 0, 0, 127 },        { "Knob#BankBCCMin", 8, 0, 0, 127 },
        { "Knob#BankACCMax", 8, 0, 0, 127 },        { "Knob#BankBCCMax", 8, 0, 0, 127 },
        { "Reserve", 1, 0, 0, 127 },
    };

    // Both ends are included, so span (10, 12) holds three indices.
    std::vector<int> span (int first, int last)
    {
        std::vector<int> p;
        for (int i = first; i <= last; ++i)
            p.push_back (i);
        return p;
    }

    // A block's place in this list is its block index, and a parameter's place inside its block
    // decides its offset, so neither can be reordered freely. Reserve holds a slot open: in { 27,
    // reserveParameter, 28 } it keeps 28 at offset 2. Each index from 0 to 174 has to stand in
    // exactly one block.
    std::vector<ParameterBlock> makeBlocks()
    {
        return {
            { 0x74, { 0x10 }, span (0, 4) },    { 0x74, { 0x11 }, span (5, 9) },
            { 0x74, { 0x12 }, span (10, 12) },  { 0x74, { 0x14 }, span (13, 24) },
            { 0x1a, {}, { 25 } },               { 0x1b, {}, { 26 } },
            { 0x28, {}, { 27, reserveParameter, 28 } },
            { 0x74, { 0x40 }, { 29, 30, reserveParameter } },
            { 0x74, { 0x22 }, span (31, 33) },  { 0x11, {}, { 34 } },
            { 0x74, { 0x2a }, span (35, 38) },  { 0x74, { 0x2b }, span (39, 45) },
            { 0x74, { 0x08 }, { 46 } },         { 0x74, { 0x24 }, { 47 } },
            { 0x74, { 0x25 }, { 48 } },         { 0x74, { 0x41 }, span (49, 56) },
            { 0x74, { 0x21 }, span (57, 68) },  { 0x74, { 0x15 }, span (69, 72) },
            { 0x74, { 0x16 }, span (73, 76) },  { 0x74, { 0x17 }, span (77, 80) },
            { 0x74, { 0x18 }, span (81, 84) },  { 0x74, { 0x19 }, span (85, 88) },
            { 0x74, { 0x1a }, span (89, 92) },  { 0x74, { 0x1b }, { 93 } },
            { 0x74, { 0x23 }, { 94 } },
            { 0x74, { 0x1d, 0x00 }, span (95, 102) },  { 0x74, { 0x1d, 0x01 }, span (103, 110) },
            { 0x74, { 0x1e, 0x00 }, span (111, 118) }, { 0x74, { 0x1e, 0x01 }, span (119, 126) },
            { 0x74, { 0x1c, 0x00 }, span (127, 134) }, { 0x74, { 0x1c, 0x01 }, span (135, 142) },
            { 0x74, { 0x1f, 0x00 }, span (143, 150) }, { 0x74, { 0x1f, 0x01 }, span (151, 158) },
            { 0x74, { 0x20, 0x00 }, span (159, 166) }, { 0x74, { 0x20, 0x01 }, span (167, 174) },
        };
    }

    ParameterTable makeTable()
    {
        std::vector<ParameterRow> rows;
        for (const auto& run : runs)
        {
            for (int i = 1; i <= run.count; ++i)
            {
                ParameterRow row;
                row.key = run.count == 1 ? juce::String (run.name)
                                         : juce::String (run.name).replace ("#", juce::String (i));
                row.defaultValue = run.defaultValue;
                row.minimum = run.minimum;
                row.maximum = run.maximum;
                rows.push_back (row);
            }
        }
        // Checked in debug builds before the blocks index into rows: with too few rows, the writes
        // below would land outside the vector.
        jassert ((int) rows.size() == numParameters);

        const auto& blocks = parameterBlocks();
        for (int b = 0; b < (int) blocks.size(); ++b)
        {
            const auto& block = blocks[(size_t) b];
            for (int j = 0; j < (int) block.parameters.size(); ++j)
            {
                const int p = block.parameters[(size_t) j];
                // Reserve appears in two blocks, so no single place would be right for it; its row
                // keeps the block and offset it was made with.
                if (p != reserveParameter)
                {
                    rows[(size_t) p].block = b;
                    // The offset counts the fixed bytes as well, since they lead the payload:
                    // parameter 97 is third in block 25, behind two fixed bytes, so its offset is
                    // 2 + 2 = 4.
                    rows[(size_t) p].offset = block.numFixed() + j;
                }
            }
        }

        // What the device reports is kept as it is, in range or not, and goes back unchanged
        // with the next set of its block; a settings file's values are clamped on loading.
        return ParameterTable (std::move (rows), ParameterTable::DeviceValues::asSent);
    }
}

const std::vector<ParameterBlock>& parameterBlocks()
{
    // makeTable calls this while the parameter table is still being built, so makeBlocks must not
    // ask for parameterTable() in turn.
    static const std::vector<ParameterBlock> blocks = makeBlocks();
    return blocks;
}

const ParameterTable& parameterTable()
{
    static const ParameterTable table = makeTable();
    return table;
}

int blockOfParameter (int parameter)
{
    // The bound is reserveParameter rather than numParameters: 174 is the last index looked up,
    // and 175 gives -1.
    if (! juce::isPositiveAndBelow (parameter, reserveParameter))
        return -1;
    return parameterTable()[parameter].block;
}

std::vector<int> syncBlockList()
{
    std::vector<int> list;
    list.reserve ((size_t) numBlocks);
    for (const auto& block : parameterBlocks())
    {
        for (int p : block.parameters)
        {
            if (p != reserveParameter)
            {
                // One parameter is enough to name a block, so the search stops at the first: block
                // 6 gives 27 and block 7 gives 29. A block of nothing but Reserve would add no
                // entry, and the list would no longer line up with the block indices.
                list.push_back (p);
                break;
            }
        }
    }
    return list;
}

} // namespace Fennick
} // namespace Lumenstation
