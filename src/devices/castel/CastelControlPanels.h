#pragma once

#include "CastelSettingsPanel.h"

namespace Lumenstation::Castel
{

/** The settings panels of the keyboard's controls. Each shows a mode choice (and a name button
    where the control has a name) and one row per mode, of which only the selected mode's row is
    shown. index counts from 0; single controls ignore it. */

#define LUMEN_CASTEL_PANEL(Name) \
    class Name : public CastelSettingsPanel \
    { \
    public: \
        Name (int index, AppEnvironment& sender, Device& device, ParameterState& state); \
    };

LUMEN_CASTEL_PANEL (KnobSettingsPanel)
LUMEN_CASTEL_PANEL (FaderSettingsPanel)
LUMEN_CASTEL_PANEL (PartSettingsPanel)
LUMEN_CASTEL_PANEL (PadSettingsPanel)
LUMEN_CASTEL_PANEL (DawButtonSettingsPanel)
LUMEN_CASTEL_PANEL (RibbonSettingsPanel)
LUMEN_CASTEL_PANEL (KeyBoardSettingsPanel)
LUMEN_CASTEL_PANEL (ModCVSettingsPanel)
LUMEN_CASTEL_PANEL (GateSettingsPanel)
LUMEN_CASTEL_PANEL (KBCVSettingsPanel)
LUMEN_CASTEL_PANEL (PedalSettingsPanel)

#undef LUMEN_CASTEL_PANEL

/** The names of the twenty DAW buttons, by index. */
juce::String dawButtonName (int index);

} // namespace Lumenstation::Castel
