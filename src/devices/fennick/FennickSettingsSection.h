#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>
#include <vector>

namespace Lumenstation
{

/** The content of one settings tab: groups of a heading cell and wrapping rows, laid out in one
    column by the page's layout callback, drawn on rounded panels (neighbouring groups may share
    one). It reports the height it needs so that its viewport can scroll. */
class FennickSettingsSection : public juce::Component
{
public:
    FennickSettingsSection (int index, const juce::String& name);

    /** The page's layout of this section; may be empty. */
    std::function<void (FennickSettingsSection&)> layoutCallback;

    int getIndex() const noexcept                   { return index; }
    juce::FlexBox& getFlexBox() noexcept            { return flexBox; }
    /** Takes a box made by a layout; it lives until the next layout. */
    juce::FlexBox& addNestedBox (std::unique_ptr<juce::FlexBox> box);
    /** Removes every item and nested box and every panel. */
    void clearLayout();

    void clearPanels();
    void addPanel (int first);
    void beginMergedPanel();
    void endMergedPanel();
    /** Closes a group: a group outside a merged panel gets a panel of its own. */
    void endGroup();

    struct Panel { int first, end; };
    const std::vector<Panel>& getPanels() const noexcept { return panels; }

    int computeContentHeight();
    int getContentHeight() const noexcept           { return contentHeight; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const int index;
    juce::FlexBox flexBox;
    std::vector<std::unique_ptr<juce::FlexBox>> nestedBoxes;
    std::vector<Panel> panels;
    int mergeStart = 0;
    bool merging = false;
    int contentHeight = 0;
};

/** Scrolls one settings section (not owned) and sizes it to the viewport's width and to the
    height the section needs. */
class FennickSettingsViewport : public juce::Viewport
{
public:
    explicit FennickSettingsViewport (FennickSettingsSection& section);

    void resized() override;
    /** Sizes the section to the current width and its needed height. */
    void refit();

private:
    FennickSettingsSection& section;
};

} // namespace Lumenstation
