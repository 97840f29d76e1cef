#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The device pictures of the versioned families: kind 0 a small logo, kind 2 the large device
    picture, drawn once per family and kept as encoded PNG data for the rest of the run. */
struct VersionedPictures
{
    /** The PNG bytes of a family's picture kind and their count in size; null and 0 for any
        other kind. Message thread only. */
    static const char* get (const juce::String& modelName, int kind, int& size);
};

} // namespace Lumenstation
