#pragma once

#include "BriselOperationContent.h"

namespace Lumenstation
{

/** The program page's right-hand panel: a rounded frame with a vertically scrolling viewport
    around the operation content, whose callbacks it passes on unchanged through its own. */
class BriselOperationPanel : public juce::Component,
                             public BriselOperationCallbacks
{
public:
    BriselOperationPanel();
    ~BriselOperationPanel() override;

    using juce::Component::setColour;
    /** Shows a colour without reporting it (the content's setColour). */
    void setColour (juce::Colour colour) { content.setColour (colour); }

    BriselOperationContent& getContent() noexcept { return content; }
    juce::Viewport& getViewport() noexcept        { return viewport; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Viewport viewport;
    BriselOperationContent content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselOperationPanel)
};

} // namespace Lumenstation
