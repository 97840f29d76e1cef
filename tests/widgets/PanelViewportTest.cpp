#include <gtest/gtest.h>
#include "widgets/PanelViewport.h"

using finchwork::widgets::PanelViewport;
using finchwork::widgets::PanelWidget;

namespace
{
// A panel that needs a fixed size and records every call the viewport makes.
struct RecordingPanel : public juce::Component, public PanelWidget
{
    RecordingPanel (int w, int h) : requiredWidth (w), requiredHeight (h) {}

    int calculateSize() override                  { calls.add ("calculateSize"); return requiredHeight; }
    int getRequiredHeight() override              { calls.add ("getRequiredHeight"); return requiredHeight; }
    int getRequiredWidth() override               { calls.add ("getRequiredWidth"); return requiredWidth; }
    void setPanelSize (int w, int h) override     { calls.add ("setPanelSize " + juce::String (w) + " " + juce::String (h)); setSize (w, h); }
    void setPanelBounds (juce::Rectangle<int> b) override { calls.add ("setPanelBounds " + b.toString()); setBounds (b); }

    int requiredWidth, requiredHeight;
    juce::StringArray calls;
};

struct ShownPanel
{
    ShownPanel (int requiredW, int requiredH) : panel (requiredW, requiredH), viewport (&panel, {})
    {
        viewport.showPanel (&panel, false);
    }

    RecordingPanel panel;
    PanelViewport viewport;
};
} // namespace

TEST (PanelViewport, SizesThePanelInTheDocumentedOrder)
{
    ShownPanel s (150, 500);
    s.panel.calls.clear();
    s.viewport.setSize (300, 200);

    // The width is raised to the viewport's width less the room of the vertical
    // bar, which the tall panel then needs; then the panel is measured once more
    // at that width (its content fits: nothing else changes).
    const auto t = s.viewport.getScrollBarThickness();
    const juce::StringArray expected { "setPanelSize 300 200", "calculateSize", "getRequiredWidth",
                                       "getRequiredHeight", "setPanelSize 150 500", "setPanelBounds 0 0 300 200",
                                       "setPanelSize " + juce::String (300 - t) + " 500", "calculateSize" };
    EXPECT_EQ (expected.joinIntoString (" | "), s.panel.calls.joinIntoString (" | "));
}

TEST (PanelViewport, PanelIsNeverSmallerThanTheVisibleAreaAndBarsSitRightAndTop)
{
    struct Case { int requiredW, requiredH; bool vBar, hBar; };
    const Case cases[] = {
        { 100, 100, false, false },  // small content: stretched to the view less the bars' room
        { 150, 500, true,  false },  // tall: keeps its height, vertical bar on the right
        { 900, 100, false, true  },  // wide: keeps its width, horizontal bar along the top
        { 900, 500, true,  true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.requiredW) + "x" + juce::String (c.requiredH));
        ShownPanel s (c.requiredW, c.requiredH);
        s.viewport.setSize (300, 200);
        const auto t = s.viewport.getScrollBarThickness();

        EXPECT_EQ (c.vBar, s.viewport.getVerticalScrollBar().isVisible());
        EXPECT_EQ (c.hBar, s.viewport.getHorizontalScrollBar().isVisible());
        EXPECT_EQ (juce::jmax (c.requiredW, 300 - t), s.panel.getWidth());
        EXPECT_EQ (juce::jmax (c.requiredH, 200 - t), s.panel.getHeight());

        if (c.vBar)
        {
            EXPECT_EQ (300 - t, s.viewport.getVerticalScrollBar().getX());
        }
        if (c.hBar)
        {
            EXPECT_EQ (0, s.viewport.getHorizontalScrollBar().getY());
            EXPECT_EQ (t, s.panel.getParentComponent()->getY()); // the content area starts below the bar
        }
    }
}

TEST (PanelViewport, EveryLayoutShowsThePanelFromItsTopLeft)
{
    ShownPanel s (150, 1000);
    s.viewport.setSize (300, 200);
    s.viewport.setViewPosition (0, 400);
    ASSERT_EQ (400, s.viewport.getViewPositionY());

    s.viewport.setSize (320, 220);
    EXPECT_EQ (juce::Point<int> (0, 0), s.viewport.getViewPosition());
    EXPECT_EQ (1000, s.panel.getHeight());
}

TEST (PanelViewport, ShowPanelAddsTheComponentWithoutTakingOwnership)
{
    auto panel = std::make_unique<RecordingPanel> (10, 10);
    {
        PanelViewport viewport (panel.get(), "settings");
        viewport.setViewedPanel (panel.get(), false);
        EXPECT_EQ (juce::String ("settings"), viewport.getName());
        EXPECT_EQ (panel.get(), viewport.getViewedComponent());
        EXPECT_TRUE (panel->isVisible());
    }
    EXPECT_EQ (nullptr, panel->getParentComponent()); // the viewport let go of it and did not delete it
}
