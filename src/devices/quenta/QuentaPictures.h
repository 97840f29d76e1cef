#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The Quenta's pictures: kind 0 the small device-list picture, kind 2 the large side-panel
    picture, drawn once and kept as PNG data for the rest of the run. */
struct QuentaPictures
{
    /** The PNG bytes of a kind and their count in size; null and 0 for any other kind.
        Message thread only. */
    static const char* get (int kind, int& size);
};

} // namespace Lumenstation
