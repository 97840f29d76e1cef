#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** The height a wrapping row box needs at the given width: its items laid out left to right with
    their margins, a new line whenever the next item would pass the width, each line as high as
    its tallest item. */
float wrappedFlexHeight (const juce::FlexBox& box, float width);

} // namespace Lumenstation
