#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Lumenstation
{

class Device;

/** The shell's project file: one value tree of type "root" in the framework's
    binary value-tree form, holding what the device family's saveState writes.
    A family that writes its own files (saveProject / loadProject answering
    true) is left to do so. */
namespace ProjectFile
{
    /** Largest project file that is read. */
    inline constexpr juce::int64 maxFileSize = 64 * 1024 * 1024;
    /** Deepest nesting of trees (and of arrays in values) that is read. */
    inline constexpr int maxDepth = 100;

    /** Writes the device's project to the file: through the family when it
        writes its own files (failing when the family says it could not), else the device's current settings as the shell's
        file. A device whose settings tree is empty has nothing to save: the save
        is refused. The file is written to a temporary sibling that replaces the
        old file only once it is complete, so a failed or refused save leaves the
        old file. */
    juce::Result save (Device& device, const juce::File& file);

    /** Reads a shell project file into tree. Refuses, leaving tree alone, a file
        that can't be read or is larger than maxFileSize. A file that is not one
        complete value tree in the binary form (or whose counts and sizes don't
        fit in the file) gives an invalid tree: the device's loadState decides
        what that means and may say so itself. The tree's type is not checked. */
    juce::Result read (const juce::File& file, juce::ValueTree& tree);

    /** Checks that the bytes hold one complete value tree in the binary form,
        with every count and size inside the data and nesting within maxDepth,
        before the framework's reader, which trusts them, is given the bytes. */
    juce::Result checkTreeData (const void* data, size_t size);
}

} // namespace Lumenstation
