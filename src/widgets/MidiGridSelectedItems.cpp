/*
 * Copies each change of membership into the item's own flag, then repaints the item to show it.
 */
#include "widgets/MidiGridSelectedItems.h"

namespace finchwork::widgets
{

void MidiGridSelectedItems::itemSelected (MidiGridItem* item)
{
    item->setSelected (true);
    item->repaint();
}

void MidiGridSelectedItems::itemDeselected (MidiGridItem* item)
{
    item->setSelected (false);
    item->repaint();
}

} // namespace finchwork::widgets
