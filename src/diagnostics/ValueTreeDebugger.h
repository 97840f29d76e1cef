#pragma once

#include "ValueTreeDebuggerMain.h"

namespace Lumenstation
{

/** The "Value Tree Debugger" window: shows one value tree and lets its
    properties be edited. Nothing in the program opens one. Its close button
    hides it; whoever created it deletes it. */
class ValueTreeDebugger : public juce::DocumentWindow
{
public:
    ValueTreeDebugger();
    explicit ValueTreeDebugger (juce::ValueTree& tree);
    ~ValueTreeDebugger() override;

    void setSource (juce::ValueTree& tree);
    void closeButtonPressed() override;

    ValueTreeDebuggerMain* getMain() const noexcept { return main; }

private:
    ValueTreeDebuggerMain* main = nullptr;   // shown as content, deleted here

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTreeDebugger)
};

} // namespace Lumenstation
