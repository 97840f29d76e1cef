#pragma once

#include "widgets/MidiGridItem.h"

namespace finchwork::widgets
{

/** The selection of a MidiGrid; keeps every item's selected flag in step with
    its membership. The selection never owns its items. */
class MidiGridSelectedItems : public juce::SelectedItemSet<MidiGridItem*>
{
public:
    MidiGridSelectedItems() = default;

    void itemSelected (MidiGridItem* item) override;
    void itemDeselected (MidiGridItem* item) override;

    using juce::SelectedItemSet<MidiGridItem*>::operator=;
};

} // namespace finchwork::widgets
