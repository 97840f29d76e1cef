/*
 * Turns captioned groups of controls into nested flex boxes and draws a rounded card behind each
 * block of groups. A resize empties the lists and calls layoutContent, whose addGroup, beginGroup
 * and endGroup calls refill them; then the layout runs and the content height is summed. Painting
 * uses the bounds left by that layout. The viewport sets the section's width first and then takes
 * the height that results.
 */
#include "QuentaSettingsSection.h"

namespace Lumenstation
{

QuentaSettingsSection::QuentaSettingsSection (const juce::String& name) : juce::Component (name)
{
    main.flexDirection = juce::FlexBox::Direction::column;
    main.flexWrap = juce::FlexBox::Wrap::noWrap;
    main.alignContent = juce::FlexBox::AlignContent::stretch;
    main.alignItems = juce::FlexBox::AlignItems::flexStart;
    main.justifyContent = juce::FlexBox::JustifyContent::flexStart;
}

void QuentaSettingsSection::resized()
{
    innerWidth = juce::jmax (0.0f, (float) getWidth() - 2 * inset);
    const float innerHeight = juce::jmax (0.0f, (float) getHeight() - 2 * inset);
    // An inner width of 580 leaves 430 for the controls; below 440 the area stays at 290, the
    // space of one labelled row.
    controlsWidth = juce::jmax (minControlsWidth, innerWidth - captionWidth);

    // The items in main refer to boxes held in owned, so both are emptied together before the
    // callback rebuilds them.
    main.items.clear();
    owned.clear();
    blocks.clear();
    blockOpen = false;

    layoutContent();

    main.performLayout (juce::Rectangle<float> (inset, inset, innerWidth, innerHeight));

    float height = 2 * inset;
    // Groups neither grow nor shrink, so the sum follows from the width and not from the current
    // height. One single-line group gives 20 + 34 + 12 = 66.
    for (auto& item : main.items)
        height += item.margin.top + item.currentBounds.getHeight() + item.margin.bottom;
    contentHeight = (int) height;
}

// Rows with no control or a hidden one are left out; if none remain, the caption is hidden and the
// group takes no space.
void QuentaSettingsSection::addGroup (juce::Label* caption, const std::vector<Row>& rows, juce::FlexBox::AlignItems alignment)
{
    std::vector<Row> used;
    for (auto& r : rows)
        if (r.second != nullptr && r.second->isVisible())
            used.push_back (r);

    if (used.empty())
    {
        if (caption != nullptr)
            caption->setVisible (false);
        return;
    }

    if (caption != nullptr)
        caption->setVisible (true);

    // Flex items point to their nested boxes, and these references are used after more boxes are
    // added. A deque keeps its elements in place when it grows at the end; a vector could move
    // them.
    auto& group = owned.emplace_back();
    group.flexDirection = juce::FlexBox::Direction::row;
    group.flexWrap = juce::FlexBox::Wrap::noWrap;
    group.alignContent = juce::FlexBox::AlignContent::stretch;
    group.alignItems = alignment;

    auto& rowsBox = owned.emplace_back();
    rowsBox.flexDirection = juce::FlexBox::Direction::row;
    rowsBox.flexWrap = juce::FlexBox::Wrap::wrap;
    rowsBox.alignContent = juce::FlexBox::AlignContent::stretch;
    rowsBox.alignItems = juce::FlexBox::AlignItems::center;

    for (auto& [label, control] : used)
    {
        auto& rowBox = owned.emplace_back();
        rowBox.flexDirection = juce::FlexBox::Direction::row;
        rowBox.flexWrap = juce::FlexBox::Wrap::noWrap;
        rowBox.alignContent = juce::FlexBox::AlignContent::center;
        rowBox.alignItems = juce::FlexBox::AlignItems::center;

        if (label != nullptr)
        {
            label->setVisible (true);
            rowBox.items.add (juce::FlexItem (*label).withWidth (labelWidth).withHeight (rowHeight)
                                                       .withMargin ({ 0, labelGap, 0, 0 }));
        }
        rowBox.items.add (juce::FlexItem (*control).withWidth (controlWidth).withHeight (rowHeight));

        const float width = (label != nullptr ? captionWidth : 0.0f) + controlWidth;
        rowsBox.items.add (juce::FlexItem (rowBox).withWidth (width).withHeight (rowHeight)
                                                   .withMargin ({ rowMarginTop, rowMarginRight, rowMarginBottom, 0 }));
    }

    // The group needs a fixed height before the layout runs. In a width of 430 two labelled cells
    // of 290 do not fit side by side, so three take three lines of 34, or 102.
    const float h = measureWrappedHeight (rowsBox, controlsWidth);

    if (caption != nullptr)
        group.items.add (juce::FlexItem (*caption).withWidth (captionWidth).withHeight (rowHeight));
    else
        group.items.add (juce::FlexItem().withWidth (captionWidth).withHeight (rowHeight));
    group.items.add (juce::FlexItem (rowsBox).withWidth (controlsWidth).withHeight (h));

    main.items.add (juce::FlexItem (group).withFlex (0, 0).withMinHeight (h).withHeight (h).withWidth (innerWidth));

    if (! blockOpen)
        addGroupRange (main.items.size() - 1);
}

void QuentaSettingsSection::beginGroup()
{
    blockStart = main.items.size();
    blockOpen = true;
}

void QuentaSettingsSection::endGroup()
{
    // A block that received no items starts at the end of the list, and addGroupRange rejects it,
    // so no empty card is recorded.
    if (blockOpen)
        addGroupRange (blockStart);
    blockOpen = false;
}

// Makes one card of the items from first to the current end, so it must run before the next card's
// items are added.
void QuentaSettingsSection::addGroupRange (int first)
{
    if (first < 0 || first >= main.items.size())
        return;
    blocks.push_back ({ first, main.items.size() });
    main.items.getReference (main.items.size() - 1).margin.bottom += cardGap;
}

// Mirrors the flex row's wrapping: a cell that would pass the width starts a new line, and a line
// is as high as its tallest cell. An empty box measures 0.
float QuentaSettingsSection::measureWrappedHeight (const juce::FlexBox& box, float width)
{
    float lineWidth = 0, lineHeight = 0, sum = 0;
    for (auto& item : box.items)
    {
        const float w = item.margin.left + item.width + item.margin.right;
        const float h = item.margin.top + item.height + item.margin.bottom;
        if (width < lineWidth + w)
        {
            sum += lineHeight;
            lineWidth = w;
            lineHeight = h;
        }
        else
        {
            lineWidth += w;
            lineHeight = juce::jmax (lineHeight, h);
        }
    }
    return sum + lineHeight;
}

std::vector<juce::Rectangle<float>> QuentaSettingsSection::getCards() const
{
    std::vector<juce::Rectangle<float>> cards;
    for (auto& [first, end] : blocks)
    {
        juce::Rectangle<float> united;
        for (int i = first; i < end && i < main.items.size(); ++i)
        {
            const auto b = main.items.getReference (i).currentBounds;
            if (! b.isEmpty())
                united = united.isEmpty() ? b : united.getUnion (b);
        }
        // Reaching 4 above and below the items leaves 4 of the cardGap of 12 between neighbouring
        // cards.
        if (! united.isEmpty())
            cards.push_back (united.withY (united.getY() - 4).withHeight (united.getHeight() + 8));
    }
    return cards;
}

void QuentaSettingsSection::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff222020));
    for (auto card : getCards())
    {
        g.setColour (juce::Colour (0xff2a2828));
        g.fillRoundedRectangle (card, 8.0f);
        g.setColour (juce::Colour (0xff3d3b3c));
        g.drawRoundedRectangle (card.reduced (0.5f), 8.0f, 1.0f);
    }
}

//==============================================================================
QuentaSettingsViewport::QuentaSettingsViewport (QuentaSettingsSection& s) : section (s)
{
    setScrollBarsShown (true, true, false, false);
    setViewedComponent (&section, false);
}

void QuentaSettingsViewport::resized()
{
    juce::Viewport::resized();
    const int width = juce::jmax (0, getWidth() - getScrollBarThickness());
    // The first call makes the section wrap its rows at this width and work out its content
    // height; the second uses that height, or the visible height if that is larger.
    section.setSize (width, juce::jmax (1, section.getHeight()));
    section.setSize (width, juce::jmax (section.getContentHeight(), getMaximumVisibleHeight()));
}

} // namespace Lumenstation
