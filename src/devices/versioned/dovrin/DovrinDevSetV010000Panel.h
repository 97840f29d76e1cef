#pragma once

#include "devices/versioned/pages/SettingsPanel.h"

namespace Lumenstation::DovrinDevSetV010000Types
{

/** The Dovrin settings panel: the eight step knobs of channels A, B and C, an output monitor (the
    notes the sequencer plays on a keyboard and the three output voltages), the row C mode and CC
    number, the MIDI channel settings, the trigger level mode and the scale, in five sections.

    Besides the generated bands it paints a marker over the step the device reports as playing. */
class DovrinDevSetV010000Panel : public SettingsPanel
{
public:
    explicit DovrinDevSetV010000Panel (SettingsPage* page);

    /** The panel's sections, rows and controls with their commands, keys, lists and builders. */
    static const PanelCatalogue& getDovrinCatalogue();

    /** The step the device last reported as playing (0 = step 1); negative before any report. */
    int getCurrentStep() const noexcept { return currentStep; }
    /** Marks that step and repaints. */
    void setCurrentStep (int step);

    void paint (juce::Graphics&) override;

private:
    int currentStep = -1;
};

} // namespace Lumenstation::DovrinDevSetV010000Types
