/*
 * Opens a desktop window around a ValueTreeDebuggerMain as it is built and passes on to it the
 * tree to look at.
 */
#include "ValueTreeDebugger.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{

ValueTreeDebugger::ValueTreeDebugger()
    : juce::DocumentWindow ("Value Tree Debugger", juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons, false)
{
    main = new ValueTreeDebuggerMain();
    setContentNonOwned (main, true);
    setResizable (true, false);
    setUsingNativeTitleBar (true);
    openWindow (*this);
}

ValueTreeDebugger::ValueTreeDebugger (juce::ValueTree& tree) : ValueTreeDebugger()
{
    setSource (tree);
}

ValueTreeDebugger::~ValueTreeDebugger()
{
    main->setSource (juce::ValueTree());
    // The window does not own main, so it lets go of it before main is deleted.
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
