/*
 * Lets a layout callback fill one column of flex items, paints rounded panels behind runs of them
 * and measures the height they take. The callback adds the items and closes each group; panels
 * keep item indices, so they must be rebuilt whenever the items are. The viewport reads the
 * measured height to size the section.
 */
#include "FennickSettingsSection.h"

namespace Lumenstation
{

FennickSettingsSection::FennickSettingsSection (int i, const juce::String& name) : index (i)
{
    setName (name);
    flexBox.flexDirection = juce::FlexBox::Direction::column;
    flexBox.flexWrap = juce::FlexBox::Wrap::noWrap;
    flexBox.alignContent = juce::FlexBox::AlignContent::stretch;
    flexBox.alignItems = juce::FlexBox::AlignItems::flexStart;
    flexBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;
}

juce::FlexBox& FennickSettingsSection::addNestedBox (std::unique_ptr<juce::FlexBox> box)
{
    // The box lives on the heap, so the returned reference stays valid when the vector grows.
    nestedBoxes.push_back (std::move (box));
    return *nestedBoxes.back();
}

void FennickSettingsSection::clearLayout()
{
    // Items go first, so that none is left pointing at a nested box that has been destroyed.
    flexBox.items.clear();
    nestedBoxes.clear();
    clearPanels();
}

void FennickSettingsSection::clearPanels()
{
    panels.clear();
    merging = false;
}

void FennickSettingsSection::addPanel (int first)
{
    // The panel runs from the given item to the last one added so far. If nothing was added since,
    // first equals count and no panel is made.
    const int count = flexBox.items.size();
    if (! juce::isPositiveAndBelow (first, count))
        return;

    panels.push_back ({ first, count });
    // Panels are painted 4 pixels beyond their items at top and bottom, so this margin of 12
    // leaves at least 4 between neighbours. It takes effect only in a flex layout performed
    // afterwards.
    flexBox.items.getReference (count - 1).margin.bottom += 12.0f;
}

void FennickSettingsSection::beginMergedPanel()
{
    mergeStart = flexBox.items.size();
    merging = true;
}

void FennickSettingsSection::endMergedPanel()
{
    if (merging)
        addPanel (mergeStart);
    merging = false;
}

void FennickSettingsSection::endGroup()
{
    // Only the last item added gets the panel, so a heading added before it stays outside.
    if (! merging)
        addPanel (flexBox.items.size() - 1);
}

int FennickSettingsSection::computeContentHeight()
{
    float height = 20.0f;
    // Reads the bounds left by the last flex layout. Two items 30 high, the second with a bottom
    // margin of 12, give 20 + 30 + 42 = 92.
    for (const auto& item : flexBox.items)
        height += item.currentBounds.getHeight() + item.margin.top + item.margin.bottom;
    contentHeight = (int) height;
    return contentHeight;
}

void FennickSettingsSection::resized()
{
    if (layoutCallback)
        layoutCallback (*this);
    computeContentHeight();
}

void FennickSettingsSection::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff222020));

    for (const auto& panel : panels)
    {
        juce::Rectangle<float> area;
        for (int i = panel.first; i < panel.end && i < flexBox.items.size(); ++i)
        {
            const auto bounds = flexBox.items.getReference (i).currentBounds;
            // Items without an area do not count, and a panel made up only of such items is not
            // drawn.
            if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
                continue;
            area = area.isEmpty() ? bounds : area.getUnion (bounds);
        }
        if (area.isEmpty())
            continue;

        const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        g.setColour (juce::Colour (0xff2a2828));
        g.fillRoundedRectangle (x, y - 4.0f, w, h + 8.0f, 8.0f);
        g.setColour (juce::Colour (0xff3d3b3c));
        g.drawRoundedRectangle (x + 0.5f, y - 3.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h + 7.0f), 8.0f, 1.0f);
    }
}

//==============================================================================
FennickSettingsViewport::FennickSettingsViewport (FennickSettingsSection& s) : section (s)
{
    setViewedComponent (&section, false);
    setScrollBarsShown (true, true, false, false);
}

void FennickSettingsViewport::resized()
{
    juce::Viewport::resized();
    refit();
}

void FennickSettingsViewport::refit()
{
    const int w = juce::jmax (0, getWidth() - getScrollBarThickness());
    // Setting the width first runs the layout at that width, which updates the content height used
    // by the next line. The minimum of 1 avoids an empty height.
    section.setSize (w, juce::jmax (1, section.getHeight()));
    section.setSize (w, juce::jmax (section.getContentHeight(), getMaximumVisibleHeight()));
}

} // namespace Lumenstation
