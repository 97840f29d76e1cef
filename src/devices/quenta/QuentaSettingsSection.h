#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <deque>
#include <functional>

namespace Lumenstation
{

/** Lays out captioned groups of label / control rows with flex boxes and paints a rounded card
    behind each block of groups. The layout is rebuilt on every resize by layoutContent, which
    calls the layout callback. */
class QuentaSettingsSection : public juce::Component
{
public:
    static constexpr float captionWidth = 150, labelWidth = 140, controlWidth = 128;
    static constexpr float rowHeight = 26, labelGap = 10, inset = 10, cardGap = 12;
    static constexpr float rowMarginTop = 4, rowMarginRight = 12, rowMarginBottom = 4;
    /** The narrowest controls area: gap, label, control and the row's right margin. */
    static constexpr float minControlsWidth = labelGap + labelWidth + controlWidth + rowMarginRight;

    using Row = std::pair<juce::Label*, juce::Component*>;

    explicit QuentaSettingsSection (const juce::String& name = {});

    std::function<void (QuentaSettingsSection&)> layoutCallback;

    virtual void layoutContent() { if (layoutCallback) layoutCallback (*this); }

    void addGroup (juce::Label* caption, const std::vector<Row>& rows,
                   juce::FlexBox::AlignItems alignment = juce::FlexBox::AlignItems::flexStart);
    void beginGroup();
    void endGroup();
    void addGroupRange (int first);

    static float measureWrappedHeight (const juce::FlexBox& box, float width);

    int getContentHeight() const noexcept { return contentHeight; }
    float getControlsWidth() const noexcept { return controlsWidth; }
    /** The painted cards of the last layout. */
    std::vector<juce::Rectangle<float>> getCards() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    float innerWidth = 0, controlsWidth = 0;
    juce::FlexBox main;
    std::deque<juce::FlexBox> owned;
    std::vector<std::pair<int, int>> blocks;
    int blockStart = 0;
    bool blockOpen = false;
    int contentHeight = 0;
};

/** The scrolling view of one section, as wide as it is without the scroll bar. */
class QuentaSettingsViewport : public juce::Viewport
{
public:
    explicit QuentaSettingsViewport (QuentaSettingsSection& sectionToShow);
    void resized() override;

private:
    QuentaSettingsSection& section;
};

} // namespace Lumenstation
