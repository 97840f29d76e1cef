/*
 * Declares a page whose controls sit in one section, scrolled by a viewport that fills the page.
 * Each track's controls map to seven consecutive parameter indexes through trackParameter, and the
 * page listens to the parameter state to keep the value sliders' enabled state in step.
 */
#pragma once

#include "QuentaSettingsPage.h"
#include <array>

namespace Lumenstation
{

/** The Trellon step sequencer's settings: synchronisation, scale, transpose, trigger,
    quantisation, the four tracks, and the sequencer presets' import, export and erasing. */
class QuentaTrellon : public QuentaSettingsPage,
                      private Quenta::ParameterState::Listener
{
public:
    QuentaTrellon (AppEnvironment& sender, Device& device, Quenta::ParameterState& state, QuentaDeviceImpl& owner);
    ~QuentaTrellon() override;

    void resized() override { viewport.setBounds (getLocalBounds()); }
    void parentHierarchyChanged() override;
    void buttonClicked (juce::Button*) override;
    /** Controller rows and their value rows travel as the controller's message. */
    void applyControlValue (Quenta::Parameter index, int value) override;

    // Fields run mode, port, channel, ctrlA, valueA, ctrlB, valueB. Tracks 0 to 3 cover indexes 17
    // to 44; track 2, field 5 gives 17 + 14 + 5 = 36. Nothing is range-checked here.
    static constexpr Quenta::Parameter trackParameter (int track, int field) { return 17 + 7 * track + field; }

    // The page keeps ownership, so the reference is valid only as long as the page exists.
    PresetControls& getPresetControls() noexcept { return presets; }
    /** A track's control (field 0 .. 6). */
    juce::Component& getTrackControl (int track, int field);

private:
    struct Track
    {
        juce::Label title;
        juce::ComboBox mode, port, channel, ctrlA, ctrlB;
        juce::Slider valueA, valueB;
    };

    void parameterChanged (Quenta::Parameter index, int value) override;
    void updateValueSliderEnablement (Quenta::Parameter ctrlIndex, juce::Slider& slider);
    void layout (QuentaSettingsSection&);

    // Declared before the viewport, which refers to it, and before the controls placed in it.
    // Members are destroyed in reverse order, so the section outlives them all.
    QuentaSettingsSection section { "Trellon" };
    QuentaSettingsViewport viewport { section };

    PresetControls presets;

    juce::Label syncCaption, clockCaption, scaleCaption, transposeCaption, triggerCaption, quantCaption;
    juce::Label syncModeLabel, syncOutLabel, startOnLabel, clockPortLabel, scaleLabel, scaleBaseLabel,
                transposeLabel, triggerLabel, quantModeLabel, quantMixerLabel;
    juce::ComboBox syncMode { "Sync_Mode_ComboBox" }, syncOutput { "Sync_output_ComboBox" }, startOn { "Sync_StartOn_ComboBox" },
                   clockPort { "Sync_port_ComboBox" }, scale { "Scale_Scale_ComboBox" }, scaleBase { "Scale_ScaleBase_ComboBox" },
                   transpose { "Transpose_Mode_ComboBox" }, trigger { "Trigger_Mode_ComboBox" },
                   quantMode { "Quantization_Mode_ComboBox" }, quantMixer { "Quantization_Mixer_ComboBox" };

    juce::Label tracksCaption;
    std::array<juce::Label, 7> trackHeader;
    std::array<Track, 4> tracks;
};

} // namespace Lumenstation
