/*
 * Holds one tab's flex layout and paints its boxes. A resize runs layoutCallback, then adds up the
 * heights the items of mainBox ended with; paint draws a box around each index range in
 * groupRanges. Those ranges are positions in mainBox.items, so both are cleared together. The
 * viewport reads the content height to decide how tall the section becomes.
 */
#include "YstrelSettingsSection.h"

namespace Lumenstation
{

YstrelSettingsSection::YstrelSettingsSection (const juce::String& name, int kind)
    : juce::Component (name), layoutKind (kind)
{
    mainBox.flexDirection = juce::FlexBox::Direction::column;
    mainBox.flexWrap = juce::FlexBox::Wrap::noWrap;
    mainBox.alignContent = juce::FlexBox::AlignContent::stretch;
    mainBox.alignItems = juce::FlexBox::AlignItems::flexStart;
    mainBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;
}

juce::FlexBox& YstrelSettingsSection::makeBox (juce::FlexBox::Wrap wrap, juce::FlexBox::AlignContent alignContent,
                                               juce::FlexBox::AlignItems alignItems)
{
    // The array owns each box on the heap, so the returned reference stays valid while more boxes
    // are added, until clearLayout deletes them.
    auto* box = nestedBoxes.add (new juce::FlexBox());
    box->flexDirection = juce::FlexBox::Direction::row;
    box->flexWrap = wrap;
    box->alignContent = alignContent;
    box->alignItems = alignItems;
    box->justifyContent = juce::FlexBox::JustifyContent::flexStart;
    return *box;
}

void YstrelSettingsSection::clearLayout()
{
    // Items go before the boxes, since a FlexItem can point to a nested box without owning it.
    mainBox.items.clear();
    nestedBoxes.clear();
    groupRanges.clear();
    inBlock = false;
}

void YstrelSettingsSection::beginGroup()
{
    blockStart = mainBox.items.size();
    inBlock = true;
}

void YstrelSettingsSection::endGroup()
{
    if (! inBlock)
        return;
    addGroupRange (blockStart);
    inBlock = false;
}

void YstrelSettingsSection::addGroupRange (int first)
{
    // A block that added no items has first equal to the size and records nothing. With 5 items
    // and first 3, the range is 3 up to but not including 5, and item 4 gets the extra bottom
    // margin.
    if (! juce::isPositiveAndBelow (first, mainBox.items.size()))
        return;

    groupRanges.push_back ({ first, mainBox.items.size() });
    mainBox.items.getReference (mainBox.items.size() - 1).margin.bottom += 12.0f;
}

void YstrelSettingsSection::updateContentHeight()
{
    // Two items 34 high, the last with a bottom margin of 12, give 20 + 34 + 34 + 12 = 100.
    float height = 20.0f;
    for (const auto& item : mainBox.items)
        height += item.currentBounds.getHeight() + item.margin.top + item.margin.bottom;
    contentHeight = (int) height;
}

void YstrelSettingsSection::resized()
{
    if (layoutCallback)
        layoutCallback (*this);
    updateContentHeight();
}

void YstrelSettingsSection::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF222020));

    for (const auto& [first, end] : groupRanges)
    {
        // The union with an empty rectangle is the other rectangle, so starting empty doesn't
        // stretch the box to the origin.
        juce::Rectangle<float> area;
        for (int i = first; i < end && i < mainBox.items.size(); ++i)
            area = area.getUnion (mainBox.items.getReference (i).currentBounds);
        if (area.isEmpty())
            continue;

        const auto box = juce::Rectangle<float> (area.getX(), area.getY() - 4.0f, area.getWidth(), area.getHeight() + 8.0f);
        g.setColour (juce::Colour (0xFF2A2828));
        g.fillRoundedRectangle (box, 8.0f);
        g.setColour (juce::Colour (0xFF3D3B3C));
        g.drawRoundedRectangle (box.getX() + 0.5f, box.getY() + 0.5f, juce::jmax (0.0f, box.getWidth() - 1.0f),
                                juce::jmax (0.0f, box.getHeight() - 1.0f), 8.0f, 1.0f);
    }
}

//==============================================================================
YstrelSettingsViewport::YstrelSettingsViewport (YstrelSettingsSection& s) : section (s)
{
    setScrollBarsShown (true, true);
    setViewedComponent (&section, false);
}

void YstrelSettingsViewport::resized()
{
    juce::Viewport::resized();
    const int w = juce::jmax (0, getWidth() - getScrollBarThickness());
    // The first call lays the section out at the new width, which updates its content height; the
    // second can then use that height. With 500 visible and 740 of content the section becomes 740
    // high and scrolls.
    section.setSize (w, juce::jmax (1, section.getHeight()));
    section.setSize (w, juce::jmax (getMaximumVisibleHeight(), section.getContentHeight()));
}

} // namespace Lumenstation
