#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** Holds the plug-in host's component (not owned) and gives it the whole area. */
class PluginHostComponent : public juce::Component
{
public:
    explicit PluginHostComponent (juce::Component* hostedChild) : child (hostedChild)
    {
        setRepaintsOnMouseActivity (true);
        if (child != nullptr)
            addAndMakeVisible (child);
    }

    void resized() override
    {
        if (child != nullptr)
            child->setBounds (getLocalBounds());
    }

private:
    juce::Component* child = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHostComponent)
};

} // namespace Lumenstation
