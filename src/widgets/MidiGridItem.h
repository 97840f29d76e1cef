#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace finchwork::widgets
{

/** Base of every item of a MidiGrid: a child component placed at a start
    position measured in the grid's position units. */
class MidiGridItem : public juce::Component
{
public:
    MidiGridItem() = default;
    ~MidiGridItem() override = default;

    /** Starts a move drag with an event relative to this item. */
    virtual void startDrag (const juce::MouseEvent& e);

    /** One step of a move drag: the item follows the pointer, unconstrained. */
    virtual void drag (const juce::MouseEvent& e);

    /** Ends a move drag. */
    virtual void endDrag (const juce::MouseEvent& e);

    void setDragging (bool shouldBeDragging) noexcept   { dragging = shouldBeDragging; }
    bool isDragging() const noexcept                    { return dragging; }

    /** Mirrors the item's membership of the grid's selection. */
    void setSelected (bool shouldBeSelected) noexcept   { selected = shouldBeSelected; }
    bool isSelected() const noexcept                    { return selected; }

    float getStart() const noexcept                     { return start; }
    void setStart (float newStart) noexcept             { start = newStart; }

protected:
    float start = 0.0f;
    bool selected = false;
    juce::ComponentDragger dragger;
    bool dragging = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiGridItem)
};

} // namespace finchwork::widgets
