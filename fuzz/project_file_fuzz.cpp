// A shell project file: the bounded check, then (when it passes) the framework's value-tree reader.

#include "FuzzSupport.h"
#include "app/ProjectFile.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    if (ProjectFile::checkTreeData (data, size).wasOk())
        juce::ValueTree::readFromData (data, size);

    return 0;
}
