#pragma once

#include "devices/versioned/pages/SettingsPanel.h"

namespace Lumenstation::ZorvinDevFavV010000Types
{

/** The Zorvin favourites panel: the favourite selector and, for each of the sixteen pads, a note
    box, a control-change and a program-change knob and a mode box, in one section of five groups.
    Pads 1 to 8 are labelled "PAD1-A" to "PAD8-A", pads 9 to 16 "PAD1-B" to "PAD8-B". */
class ZorvinDevFavV010000Panel : public SettingsPanel
{
public:
    explicit ZorvinDevFavV010000Panel (SettingsPage* page);

    /** The panel's group and controls with their commands and builders. */
    static const PanelCatalogue& getFavouritesCatalogue();

    /** The 128 note names from "C-2" to "G8", comma separated; note 60 is "C3". */
    static juce::String noteNames();
};

} // namespace Lumenstation::ZorvinDevFavV010000Types
