#include "ProjectFile.h"
#include "devices/core/Device.h"
#include "devices/core/TreeDataCheck.h"

namespace Lumenstation::ProjectFile
{

juce::Result checkTreeData (const void* data, size_t size)
{
    return checkValueTreeData (data, size, maxDepth);
}

juce::Result read (const juce::File& file, juce::ValueTree& tree)
{
    juce::MemoryBlock bytes;
    if (auto loaded = loadBoundedFile (file, maxFileSize, bytes); loaded.failed())
        return loaded;

    // Bytes that are no complete value tree are never given to the framework's reader, which
    // trusts their counts and sizes; the device is handed an invalid tree instead.
    tree = checkTreeData (bytes.getData(), bytes.getSize()).wasOk()
               ? juce::ValueTree::readFromData (bytes.getData(), bytes.getSize())
               : juce::ValueTree();
    return juce::Result::ok();
}

juce::Result save (Device& device, const juce::File& file)
{
    if (device.writesOwnProjectFiles())
        return device.saveProject (file) ? juce::Result::ok() : juce::Result::fail ("the device could not write it");

    if (device.saveProject (file))
        return juce::Result::ok();

    juce::ValueTree tree ("root");
    device.saveState (tree, false);

    // A device that has nothing to save yet (it has not reported its version, so nothing was read
    // from it or loaded into it) would replace a good project with an empty one.
    if (tree.getNumProperties() == 0 && tree.getNumChildren() == 0)
        return juce::Result::fail ("the device has no settings to save yet");

    juce::MemoryOutputStream bytes;
    tree.writeToStream (bytes);

    if (file.isDirectory())
        return juce::Result::fail ("it is a folder");

    juce::TemporaryFile temporary (file);
    {
        auto out = temporary.getFile().createOutputStream();
        if (out == nullptr || ! out->write (bytes.getData(), bytes.getDataSize()))
            return juce::Result::fail ("it can't be written");

        out->flush();
        if (out->getStatus().failed())
            return juce::Result::fail ("it can't be written: " + out->getStatus().getErrorMessage());
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("it can't be replaced");

    return juce::Result::ok();
}

} // namespace Lumenstation::ProjectFile
