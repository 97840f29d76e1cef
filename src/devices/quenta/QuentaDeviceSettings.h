/*
 * Declares the settings page as one section of controls inside a viewport that fills the page.
 */
#pragma once

#include "QuentaSettingsPage.h"

namespace Lumenstation
{

/** The Quenta's global settings: operating mode, MIDI through, foot switches, LED luminosity
    and the factory reset. */
class QuentaDeviceSettings : public QuentaSettingsPage
{
public:
    QuentaDeviceSettings (AppEnvironment& sender, Device& device, Quenta::ParameterState& state, QuentaDeviceImpl& owner);
    ~QuentaDeviceSettings() override;

    void resized() override { viewport.setBounds (getLocalBounds()); }
    void parentHierarchyChanged() override;
    void buttonClicked (juce::Button*) override;

    juce::TextButton& getFactoryResetButton() noexcept { return factoryReset; }

private:
    // The section must stand before the viewport, whose initialiser takes it. The labels and
    // controls follow both, so they are destroyed first, while the section still exists; the
    // destructor therefore clears the section's layout callback before that happens.
    QuentaSettingsSection section { "Device Settings" };
    QuentaSettingsViewport viewport { section };
    juce::Label modeCaption, thruCaption, footCaption, ledCaption, resetCaption;
    juce::Label modeLabel, sourceLabel, destLabel, foot1Label, foot2Label, luminosityLabel;
    juce::ComboBox mode { "operating_mode" }, source { "midi_throught_source" }, destination { "midi_throught_destination" },
                   foot1 { "foot_switch_1" }, foot2 { "foot_switch_2" };
    juce::Slider luminosity { "Luminosity" };
    juce::TextButton factoryReset { "Factory Reset", "Factory Reset" };
};

} // namespace Lumenstation
