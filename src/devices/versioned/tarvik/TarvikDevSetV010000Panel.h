#pragma once

#include "devices/versioned/pages/SettingsPanel.h"

namespace Lumenstation::TarvikDevSetV010000Types
{

/** The Tarvik settings panel: a CC-number slider for each of the controller's 27 controls (eight
    top, five left and five right encoders, eight faders and the touch slider), in three titled
    sections. */
class TarvikDevSetV010000Panel : public SettingsPanel
{
public:
    explicit TarvikDevSetV010000Panel (SettingsPage* page);

    /** The panel's sections, rows and controls with their commands, keys and builders. */
    static const PanelCatalogue& getTarvikCatalogue();
};

} // namespace Lumenstation::TarvikDevSetV010000Types
