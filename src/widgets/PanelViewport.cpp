#include "widgets/PanelViewport.h"

namespace finchwork::widgets
{

PanelViewport::PanelViewport (PanelWidget* panelToSize, const juce::String& componentName)
    : juce::Viewport (componentName), panel (panelToSize)
{
    setScrollBarsShown (true, true, false, false);
    setScrollBarPosition (true, false);
}

PanelViewport::~PanelViewport() = default;

void PanelViewport::paint (juce::Graphics&) {}

void PanelViewport::resized()
{
    juce::Viewport::resized();

    if (panel == nullptr)
        return;

    const auto bounds = getLocalBounds();

    // First let the panel lay itself out at the viewport's size, then measure
    // what its content needs and lay it out at that size.
    panel->setPanelSize (bounds.getWidth(), bounds.getHeight());
    panel->calculateSize();
    auto width = panel->getRequiredWidth();
    auto height = panel->getRequiredHeight();
    panel->setPanelSize (width, height);
    panel->setPanelBounds (bounds);

    // Never smaller than the visible area, less the room of the scroll bars.
    if (width < getMaximumVisibleWidth())
        width = getMaximumVisibleWidth() - (isVerticalScrollBarShown() ? getScrollBarThickness() : 0);

    if (height < getMaximumVisibleHeight())
        height = getMaximumVisibleHeight() - (isHorizontalScrollBarShown() ? getScrollBarThickness() : 0);

    panel->setPanelSize (width, height);

    // The last width may wrap the panel's rows into more lines than the width measured above
    // (a wrap limit lies between them): then the panel takes the height its content now needs,
    // so that nothing below is cut off where no scrolling reaches it.
    if (panel->calculateSize() > height)
        panel->setPanelSize (width, panel->getRequiredHeight());
}

void PanelViewport::showPanel (juce::Component* panelComponent, bool deleteWhenRemoved)
{
    addAndMakeVisible (panelComponent);
    setViewedComponent (panelComponent, deleteWhenRemoved);
}

} // namespace finchwork::widgets
