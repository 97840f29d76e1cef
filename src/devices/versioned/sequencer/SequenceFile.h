#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Lumenstation
{
class SequencerState;

/** The file of one Halvo or Merrow sequence (extension: the device's project extension followed by
    "seq", ".halvoseq" / ".merrowseq"): one value tree of type "Sequence" in the framework's binary
    form and nothing else. Its properties are those of the sequence's child in a project ("Seq1" ...),
    with "name" = "SeqExp". */
namespace SequenceFile
{
    /** Files larger than this are no sequence files (512 notes take well under 64 kB). */
    inline constexpr juce::int64 maxFileSize = 1024 * 1024;

    /** The tree of an exported sequence. */
    juce::ValueTree makeTree (const SequencerState& state, int seq);

    /** Writes the tree: into a temporary sibling first, then moved into place, so an older file
        is replaced whole or not at all. */
    juce::Result write (const juce::ValueTree& tree, const juce::File& file);

    /** Reads the tree of a sequence file. Refuses (leaving tree alone) a file that can't be read,
        is empty or too large, does not hold exactly one complete value tree, or holds none of
        the family's sequence properties (prefix "HALVO" or "MERROW"): a foreign file. */
    juce::Result read (const juce::File& file, const juce::String& parameterPrefix, juce::ValueTree& tree);
    /** The same for bytes already in memory. */
    juce::Result parse (const void* data, size_t size, const juce::String& parameterPrefix, juce::ValueTree& tree);

    /** Exports sequence seq of the state to the file. */
    juce::Result exportSequence (const SequencerState& state, int seq, const juce::File& file);
    /** Imports the file into sequence seq of the state (its notes and properties replaced); the
        state stays as it was when the file is refused. */
    juce::Result importSequence (SequencerState& state, int seq, const juce::File& file);
}

} // namespace Lumenstation
