#pragma once

#include "devices/versioned/pages/SettingsPanel.h"

namespace Lumenstation
{

/** The Merrow settings panel: the Halvo's sections with the USB mode and the knob bank, then the
    internal sound, its volume, the sequence sound configuration, the channel sound presets and the
    eight audio effects, and the two reset buttons: twelve titled sections. */
class MerrowDevSetV010800Panel : public SettingsPanel
{
public:
    explicit MerrowDevSetV010800Panel (SettingsPage* page);

    /** The panel's sections, rows and controls with their numbers, keys and builders. */
    static const PanelCatalogue& getMerrowCatalogue();
};

} // namespace Lumenstation
