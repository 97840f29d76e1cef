#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** Where a file chooser starts, as its caller means it: in a folder (the folder shown, no name
    proposed) or at a file (its folder shown, its name proposed). A single path cannot say which
    where nothing exists there yet: a documents folder that a new account does not have is still
    a folder, and its name must never be proposed as the name of a file to write. */
class ChooserStart
{
public:
    static ChooserStart inFolder (const juce::File& folder) { return { folder, false }; }
    static ChooserStart atFile (const juce::File& file) { return { file, true }; }

    /** The folder the chooser shows: the folder given (for a file, its folder), or where that does
        not exist, the nearest folder above it that does; the home folder where there is none (or
        no place was given). */
    juce::File folderToShow() const;
    /** The name proposed: the file's name; empty for a folder. */
    juce::String proposedName() const { return startsAtFile ? place.getFileName() : juce::String(); }

    /** The place as the caller gave it, and whether it is a file. */
    const juce::File& getPlace() const noexcept { return place; }
    bool isFile() const noexcept { return startsAtFile; }

    bool operator== (const ChooserStart& other) const { return place == other.place && startsAtFile == other.startsAtFile; }
    bool operator!= (const ChooserStart& other) const { return ! operator== (other); }

private:
    ChooserStart (const juce::File& f, bool file) : place (f), startsAtFile (file) {}

    juce::File place;
    bool startsAtFile = false;
};

} // namespace Lumenstation
