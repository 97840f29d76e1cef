#pragma once

#include "devices/versioned/pages/SettingsPanel.h"

namespace Lumenstation::OrvaneDevSetV010000Types
{

/** The Orvane panel, a monitor: the sixteen step values, the four output voltages and the notes
    the device plays, in two sections. Every slider is disabled: the values come from the device. */
class OrvaneDevSetV010000Panel : public SettingsPanel
{
public:
    explicit OrvaneDevSetV010000Panel (SettingsPage* page);

    /** The panel's sections, rows and controls with their commands, keys and builders. */
    static const PanelCatalogue& getOrvaneCatalogue();
};

} // namespace Lumenstation::OrvaneDevSetV010000Types
