#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{
namespace Fennick
{

using Byte = juce::uint8;

constexpr int numMelodicTracks = 4;
constexpr int numSongRows = 5;          // the four melodic tracks, then the drum track
constexpr int numSongs = 16;
constexpr int numSongSteps = 16;
constexpr int numPatterns = 16;
constexpr int numNoteSlots = 128;
constexpr int maxSteps = 64;
constexpr int maxNotesPerStep = 8;
constexpr int numDrumVoices = 10;
constexpr int numToneValues = 8;

/** One step of a song: pattern 0 = empty, 1..16 = pattern 1..16 of the row's track; repeat 1..5. */
struct SongStep
{
    Byte pattern;
    Byte repeat;
};

/** One note slot, twelve bytes in device order. A slot is in use when its type is not 0. */
struct NoteData
{
    Byte pitch, velocity, gateStart, gateLength, timeShift, randGate, randPitch, type, step, order;
    Byte reserved[2];

    bool inUse() const noexcept { return type != 0; }
};

enum NoteType : Byte { noteInvalid = 0, noteNote = 1, noteRest = 2, noteTie = 3 };
constexpr Byte gateStartNone = 255;

struct PatternData
{
    juce::uint16 stepPages[4];   // step s = bit (s % 16) of word s / 16
    Byte length, playMode, style, octave, scale, scaleRoot, timeDivision;
    Byte custStyleSeq[7];
    NoteData notes[numNoteSlots];

    bool isStepOn (int step) const noexcept;
    void setStepOn (int step, bool on) noexcept;
};

struct TrackData
{
    Byte curPattern, seqArp, muteSolo, swing, preset;
    Byte presetConfig[numToneValues];
    Byte cvRouteVoice;
    PatternData patterns[numPatterns];
};

struct DrumPatternData
{
    Byte header[2];   // carried unchanged between device and record; reset leaves them alone
    Byte length;
    Byte polyLength[numDrumVoices];
    Byte randomTrack[numDrumVoices];
    Byte randomStep[8];
    Byte probability, flam, polymeter, stepSize;
    Byte mute[2], solo[2];
    Byte tempo, swing, autoScroll;
    Byte totalAccentEn[8];
    Byte accentValue[11];
    Byte reserved[5];
    Byte autoCV[maxSteps];
    Byte active[numDrumVoices][maxSteps];
    Byte quantization[numDrumVoices][maxSteps];
};

struct DrumTrackData
{
    Byte muteSolo, swing;
    Byte presetConfig[numToneValues];
    Byte curPattern;
    DrumPatternData patterns[numPatterns];
};

/** The whole sequencer project as one plain record; editors hold pointers into it, so it is
    only ever changed in place. */
struct ProjectData
{
    Byte index;   // the project number 0..15; in no image
    juce::uint16 version, bpm;
    Byte swing, curSong;
    SongStep songs[numSongRows][numSongs][numSongSteps];
    TrackData tracks[numMelodicTracks];
    DrumTrackData drumTrack;
};

constexpr Byte muteBit = 0x01, soloBit = 0x02;

// Sizes of the device byte images.
constexpr int headerImageSize = 2566;
constexpr int trackHeaderImageSize = 14;
constexpr int drumTrackHeaderImageSize = 11;
constexpr int patternImageSize = 1558;
constexpr int drumPatternImageSize = 1410;
/** Track number of the drum track in block addressing. */
constexpr int drumTrackNumber = 4;
constexpr int numTrackBlocks = 5;

void resetProject (ProjectData&);
void resetTrack (TrackData&);
void resetPattern (PatternData&);
void resetNote (NoteData&);
void resetDrumTrack (DrumTrackData&);
void resetDrumPattern (DrumPatternData&);

/** Melodic track i (0..3) of the project, or null for any other number. */
TrackData* trackOf (ProjectData&, int i) noexcept;
const TrackData* trackOf (const ProjectData&, int i) noexcept;

/** The image writers return the bytes written (the block size), or 0 when the destination is
    null or smaller than the block. The readers leave the record unchanged and return false when
    the source is null or shorter than the block; otherwise they read the whole block. */
int writeHeaderImage (const ProjectData&, Byte* dest, int capacity);
bool readHeaderImage (ProjectData&, const Byte* source, int length);
int writePatternImage (const PatternData&, Byte* dest, int capacity);
bool readPatternImage (PatternData&, const Byte* source, int length);
int writeDrumPatternImage (const DrumPatternData&, Byte* dest, int capacity);
bool readDrumPatternImage (DrumPatternData&, const Byte* source, int length);

/** Block addressing: track t = 0..3 melodic (14-byte header), 4 = drum (11 bytes); pattern
    p = 0..15. Any other t or p writes and reads nothing. */
int trackHeaderImageSizeOf (int t) noexcept;
int patternImageSizeOf (int t) noexcept;
int writeTrackHeaderImage (const ProjectData&, int t, Byte* dest, int capacity);
bool readTrackHeaderImage (ProjectData&, int t, const Byte* source, int length);
int writePatternImageOf (const ProjectData&, int t, int p, Byte* dest, int capacity);
bool readPatternImageOf (ProjectData&, int t, int p, const Byte* source, int length);

/** 64-bit fingerprint over every device image of the project (not the project number). */
juce::uint64 computeFingerprint (const ProjectData&);

/** Gate lengths in steps, indexes 0..127 (gate start uses 0..11). */
struct GateLengthTable
{
    static constexpr int size = 128;
    /** The length of index i, clamped into the table. */
    static float lengthOf (int i) noexcept;
    /** The index below count whose length is nearest to the value (the lower one on a tie). */
    static int nearestIndex (float steps, int count = size) noexcept;
};

/** Step count used for views, hit tests and painting: a stored length clamped to 1..64. */
inline int usableSteps (int storedLength) noexcept { return juce::jlimit (1, maxSteps, storedLength); }

} // namespace Fennick
} // namespace Lumenstation
