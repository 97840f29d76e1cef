#pragma once

#include "CastelSettingsPanel.h"

namespace Lumenstation
{
class CastelDeviceImpl;

/** The "Global Settings" page: global, velocity and aftertouch settings, and the factory reset of
    one preset or all of them.

    Switching the USB mode to host asks first; "No" keeps the stored mode. A new preset index is
    sent and then every block is read again (the keyboard holds other settings per preset). A
    factory reset is sent after a confirmation; the keyboard's answer to it (command 0x44) within
    10 s shows one result box naming the preset that was reset. */
class CastelDeviceSettings : public Castel::CastelSettingsPanel,
                             private juce::Timer
{
public:
    static constexpr int resetAnswerMs = 10000;

    CastelDeviceSettings (AppEnvironment& sender, Device& device, ParameterState& state, CastelDeviceImpl& imp);
    ~CastelDeviceSettings() override;

    void paint (juce::Graphics&) override;

    /** A keyboard message's command and the byte after its block index. */
    void showFactoryResetResult (int command, int status);

    juce::ComboBox& getPresetChoice() noexcept  { return *presetChoice; }
    juce::Button& getResetButton() noexcept     { return *resetButton; }
    bool isFactoryResetPending() const noexcept { return pendingCode > 0; }

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    CastelDeviceImpl& imp;
    juce::ComboBox* presetChoice = nullptr;
    juce::TextButton* resetButton = nullptr;
    int pendingCode = 0;   // the preset code of the reset awaiting its answer; 0 when none
};

} // namespace Lumenstation
