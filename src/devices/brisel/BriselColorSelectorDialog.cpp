/*
 * Wraps the colour grid in a fixed-size window that owns it, and closes with result 0 when
 * dismissed.
 */
#include "BriselColorSelectorDialog.h"

namespace Lumenstation::Brisel
{

BriselColorSelectorDialog::BriselColorSelectorDialog (std::function<void (int)> onResult, int initialCode)
    : juce::DialogWindow ("Select Color", juce::Colour (0xFFD3D3D3), true, false)
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    setAlwaysOnTop (true);
    auto* options = new BriselColorOptions (this, std::move (onResult), initialCode);
    // Leaves 20 pixels right of the last column: 20 + 15 * 26 + 24 + 20 = 454.
    options->setSize (454, 294);
    setContentOwned (options, true);
}

void BriselColorSelectorDialog::closeButtonPressed()
{
    exitModalState (0);
    setVisible (false);
}

} // namespace Lumenstation::Brisel
