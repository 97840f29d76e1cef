#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace Lumenstation
{

namespace Ystrel
{
    /** The measures of a settings section: a caption column, rows of a label and a control, and
        the margins that make one labelled row 290 wide and every row 34 high. */
    struct SectionMetrics
    {
        float contentWidth = 0.0f;   // section width - 20, at least 0 (set by each layout)
        float rowsWidth = 0.0f;      // the larger of 290 and contentWidth - captionWidth
        float captionWidth = 150.0f;
        float labelWidth = 140.0f;
        float controlWidth = 128.0f;
        float captionHeight = 26.0f;
        float labelHeight = 26.0f;
        float controlHeight = 26.0f;
        float sliderTextWidth = 72.0f;
        float labelGap = 10.0f;
        juce::FlexItem::Margin rowMargin { 4.0f, 12.0f, 4.0f, 0.0f };

        /** The outer width of one labelled row. */
        float labelledRowWidth() const { return labelGap + labelWidth + controlWidth + rowMargin.left + rowMargin.right; }
    };
}

/** One tab of the keyboard's settings page: captioned groups stacked vertically, each a caption
    column and a wrapping flow of rows, laid out anew with flex boxes on every resize, so rows
    re-flow with the width and rows whose control is hidden drop out. Each group, or each block of
    groups, is painted as one rounded box. */
class YstrelSettingsSection : public juce::Component
{
public:
    YstrelSettingsSection (const juce::String& name, int layoutKind);

    std::function<void (YstrelSettingsSection&)> layoutCallback;
    const int layoutKind;

    /** Brackets a block of groups painted as one box. */
    void beginGroup();
    void endGroup();
    /** Records a painted box from that item of the main box to its last item. */
    void addGroupRange (int firstItem);
    /** Forgets the last layout's boxes, items and painted boxes. */
    void clearLayout();
    bool isInBlock() const noexcept { return inBlock; }

    juce::FlexBox& getMainBox() noexcept { return mainBox; }
    /** A box that lives until the next layout. */
    juce::FlexBox& makeBox (juce::FlexBox::Wrap wrap, juce::FlexBox::AlignContent alignContent,
                            juce::FlexBox::AlignItems alignItems);

    void updateContentHeight();
    int getContentHeight() const noexcept { return contentHeight; }
    const std::vector<std::pair<int, int>>& getGroupRanges() const noexcept { return groupRanges; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::FlexBox mainBox;
    juce::OwnedArray<juce::FlexBox> nestedBoxes;
    std::vector<std::pair<int, int>> groupRanges;
    int blockStart = 0;
    bool inBlock = false;
    int contentHeight = 0;
};

/** Scrolls one section; the section always takes the visible width and at least the visible
    height. */
class YstrelSettingsViewport : public juce::Viewport
{
public:
    explicit YstrelSettingsViewport (YstrelSettingsSection& section);
    void resized() override;

private:
    YstrelSettingsSection& section;
};

} // namespace Lumenstation
