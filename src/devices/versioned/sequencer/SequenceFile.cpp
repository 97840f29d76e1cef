/*
 * Moves one sequence between the sequencer state and a file holding a single value tree. Export
 * builds the tree from the state and writes it through a temporary file. Import loads the bytes
 * under a size limit, checks them, and hands the result to the state last. Failures come back as a
 * juce::Result, and the state is not touched until reading has succeeded.
 */
#include "SequenceFile.h"
#include "SequencerState.h"
#include "devices/core/TreeDataCheck.h"

namespace Lumenstation::SequenceFile
{

juce::ValueTree makeTree (const SequencerState& state, int seq)
{
    juce::ValueTree tree ("Sequence");
    state.writeSequence (seq, tree);
    tree.setProperty ("name", "SeqExp", nullptr);
    return tree;
}

juce::Result write (const juce::ValueTree& tree, const juce::File& file)
{
    juce::MemoryOutputStream bytes;
    tree.writeToStream (bytes);

    // Its destructor deletes a temporary file that is still there, so a failed write does not
    // leave one beside the untouched target.
    const juce::TemporaryFile temporary (file);
    if (! temporary.getFile().replaceWithData (bytes.getData(), bytes.getDataSize()))
        return juce::Result::fail ("SequenceFile::write : cannot write " + temporary.getFile().getFullPathName());
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("SequenceFile::write : cannot replace " + file.getFullPathName());
    return juce::Result::ok();
}

juce::Result parse (const void* data, size_t size, const juce::String& prefix, juce::ValueTree& tree)
{
    if (data == nullptr || size == 0)
        return juce::Result::fail ("it is empty");
    if ((juce::int64) size > maxFileSize)
        return juce::Result::fail ("it is too large");
    if (auto check = checkValueTreeData (data, size); check.failed())
        return check;

    juce::MemoryInputStream in (data, size, false);
    auto loaded = juce::ValueTree::readFromStream (in);
    // Bytes left over after the tree are refused too: the data must end exactly where the tree
    // does.
    if (! loaded.isValid() || ! in.isExhausted())
        return juce::Result::fail ("it is not one sequence");

    // A sequence without notes is written without this property, so one of the prefixed properties
    // is accepted in its place.
    bool known = loaded.hasProperty ("notes");
    for (auto* suffix : { "-0048", "-0049", "-0050" })
        known = known || loaded.hasProperty (prefix + suffix);
    if (! known)
        return juce::Result::fail ("it holds no " + prefix + " sequence");

    // Assigned last, so each refusal above leaves the caller's tree as it was.
    tree = loaded;
    return juce::Result::ok();
}

juce::Result read (const juce::File& file, const juce::String& prefix, juce::ValueTree& tree)
{
    juce::MemoryBlock bytes;
    if (auto loaded = loadBoundedFile (file, maxFileSize, bytes); loaded.failed())
        return loaded;
    return parse (bytes.getData(), bytes.getSize(), prefix, tree);
}

juce::Result exportSequence (const SequencerState& state, int seq, const juce::File& file)
{
    if (state.get (seq) == nullptr)
        return juce::Result::fail ("no such sequence");
    return write (makeTree (state, seq), file);
}

juce::Result importSequence (SequencerState& state, int seq, const juce::File& file)
{
    juce::ValueTree tree;
    auto result = state.get (seq) == nullptr ? juce::Result::fail ("no such sequence")
                                             : read (file, state.getParameterPrefix(), tree);
    if (result.failed())
    {
        juce::Logger::writeToLog ("SequenceFile::importSequence : " + file.getFullPathName() + " not taken: " + result.getErrorMessage());
        return result;
    }

    // readSequence just builds a value; replace checks it again and tells the listeners once.
    state.replace (seq, state.readSequence (tree));
    return juce::Result::ok();
}

} // namespace Lumenstation::SequenceFile
