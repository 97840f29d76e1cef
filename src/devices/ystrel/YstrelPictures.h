#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The keyboard's pictures as PNG data, drawn once on first use: kind 0 (640 x 360) for the
    device list, kind 2 (904 x 424) for the side panel; null with size 0 for any other kind. */
struct YstrelPictures
{
    static const char* get (int kind, int& size);
};

} // namespace Lumenstation
