#include "BriselColorSelectorDialog.h"

namespace Lumenstation::Brisel
{

BriselColorSelectorDialog::BriselColorSelectorDialog (std::function<void (int)> onResult, int initialCode, bool desktop)
    : juce::DialogWindow ("Select Color", juce::Colour (0xFFD3D3D3), true, desktop)
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    setAlwaysOnTop (true);
    auto* options = new BriselColorOptions (this, std::move (onResult), initialCode);
    options->setSize (454, 294);
    setContentOwned (options, true);
    if (desktop)
        centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void BriselColorSelectorDialog::closeButtonPressed()
{
    exitModalState (0);
    setVisible (false);
}

} // namespace Lumenstation::Brisel
