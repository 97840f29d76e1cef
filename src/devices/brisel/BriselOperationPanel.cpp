#include "BriselOperationPanel.h"

namespace Lumenstation
{

namespace
{
    /** A content callback that calls the panel's member of the same name when that is set. */
    template <typename... Args>
    std::function<void (Args...)> forwardTo (std::function<void (Args...)>& target)
    {
        return [&target] (Args... args)
        {
            if (target)
                target (args...);
        };
    }
}

BriselOperationPanel::BriselOperationPanel()
{
    content.onToolChanged       = forwardTo (onToolChanged);
    content.onEffectChanged     = forwardTo (onEffectChanged);
    content.onColourChanged     = forwardTo (onColourChanged);
    content.onBrightnessChanged = forwardTo (onBrightnessChanged);
    content.onScrollingText     = forwardTo (onScrollingText);
    content.onScrollingTextStop = forwardTo (onScrollingTextStop);
    content.onSaveProgram       = forwardTo (onSaveProgram);

    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (8);
    addAndMakeVisible (viewport);
}

BriselOperationPanel::~BriselOperationPanel()
{
    viewport.setViewedComponent (nullptr, false);
}

void BriselOperationPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF505050));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void BriselOperationPanel::resized()
{
    viewport.setBounds (getLocalBounds().reduced (4));

    // Sizing the content can bring up the scroll bar, which narrows the visible width: size it
    // again so that no part of it lies under the bar.
    for (int pass = 0; pass < 2; ++pass)
    {
        const int w = juce::jmax (1, viewport.getMaximumVisibleWidth());
        content.setSize (w, BriselOperationContent::heightForWidth (w));
    }
}

} // namespace Lumenstation
