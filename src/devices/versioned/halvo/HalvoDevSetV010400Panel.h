#pragma once

#include "devices/versioned/pages/SettingsPanel.h"

namespace Lumenstation
{

/** The Halvo settings panel: controller, synchronisation, sequencer, CV, transport settings, four
    programmable knobs in two layers and the two reset buttons, in seven titled sections. */
class HalvoDevSetV010400Panel : public SettingsPanel
{
public:
    explicit HalvoDevSetV010400Panel (SettingsPage* page);

    /** The panel's sections, rows and controls with their numbers, keys and builders. */
    static const PanelCatalogue& getHalvoCatalogue();
};

} // namespace Lumenstation
