#pragma once

#include "FennickSequencerData.h"

namespace Lumenstation
{
namespace Fennick
{

/** JSON values of the sequencer records, members in file order. */
juce::var toVar (const ProjectData&);
juce::var toVar (const TrackData&);
juce::var toVar (const PatternData&);
juce::var toVar (const DrumTrackData&);
juce::var toVar (const DrumPatternData&);

/** Updates a record from a JSON value: members that are missing keep the field's value, short
    arrays fill what they give, numbers are stored in the field's width. The project's "index"
    is never read. */
void fromVar (ProjectData&, const juce::var&);
void fromVar (TrackData&, const juce::var&);
void fromVar (PatternData&, const juce::var&);
void fromVar (DrumTrackData&, const juce::var&);
void fromVar (DrumPatternData&, const juce::var&);

/** A JSON value as the integer stored in a field: whole numbers of any size or sign keep their
    low bits, texts are read as numbers, anything else is 0. */
juce::int64 integerOf (const juce::var&);

constexpr const char* projectFileExtension = ".fenseq";
/** Largest project file read (a whole project of large values writes well under a megabyte). */
constexpr size_t maxProjectFileBytes = 4u << 20;

/** The project file's text: one line of JSON with the envelope and the project. */
juce::String projectFileText (const ProjectData&);
/** Writes the project file through a temporary sibling; true when it is in place. */
bool writeProjectFile (const ProjectData&, const juce::File&);

/** Applies a project file's text: every check runs first and a refused text leaves the project
    as it was; an accepted one resets the project (keeping its index) and applies the file.
    Returns why it was refused, or an empty text. */
juce::String applyProjectFileText (ProjectData&, const juce::String& text);
/** Reads a project file; true when it was accepted and applied. */
bool readProjectFile (ProjectData&, const juce::File&);

} // namespace Fennick
} // namespace Lumenstation
