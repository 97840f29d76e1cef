/*
 * Clicking the view's own area gives it the keyboard focus.
 */
#include "BriselDeviceSideView.h"

namespace Lumenstation
{

void BriselDeviceSideView::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
}

} // namespace Lumenstation
