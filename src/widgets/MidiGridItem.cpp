/*
 * Moves an item with the pointer through its dragger; startDrag must come first, because drag
 * works from the grab point recorded there.
 */
#include "widgets/MidiGridItem.h"

namespace finchwork::widgets
{

void MidiGridItem::startDrag (const juce::MouseEvent& e)
{
    dragging = true;
    dragger.startDraggingComponent (this, e);
    toFront (true);
    repaint();
}

void MidiGridItem::drag (const juce::MouseEvent& e)
{
    dragger.dragComponent (this, e, nullptr);
}

void MidiGridItem::endDrag (const juce::MouseEvent&)
{
    dragging = false;
    repaint();
}

} // namespace finchwork::widgets
