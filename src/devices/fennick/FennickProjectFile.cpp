/*
 * Converts sequencer projects to JSON and back, and keeps that JSON in files. The walk functions
 * name each record's members once and run with either a VarWriter or a VarReader, so both
 * directions share the same keys; note slots and songs are converted by hand beside them. Saving
 * goes from the records through toVar and an envelope to a temporary file that then replaces the
 * target. Loading reads a bounded file, checks the envelope, resets the project and only then lets
 * fromVar fill it. That order matters because fromVar leaves a field alone when its member is
 * missing.
 */
#include "FennickProjectFile.h"
#include "platform/BoundedFile.h"
#include "platform/SafeText.h"
#include <cmath>

namespace Lumenstation
{
namespace Fennick
{

juce::int64 integerOf (const juce::var& value)
{
    // These pass through at full width, with true as 1; the cut to the field's width happens in
    // stored().
    if (value.isInt() || value.isInt64() || value.isBool())
        return (juce::int64) value;
    if (value.isDouble())
    {
        // Only the low 16 bits are ever stored: reduce first so no double outside the integer
        // range is converted.
        const auto d = (double) value;
        // An infinity or NaN has no integer value, and fmod would hand NaN to the cast below.
        if (! std::isfinite (d))
            return 0;
        // Taking away multiples of 65536 leaves the low 16 bits as they were, and fmod keeps the
        // sign. For example 70000.9 is truncated to 70000 and reduced to 4464, while -3.7 becomes
        // -3.
        return (juce::int64) std::fmod (std::trunc (d), 65536.0);
    }
    // Reads leading digits only, so "12abc" gives 12 and a text without a number gives 0.
    if (value.isString())
        return value.toString().getLargeIntValue();
    return 0;
}

namespace
{
template <typename T>
T stored (const juce::var& value)
{
    // Going through an unsigned type makes narrowing wrap instead of clamp: in an unsigned
    // eight-bit field 300 is stored as 44 and -1 as 255.
    return (T) (juce::uint64) integerOf (value);
}

// Each record kind is described once as a walk over its JSON members; the writer and the reader
// are the two directions of it.
struct VarWriter
{
    // Reference counted, so a var made from it keeps the object alive after the writer is gone.
    juce::DynamicObject::Ptr object { new juce::DynamicObject() };

    template <typename T>
    static juce::var arrayOf (const T* values, int n)
    {
        juce::Array<juce::var> list;
        for (int i = 0; i < n; ++i)
            list.add ((int) values[i]);
        return list;
    }

    template <typename T>
    void scalar (const char* key, const T& value)           { object->setProperty (key, (int) value); }
    template <typename T>
    void array (const char* key, const T* values, int n)    { object->setProperty (key, arrayOf (values, n)); }
    void matrix (const char* key, const Byte (*rows)[maxSteps], int numRows)
    {
        juce::Array<juce::var> list;
        for (int r = 0; r < numRows; ++r)
            list.add (arrayOf (rows[r], maxSteps));
        object->setProperty (key, list);
    }
    // Picks the toVar overload by element type, which is how a project nests its tracks and a
    // track its patterns.
    template <typename Record>
    void records (const char* key, const Record* items, int n)
    {
        juce::Array<juce::var> list;
        for (int i = 0; i < n; ++i)
            list.add (toVar (items[i]));
        object->setProperty (key, list);
    }
};

struct VarReader
{
    // A reference, not a copy: the value must outlive the reader. Here each reader is a local of
    // the function that was handed the value.
    const juce::var& source;

    // Stops at the shorter of the two lengths. With n = 4, a list of two sets the first two values
    // and keeps the others, and a list of six loses its last two. A value that is no array changes
    // nothing, but a void element inside one is stored as 0.
    template <typename T>
    static void fill (const juce::var& list, T* values, int n)
    {
        if (auto* items = list.getArray())
            for (int i = 0; i < juce::jmin (n, items->size()); ++i)
                values[i] = stored<T> (items->getReference (i));
    }

    template <typename T>
    void scalar (const char* key, T& value)
    {
        // Looking up a missing key, or any key of a value that is no object, gives a void var, so
        // the field keeps what it had.
        const auto& member = source[key];
        if (! member.isVoid())
            value = stored<T> (member);
    }
    template <typename T>
    void array (const char* key, T* values, int n)          { fill (source[key], values, n); }
    void matrix (const char* key, Byte (*rows)[maxSteps], int numRows)
    {
        if (auto* items = source[key].getArray())
            for (int r = 0; r < juce::jmin (numRows, items->size()); ++r)
                fill (items->getReference (r), rows[r], maxSteps);
    }
    // Items are matched by position. An element that is not an object has no members to find, so
    // its record stays as it was and the following ones do not shift.
    template <typename Record>
    void records (const char* key, Record* items, int n)
    {
        if (auto* list = source[key].getArray())
            for (int i = 0; i < juce::jmin (n, list->size()); ++i)
                fromVar (items[i], list->getReference (i));
    }
};

// Pattern is deduced as const when writing and as mutable when reading, so one body serves both.
// The call order sets the member order in the file, while reading goes by key; renaming a key
// makes the reader pass over that member in files already saved. Notes are left to the PatternData
// overloads of toVar and fromVar.
template <typename Io, typename Pattern>
void walkPattern (Io& io, Pattern& p)
{
    io.array ("stepPages", p.stepPages, 4);
    io.scalar ("length", p.length);
    io.scalar ("playMode", p.playMode);
    io.scalar ("style", p.style);
    io.array ("custStyleSeq", p.custStyleSeq, 7);
    io.scalar ("octave", p.octave);
    io.scalar ("scale", p.scale);
    io.scalar ("scaleRoot", p.scaleRoot);
    io.scalar ("timeDivision", p.timeDivision);
}

template <typename Io, typename Track>
void walkTrack (Io& io, Track& t)
{
    io.scalar ("curPattern", t.curPattern);
    io.scalar ("seqArp", t.seqArp);
    io.scalar ("muteSolo", t.muteSolo);
    io.scalar ("swing", t.swing);
    io.scalar ("preset", t.preset);
    io.array ("presetConfig", t.presetConfig, numToneValues);
    io.scalar ("cvRouteVoice", t.cvRouteVoice);
    io.records ("patterns", t.patterns, numPatterns);
}

template <typename Io, typename Track>
void walkDrumTrack (Io& io, Track& t)
{
    io.scalar ("muteSolo", t.muteSolo);
    io.scalar ("swing", t.swing);
    io.scalar ("curPattern", t.curPattern);
    io.array ("presetConfig", t.presetConfig, numToneValues);
    io.records ("patterns", t.patterns, numPatterns);
}

template <typename Io, typename Pattern>
void walkDrumPattern (Io& io, Pattern& p)
{
    io.scalar ("length", p.length);
    io.array ("polyLength", p.polyLength, numDrumVoices);
    io.array ("randomTrack", p.randomTrack, numDrumVoices);
    io.array ("randomStep", p.randomStep, 8);
    io.scalar ("probability", p.probability);
    io.scalar ("flam", p.flam);
    io.scalar ("polymeter", p.polymeter);
    io.scalar ("stepSize", p.stepSize);
    io.array ("mute", p.mute, 2);
    io.array ("solo", p.solo, 2);
    io.scalar ("tempo", p.tempo);
    io.scalar ("swing", p.swing);
    io.scalar ("autoScroll", p.autoScroll);
    io.array ("totalAccentEn", p.totalAccentEn, 8);
    io.array ("accentValue", p.accentValue, 11);
    io.array ("reserved", p.reserved, 5);
    io.array ("autoCV", p.autoCV, maxSteps);
    // One inner list of maxSteps values for each drum voice.
    io.matrix ("active", p.active, numDrumVoices);
    io.matrix ("quantization", p.quantization, numDrumVoices);
}

template <typename Record, typename Walk>
juce::var written (const Record& record, Walk walk)
{
    VarWriter writer;
    walk (writer, record);
    return juce::var (writer.object.get());
}

template <typename Record, typename Walk>
void read (Record& record, const juce::var& value, Walk walk)
{
    VarReader reader { value };
    walk (reader, record);
}

// Treats a note slot as a plain run of bytes starting at pitch. The saved lists follow the
// declaration order of NoteData, so moving a member changes the meaning of existing files even
// though the size assert still holds.
const Byte* noteBytes (const NoteData& n) { return &n.pitch; }
Byte* noteBytes (NoteData& n)             { return &n.pitch; }
static_assert (sizeof (NoteData) == 12, "a note slot is its twelve bytes");
} // namespace

//==============================================================================
juce::var toVar (const PatternData& p)
{
    auto value = written (p, [] (auto& io, auto& r) { walkPattern (io, r); });
    juce::Array<juce::var> notes;
    for (auto& note : p.notes)
        notes.add (VarWriter::arrayOf (noteBytes (note), 12));
    // The object is there because written() has just built the value from one.
    value.getDynamicObject()->setProperty ("notes", notes);
    return value;
}

void fromVar (PatternData& p, const juce::var& value)
{
    read (p, value, [] (auto& io, auto& r) { walkPattern (io, r); });
    // A slot that is refused keeps its present note, and later slots keep their positions; numbers
    // after the twelfth are ignored.
    if (auto* notes = value["notes"].getArray())
        for (int i = 0; i < juce::jmin (numNoteSlots, notes->size()); ++i)
        {
            const auto& slot = notes->getReference (i);
            // A slot is taken whole or not at all.
            if (slot.isArray() && slot.size() >= 12)
                VarReader::fill (slot, noteBytes (p.notes[i]), 12);
        }
}

// The generic lambdas are needed because a function template's name cannot be passed as an
// argument before its types are known.
juce::var toVar (const TrackData& t)             { return written (t, [] (auto& io, auto& r) { walkTrack (io, r); }); }
void fromVar (TrackData& t, const juce::var& v)  { read (t, v, [] (auto& io, auto& r) { walkTrack (io, r); }); }
juce::var toVar (const DrumTrackData& t)         { return written (t, [] (auto& io, auto& r) { walkDrumTrack (io, r); }); }
void fromVar (DrumTrackData& t, const juce::var& v) { read (t, v, [] (auto& io, auto& r) { walkDrumTrack (io, r); }); }
juce::var toVar (const DrumPatternData& p)       { return written (p, [] (auto& io, auto& r) { walkDrumPattern (io, r); }); }
void fromVar (DrumPatternData& p, const juce::var& v) { read (p, v, [] (auto& io, auto& r) { walkDrumPattern (io, r); }); }

juce::var toVar (const ProjectData& project)
{
    VarWriter writer;
    writer.scalar ("index", project.index);
    writer.scalar ("version", project.version);
    writer.scalar ("bpm", project.bpm);
    writer.scalar ("swing", project.swing);
    writer.scalar ("curSong", project.curSong);

    juce::Array<juce::var> rows;
    // Nested as row, song, step, with each step a pair: pattern 3 and repeat 1 are written as
    // [3,1].
    for (auto& row : project.songs)
    {
        juce::Array<juce::var> songs;
        for (auto& song : row)
        {
            juce::Array<juce::var> steps;
            for (auto& step : song)
                steps.add (juce::Array<juce::var> { (int) step.pattern, (int) step.repeat });
            songs.add (steps);
        }
        rows.add (songs);
    }
    writer.object->setProperty ("songs", rows);
    writer.records ("tracks", project.tracks, numMelodicTracks);
    writer.object->setProperty ("drumTrack", toVar (project.drumTrack));
    return juce::var (writer.object.get());
}

void fromVar (ProjectData& project, const juce::var& value)
{
    VarReader reader { value };
    reader.scalar ("version", project.version);
    // Tests the field after storing, so it also catches a number whose kept low bits are all zero,
    // and a field that was 0 with no version in the value.
    if (project.version == 0)
        project.version = 1;
    reader.scalar ("bpm", project.bpm);
    reader.scalar ("swing", project.swing);
    reader.scalar ("curSong", project.curSong);

    // Each level is checked by itself, so a malformed row or song is skipped without disturbing
    // its neighbours.
    if (auto* rows = value["songs"].getArray())
        for (int r = 0; r < juce::jmin (numSongRows, rows->size()); ++r)
            if (auto* songs = rows->getReference (r).getArray())
                for (int s = 0; s < juce::jmin (numSongs, songs->size()); ++s)
                    if (auto* steps = songs->getReference (s).getArray())
                        for (int i = 0; i < juce::jmin (numSongSteps, steps->size()); ++i)
                        {
                            const auto& step = steps->getReference (i);
                            // Both numbers must be present, so a new pattern is never joined to an
                            // old repeat count.
                            if (step.isArray() && step.size() >= 2)
                            {
                                project.songs[r][s][i].pattern = stored<Byte> (step[0]);
                                project.songs[r][s][i].repeat = stored<Byte> (step[1]);
                            }
                        }

    reader.records ("tracks", project.tracks, numMelodicTracks);
    if (! value["drumTrack"].isVoid())
        fromVar (project.drumTrack, value["drumTrack"]);
}

//==============================================================================
namespace
{
// Used for writing and for checking, so the two sides cannot drift apart. A file whose version
// number is above formatVersion is refused on reading.
const char* const formatName = "FennickSequencer";
const char* const deviceName = "Fennick";
constexpr int formatVersion = 1;
} // namespace

juce::String projectFileText (const ProjectData& project)
{
    juce::DynamicObject::Ptr envelope (new juce::DynamicObject());
    envelope->setProperty ("format", formatName);
    envelope->setProperty ("formatVersion", formatVersion);
    envelope->setProperty ("device", deviceName);
    envelope->setProperty ("project", toVar (project));
    // The project's numbers are all written as ints, so the limit of 15 decimal places does not
    // affect them.
    return juce::JSON::toString (juce::var (envelope.get()), true, 15);
}

bool writeProjectFile (const ProjectData& project, const juce::File& file)
{
    if (file.isDirectory())
        return false;

    // Created beside the target, so the final step can be a rename within one folder. Its
    // destructor deletes a leftover temporary file on the early returns.
    juce::TemporaryFile temporary (file);
    const auto text = projectFileText (project);
    // Written as UTF-8 without a byte order mark, with line endings left alone.
    if (! temporary.getFile().replaceWithText (text, false, false, nullptr))
    {
        juce::Logger::writeToLog ("Fennick::writeProjectFile : cannot write " + temporary.getFile().getFullPathName());
        return false;
    }
    // The target is first touched here, so a failed write above leaves the previous file intact.
    if (! temporary.overwriteTargetFileWithTemporary())
    {
        juce::Logger::writeToLog ("Fennick::writeProjectFile : cannot replace " + file.getFullPathName());
        return false;
    }
    return true;
}

juce::String applyProjectFileText (ProjectData& project, const juce::String& text)
{
    // The framework's parser gets only text it handles safely (number literals it can hold,
    // limited nesting and size).
    juce::var parsed;
    if (auto r = SafeText::parseJson (text.toRawUTF8(), text.getNumBytesAsUTF8(), parsed, maxProjectFileBytes); r.failed())
        return "the text is not JSON that can be read: " + r.getErrorMessage();
    // Tested before the keys, since lookups in a non-object would only give void and report a
    // misleading reason.
    if (parsed.getDynamicObject() == nullptr)
        return "the text is not a JSON object";
    if (! parsed["format"].isString() || parsed["format"].toString() != formatName)
        return "the format is not " + juce::String (formatName);
    if (! parsed["device"].isString() || parsed["device"].toString() != deviceName)
        return "the device is not " + juce::String (deviceName);
    const auto& version = parsed["formatVersion"];
    // A double is compared directly because integerOf would reduce it: 65537.0 would come out as 1
    // and pass, and 1.5 would lose its fraction. A missing version counts as 0 and is accepted.
    if (version.isDouble() ? (double) version > formatVersion : integerOf (version) > formatVersion)
        return "the format version " + version.toString() + " is newer than this program's";
    if (parsed["project"].getDynamicObject() == nullptr)
        return "it holds no project";

    // No refusal can follow from here on, so changing the project may begin. The index is saved
    // across the reset because fromVar does not take it from the file.
    const auto index = project.index;
    // Without the reset, members absent from the file would keep values of the project loaded
    // before.
    resetProject (project);
    fromVar (project, parsed["project"]);
    project.index = index;
    return {};
}

bool readProjectFile (ProjectData& project, const juce::File& file)
{
    if (! file.existsAsFile())
    {
        juce::Logger::writeToLog ("Fennick::readProjectFile : no such file " + file.getFullPathName());
        return false;
    }
    juce::MemoryBlock bytes;
    // The limit applies to the raw bytes here, and the same constant limits the parser later.
    if (auto r = loadBoundedFile (file, (juce::int64) maxProjectFileBytes, bytes); r.failed())
    {
        juce::Logger::writeToLog ("Fennick::readProjectFile : " + file.getFullPathName() + " cannot be read: " + r.getErrorMessage());
        return false;
    }
    // The length is passed because the block carries no terminator; the 4 MiB limit (4194304
    // bytes) fits an int.
    const auto why = applyProjectFileText (project, juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize()));
    if (why.isNotEmpty())
        juce::Logger::writeToLog ("Fennick::readProjectFile : " + file.getFullPathName() + " refused: " + why);
    return why.isEmpty();
}

} // namespace Fennick
} // namespace Lumenstation
