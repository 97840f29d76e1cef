#pragma once

#include <juce_core/juce_core.h>
#include <stdlib.h>

/** A folder of its own under the system's temporary folder, gone with the object.

    Its name is chosen and the folder made in one step (mkdtemp), so test processes that run
    side by side never pick the same folder, and one process deleting its folder never takes
    away files another is still using. A name picked by looking for one that does not exist
    yet and creating it afterwards can be picked by two processes at once. */
class ScratchFolder
{
public:
    explicit ScratchFolder (const juce::String& prefix)
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();
        if (::mkdtemp (pattern.data()) != nullptr)
            folder = juce::File (pattern);
        jassert (folder.isDirectory());
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};
