#pragma once

#include "devices/versioned/pages/SettingsPanel.h"

namespace Lumenstation::ZorvinDevSetV010000Types
{

/** The Zorvin settings panel: the keyboard's 57 global settings (note play, MIDI channels, CV
    output, arpeggiator, joystick and twelve knobs) as 16 combo boxes and 41 rotary sliders in four
    titled sections. The tempo is the one value wider than a byte (20 to 300). */
class ZorvinDevSetV010000Panel : public SettingsPanel
{
public:
    explicit ZorvinDevSetV010000Panel (SettingsPage* page);

    /** The panel's sections, groups and controls with their commands, keys and builders. */
    static const PanelCatalogue& getZorvinCatalogue();
};

} // namespace Lumenstation::ZorvinDevSetV010000Types
