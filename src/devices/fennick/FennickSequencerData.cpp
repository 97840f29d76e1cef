/*
 * Resets sequencer project data to defaults, converts it to and from packed byte images, and
 * derives a fingerprint and gate lengths from it. Each image has one template that walks the
 * fields in order; writeImage and readImage check the buffer size and then run that walk with a
 * writer or a reader. The functions taking a track number pick the melodic or the drum form.
 * computeFingerprint hashes the written images, so a field left out of a walk is neither stored
 * nor noticed as a change.
 */
#include "FennickSequencerData.h"
#include <cmath>
#include <cstring>

namespace Lumenstation
{
namespace Fennick
{

// Steps are packed sixteen to a word, lowest bit first: step 17 is bit 1 of stepPages[1]. A step
// out of range reads as off, and setStepOn ignores it.
bool PatternData::isStepOn (int step) const noexcept
{
    if (step < 0 || step >= maxSteps)
        return false;
    return (stepPages[step / 16] >> (step % 16)) & 1;
}

void PatternData::setStepOn (int step, bool on) noexcept
{
    if (step < 0 || step >= maxSteps)
        return;
    const auto bit = (juce::uint16) (1u << (step % 16));
    stepPages[step / 16] = (juce::uint16) (on ? (stepPages[step / 16] | bit) : (stepPages[step / 16] & ~bit));
}

//==============================================================================
namespace
{
const Byte defaultToneValues[numToneValues] = { 127, 0, 0, 0, 0, 0, 64, 64 };
}

// Assigning {} first also clears the reserved bytes, which are part of the pattern image and so of
// the fingerprint. Entry 11 of GateLengthTable is 0.5 + 4/8, one full step.
void resetNote (NoteData& note)
{
    note = {};
    note.velocity = 127;
    note.gateStart = gateStartNone;
    note.gateLength = 11;
    note.timeShift = 50;
    note.randPitch = 100;
}

void resetPattern (PatternData& pattern)
{
    std::memset (pattern.stepPages, 0, sizeof (pattern.stepPages));
    pattern.length = 16;
    pattern.playMode = 1;
    pattern.style = 0;
    pattern.octave = 1;
    pattern.scale = 7;
    pattern.scaleRoot = 0;
    pattern.timeDivision = 4;
    std::memset (pattern.custStyleSeq, 0, sizeof (pattern.custStyleSeq));
    for (auto& note : pattern.notes)
        resetNote (note);
}

void resetTrack (TrackData& track)
{
    track.curPattern = 0;
    track.seqArp = 0;
    track.muteSolo = 0;
    track.swing = 50;
    track.preset = 0;
    std::memcpy (track.presetConfig, defaultToneValues, sizeof (defaultToneValues));
    track.cvRouteVoice = 0;
    for (auto& pattern : track.patterns)
        resetPattern (pattern);
}

void resetDrumPattern (DrumPatternData& pattern)
{
    // The two header bytes survive the reset: they are saved, the whole struct is zeroed, and they
    // are put back. The memset also means the struct must stay plain data.
    const Byte header[2] = { pattern.header[0], pattern.header[1] };
    std::memset (&pattern, 0, sizeof (pattern));
    std::memcpy (pattern.header, header, sizeof (header));
    pattern.length = 16;
    // memset sets each byte, so every voice gets a length of 16.
    std::memset (pattern.polyLength, 16, sizeof (pattern.polyLength));
    pattern.probability = 100;
    pattern.stepSize = 4;
    std::memset (pattern.mute, 0xff, sizeof (pattern.mute));
    std::memset (pattern.solo, 0xff, sizeof (pattern.solo));
    pattern.swing = 50;
}

void resetDrumTrack (DrumTrackData& track)
{
    track.muteSolo = 0;
    track.swing = 50;
    std::memcpy (track.presetConfig, defaultToneValues, sizeof (defaultToneValues));
    track.curPattern = 0;
    for (auto& pattern : track.patterns)
        resetDrumPattern (pattern);
}

// Leaves project.index as it was, so a reset project keeps its number.
void resetProject (ProjectData& project)
{
    project.version = 1;
    project.bpm = 100;
    project.swing = 50;
    project.curSong = 0;
    for (auto& row : project.songs)
        for (auto& song : row)
            for (auto& step : song)
                step = { 0, 1 };
    for (auto& track : project.tracks)
        resetTrack (track);
    resetDrumTrack (project.drumTrack);
}

// Gives null for the drum track as well as for invalid numbers, so callers test for
// drumTrackNumber separately.
TrackData* trackOf (ProjectData& project, int i) noexcept
{
    return i >= 0 && i < numMelodicTracks ? &project.tracks[i] : nullptr;
}

const TrackData* trackOf (const ProjectData& project, int i) noexcept
{
    return i >= 0 && i < numMelodicTracks ? &project.tracks[i] : nullptr;
}

//==============================================================================
// Each image is described once, as a walk over its fields; the writer and the reader are the two
// directions of the same walk, so they cannot disagree on the layout.
namespace
{
// Neither this nor the reader checks bounds; writeImage and readImage compare the size before a
// walk begins. The methods of both must keep matching names, since the walks call them on either
// type.
struct ImageWriter
{
    Byte* p;
    void byte (Byte v)                     { *p++ = v; }
    void bytes (const Byte* v, int n)      { std::memcpy (p, v, (size_t) n); p += n; }
    // The image formats mix byte orders: 0x0102 is stored as 02 01 by lowFirst and as 01 02 by
    // highFirst.
    void lowFirst (juce::uint16 v)         { byte ((Byte) (v & 0xff)); byte ((Byte) (v >> 8)); }
    void highFirst (juce::uint16 v)        { byte ((Byte) (v >> 8)); byte ((Byte) (v & 0xff)); }
};

struct ImageReader
{
    const Byte* p;
    void byte (Byte& v)                    { v = *p++; }
    void bytes (Byte* v, int n)            { std::memcpy (v, p, (size_t) n); p += n; }
    void lowFirst (juce::uint16& v)        { v = (juce::uint16) (p[0] | (p[1] << 8)); p += 2; }
    void highFirst (juce::uint16& v)       { v = (juce::uint16) ((p[0] << 8) | p[1]); p += 2; }
};

// Project is deduced as const when writing and non-const when reading, so one template serves
// both. The order of the calls is the byte layout: moving a line changes the format, and images
// written before would be misread. project.index is not included.
template <typename Io, typename Project>
void headerImage (Io& io, Project& project)
{
    io.lowFirst (project.version);
    for (auto& row : project.songs)
        for (auto& song : row)
            for (auto& step : song)
            {
                io.byte (step.pattern);
                io.byte (step.repeat);
            }
    io.lowFirst (project.bpm);
    io.byte (project.swing);
    io.byte (project.curSong);
}

template <typename Io, typename Track>
void trackHeaderImage (Io& io, Track& track)
{
    io.byte (track.curPattern);
    io.byte (track.seqArp);
    io.byte (track.muteSolo);
    io.byte (track.swing);
    io.byte (track.preset);
    io.bytes (track.presetConfig, numToneValues);
    io.byte (track.cvRouteVoice);
}

// The order differs from the melodic header, with presetConfig first and curPattern last, so the
// two images are not interchangeable.
template <typename Io, typename Track>
void drumTrackHeaderImage (Io& io, Track& track)
{
    io.bytes (track.presetConfig, numToneValues);
    io.byte (track.swing);
    io.byte (track.muteSolo);
    io.byte (track.curPattern);
}

template <typename Io, typename Pattern>
void patternImage (Io& io, Pattern& pattern)
{
    // The step words go high byte first, unlike the words of the project header.
    for (auto& word : pattern.stepPages)
        io.highFirst (word);
    io.byte (pattern.length);
    io.byte (pattern.playMode);
    io.byte (pattern.style);
    io.bytes (pattern.custStyleSeq, 7);
    io.byte (pattern.octave);
    io.byte (pattern.scale);
    io.byte (pattern.scaleRoot);
    io.byte (pattern.timeDivision);
    for (auto& note : pattern.notes)
    {
        io.byte (note.pitch);
        io.byte (note.velocity);
        io.byte (note.gateStart);
        io.byte (note.gateLength);
        io.byte (note.timeShift);
        io.byte (note.randGate);
        io.byte (note.randPitch);
        io.byte (note.type);
        io.byte (note.step);
        io.byte (note.order);
        io.bytes (note.reserved, 2);
    }
}

// Covers the header and reserved bytes too, so a pattern that is read and written again keeps them
// unchanged.
template <typename Io, typename Pattern>
void drumPatternImage (Io& io, Pattern& pattern)
{
    io.bytes (pattern.header, 2);
    for (auto& voice : pattern.active)
        io.bytes (voice, maxSteps);
    for (auto& voice : pattern.quantization)
        io.bytes (voice, maxSteps);
    io.bytes (pattern.autoCV, maxSteps);
    io.byte (pattern.length);
    io.bytes (pattern.polyLength, numDrumVoices);
    io.bytes (pattern.randomTrack, numDrumVoices);
    io.bytes (pattern.randomStep, 8);
    io.byte (pattern.tempo);
    io.byte (pattern.swing);
    io.byte (pattern.probability);
    io.byte (pattern.flam);
    io.byte (pattern.polymeter);
    io.byte (pattern.stepSize);
    io.byte (pattern.autoScroll);
    io.bytes (pattern.mute, 2);
    io.bytes (pattern.solo, 2);
    io.bytes (pattern.totalAccentEn, 8);
    io.bytes (pattern.accentValue, 11);
    io.bytes (pattern.reserved, 5);
}

// Returns the number of bytes written, or 0 without touching dest when it is null or too small.
template <typename Record, typename Walk>
int writeImage (const Record& record, Byte* dest, int capacity, int size, Walk walk)
{
    if (dest == nullptr || capacity < size)
        return 0;
    ImageWriter writer { dest };
    walk (writer, record);
    // Catches, in debug builds, a size constant that no longer matches the fields its walk visits.
    jassert (writer.p == dest + size);
    return size;
}

template <typename Record, typename Walk>
bool readImage (Record& record, const Byte* source, int length, int size, Walk walk)
{
    // A short source is refused before the first field is read, so the record stays unchanged. A
    // longer one is accepted and the extra bytes are ignored. Field values are taken as they come,
    // so users of an index such as curPattern have to clamp it.
    if (source == nullptr || length < size)
        return false;
    ImageReader reader { source };
    walk (reader, record);
    jassert (reader.p == source + size);
    return true;
}

// A function template cannot be passed as an argument without fixing its types; the generic lambda
// lets each call deduce them from the reader or writer and the record.
#define LUMEN_FENNICK_WALK(name) [] (auto& io, auto& record) { name (io, record); }
} // namespace

int writeHeaderImage (const ProjectData& p, Byte* dest, int capacity)
{
    return writeImage (p, dest, capacity, headerImageSize, LUMEN_FENNICK_WALK (headerImage));
}

bool readHeaderImage (ProjectData& p, const Byte* source, int length)
{
    return readImage (p, source, length, headerImageSize, LUMEN_FENNICK_WALK (headerImage));
}

int writePatternImage (const PatternData& p, Byte* dest, int capacity)
{
    return writeImage (p, dest, capacity, patternImageSize, LUMEN_FENNICK_WALK (patternImage));
}

bool readPatternImage (PatternData& p, const Byte* source, int length)
{
    return readImage (p, source, length, patternImageSize, LUMEN_FENNICK_WALK (patternImage));
}

int writeDrumPatternImage (const DrumPatternData& p, Byte* dest, int capacity)
{
    return writeImage (p, dest, capacity, drumPatternImageSize, LUMEN_FENNICK_WALK (drumPatternImage));
}

bool readDrumPatternImage (DrumPatternData& p, const Byte* source, int length)
{
    return readImage (p, source, length, drumPatternImageSize, LUMEN_FENNICK_WALK (drumPatternImage));
}

// An unknown track number gives 0, matching the 0 that writeTrackHeaderImage returns for it.
int trackHeaderImageSizeOf (int t) noexcept
{
    if (t >= 0 && t < numMelodicTracks)
        return trackHeaderImageSize;
    return t == drumTrackNumber ? drumTrackHeaderImageSize : 0;
}

int patternImageSizeOf (int t) noexcept
{
    if (t >= 0 && t < numMelodicTracks)
        return patternImageSize;
    return t == drumTrackNumber ? drumPatternImageSize : 0;
}

int writeTrackHeaderImage (const ProjectData& project, int t, Byte* dest, int capacity)
{
    if (auto* track = trackOf (project, t))
        return writeImage (*track, dest, capacity, trackHeaderImageSize, LUMEN_FENNICK_WALK (trackHeaderImage));
    if (t == drumTrackNumber)
        return writeImage (project.drumTrack, dest, capacity, drumTrackHeaderImageSize, LUMEN_FENNICK_WALK (drumTrackHeaderImage));
    return 0;
}

bool readTrackHeaderImage (ProjectData& project, int t, const Byte* source, int length)
{
    if (auto* track = trackOf (project, t))
        return readImage (*track, source, length, trackHeaderImageSize, LUMEN_FENNICK_WALK (trackHeaderImage));
    if (t == drumTrackNumber)
        return readImage (project.drumTrack, source, length, drumTrackHeaderImageSize, LUMEN_FENNICK_WALK (drumTrackHeaderImage));
    return false;
}

int writePatternImageOf (const ProjectData& project, int t, int p, Byte* dest, int capacity)
{
    // The pattern number is checked before it indexes either kind of track; a bad pattern or track
    // number writes nothing and returns 0.
    if (p < 0 || p >= numPatterns)
        return 0;
    if (auto* track = trackOf (project, t))
        return writePatternImage (track->patterns[p], dest, capacity);
    return t == drumTrackNumber ? writeDrumPatternImage (project.drumTrack.patterns[p], dest, capacity) : 0;
}

bool readPatternImageOf (ProjectData& project, int t, int p, const Byte* source, int length)
{
    if (p < 0 || p >= numPatterns)
        return false;
    if (auto* track = trackOf (project, t))
        return readPatternImage (track->patterns[p], source, length);
    // The comparison comes first, so drum data is read only for the drum track number; any other
    // leftover number returns false.
    return t == drumTrackNumber && readDrumPatternImage (project.drumTrack.patterns[p], source, length);
}

// Hashes the images in a fixed order, so equal contents give equal results. The track headers hold
// curPattern and muteSolo, so changing those alters the fingerprint as well as editing notes does.
juce::uint64 computeFingerprint (const ProjectData& project)
{
    juce::uint64 h = 0x14650FB0739D0383ull;
    // Shared by all the images, so headerImageSize must be at least as large as each of them: a
    // writer without enough room returns 0, and its image would drop out of the hash unnoticed.
    Byte buffer[headerImageSize];
    const auto add = [&h, &buffer] (int n)
    {
        // Xor then multiply for each byte, in the manner of FNV-1a, which makes the result depend
        // on byte order as well as on values.
        for (int i = 0; i < n; ++i)
            h = (h ^ buffer[i]) * 0x100000001B3ull;
    };

    add (writeHeaderImage (project, buffer, headerImageSize));
    for (int t = 0; t < numTrackBlocks; ++t)
        add (writeTrackHeaderImage (project, t, buffer, headerImageSize));
    for (int t = 0; t < numTrackBlocks; ++t)
        for (int p = 0; p < numPatterns; ++p)
            add (writePatternImageOf (project, t, p, buffer, headerImageSize));
    return h;
}

//==============================================================================
float GateLengthTable::lengthOf (int i) noexcept
{
    i = juce::jlimit (0, size - 1, i);
    double exact;
    if (i <= 7)       exact = (i + 1) / 16.0;
    else if (i <= 27) exact = 0.5 + (i - 7) / 8.0;
    else if (i <= 47) exact = 3.0 + (i - 27) / 4.0;
    else if (i <= 95) exact = 8.0 + (i - 47) / 2.0;
    else              exact = 32.0 + (i - 95);
    // Two decimals, halves to the even digit: 0.125 -> 0.12, 0.375 -> 0.38.
    return (float) (std::nearbyint (exact * 100.0) / 100.0);
}

// Compares every entry below count, and never beyond the table. The strict comparison keeps the
// lower index on a tie: 3.125 lies midway between 3.0 and 3.25 and gives 27. A count of 1 or less
// gives 0.
int GateLengthTable::nearestIndex (float steps, int count) noexcept
{
    int best = 0;
    for (int i = 1; i < juce::jmin (count, size); ++i)
        if (std::abs (lengthOf (i) - steps) < std::abs (lengthOf (best) - steps))
            best = i;
    return best;
}

} // namespace Fennick
} // namespace Lumenstation
