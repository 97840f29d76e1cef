#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** Holds the plug-in host's component (not owned) and gives it the whole area. */
class PluginHostComponent : public juce::Component
{
public:
    explicit PluginHostComponent (juce::Component* hostedChild)
    {
        setRepaintsOnMouseActivity (true);
        setHostedChild (hostedChild);
    }

    /** Shows another component (not owned; it may go before the holder). */
    void setHostedChild (juce::Component* hostedChild)
    {
        if (child != nullptr)
            removeChildComponent (child);
        child = hostedChild;
        if (child != nullptr)
            addAndMakeVisible (child);
        resized();
    }

    void resized() override
    {
        if (child != nullptr)
            child->setBounds (getLocalBounds());
    }

private:
    juce::Component::SafePointer<juce::Component> child;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHostComponent)
};

} // namespace Lumenstation
