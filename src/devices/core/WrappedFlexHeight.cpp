/*
 * Lays the items out in one pass, adding a line's height when the line closes.
 */
#include "WrappedFlexHeight.h"

namespace Lumenstation
{

float wrappedFlexHeight (const juce::FlexBox& box, float width)
{
    float lineWidth = 0.0f, lineHeight = 0.0f, total = 0.0f;
    for (const auto& item : box.items)
    {
        const float outerWidth = item.width + item.margin.left + item.margin.right;
        const float outerHeight = item.height + item.margin.top + item.margin.bottom;
        lineWidth += outerWidth;
        if (lineWidth <= width)
        {
            lineHeight = juce::jmax (lineHeight, outerHeight);
        }
        else
        {
            // At width 100, items of 60 by 20 and 50 by 30 make 110, so 20 is added and a new line
            // starts.
            total += lineHeight;
            lineWidth = outerWidth;
            lineHeight = outerHeight;
        }
    }
    return total + lineHeight;
}

} // namespace Lumenstation
