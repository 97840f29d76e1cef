#pragma once

#include "widgets/PanelWidget.h"

namespace finchwork::widgets
{

/** A viewport that shows one settings panel and sizes it.

    On every layout the panel is sized to what its content needs, but never
    smaller than the visible area less the scroll bars, and is put back at the
    viewport's top-left corner. Scroll bars appear only when needed: the
    vertical one on the right, the horizontal one at the top. The panel is not
    owned.
*/
class PanelViewport : public juce::Viewport
{
public:
    PanelViewport (PanelWidget* panel, const juce::String& componentName);
    ~PanelViewport() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Adds the panel component as a visible child and makes it the viewed
        component, owned by this viewport only when deleteWhenRemoved is true. */
    virtual void showPanel (juce::Component* panelComponent, bool deleteWhenRemoved);

    /** Another name for showPanel. */
    void setViewedPanel (juce::Component* panelComponent, bool deleteWhenRemoved)
    {
        showPanel (panelComponent, deleteWhenRemoved);
    }

    PanelWidget* getPanel() const noexcept { return panel; }

private:
    PanelWidget* panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelViewport)
};

} // namespace finchwork::widgets
