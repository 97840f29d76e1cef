#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include "BoundedFile.h"

namespace Lumenstation
{

/** Checks that the bytes hold one complete value tree in the framework's binary form, with every
    count and size inside the data and nesting within maxDepth, before the framework's reader,
    which trusts them, is given the bytes (files, imports). */
juce::Result checkValueTreeData (const void* data, size_t size, int maxDepth = 100);

} // namespace Lumenstation
