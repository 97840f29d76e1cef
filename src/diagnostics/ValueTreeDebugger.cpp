#include "ValueTreeDebugger.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{

ValueTreeDebugger::ValueTreeDebugger()
    : juce::DocumentWindow ("Value Tree Debugger", juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons,
                            canAddWindowsToDesktop())
{
    main = new ValueTreeDebuggerMain();
    setContentNonOwned (main, true);
    setResizable (true, false);
    setUsingNativeTitleBar (true);
    if (canAddWindowsToDesktop())
        centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

ValueTreeDebugger::ValueTreeDebugger (juce::ValueTree& tree) : ValueTreeDebugger()
{
    setSource (tree);
}

ValueTreeDebugger::~ValueTreeDebugger()
{
    main->setSource (juce::ValueTree());
    clearContentComponent();
    delete main;
}

void ValueTreeDebugger::setSource (juce::ValueTree& tree)
{
    main->setSource (tree);
}

void ValueTreeDebugger::closeButtonPressed()
{
    setVisible (false);
}

} // namespace Lumenstation
