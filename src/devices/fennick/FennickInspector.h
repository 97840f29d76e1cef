/*
 * Declares a panel that edits one track's sound settings in place. It keeps plain pointers to a
 * melodic and a drum track, and combo box and slider changes come in through the privately
 * inherited listener interfaces. The owner chooses what is edited with the two track setters and
 * can hook onPresetChanged.
 */
#pragma once

#include "FennickSequencerData.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>

namespace Lumenstation
{

/** The sound settings of the track in the editor: mode, preset, swing and eight tone values of a
    melodic track, or swing and tone values of the drum track, written straight into the project. */
class FennickInspector : public juce::Component,
                         private juce::ComboBox::Listener,
                         private juce::Slider::Listener
{
public:
    FennickInspector();

    std::function<void()> onPresetChanged;

    void setTrack (Fennick::TrackData*);
    void setDrumTrack (Fennick::DrumTrackData*);
    void refresh();
    void setTrackColour (juce::Colour);
    int getPreferredHeight (int width) const;

    juce::ComboBox& getModeBox() noexcept               { return modeBox; }
    juce::ComboBox& getPresetBox() noexcept             { return presetBox; }
    juce::Slider& getSwingSlider() noexcept             { return swingSlider; }
    // The index is not checked: it must lie in 0..numToneValues - 1, since std::array's operator[]
    // makes no range promise.
    juce::Slider& getToneKnob (int i)                   { return toneKnobs[(size_t) i]; }
    juce::Label& getToneLabel() noexcept                { return toneLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Layout { int iw, cw, d, col, k; };
    Layout layoutFor (int width) const;
    void setTrackControlsVisible (bool);
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;

    // Both pointers start as null and own nothing, so the track data has to stay alive for as long
    // as it is set here.
    Fennick::TrackData* track = nullptr;
    Fennick::DrumTrackData* drumTrack = nullptr;
    juce::Colour trackColour { 0xffffb608 };
    juce::Label modeLabel { {}, "Mode" }, presetLabel { {}, "Preset" }, swingLabel { {}, "Swing" };
    juce::ComboBox modeBox { "Insp_Mode" }, presetBox { "Insp_Preset" };
    juce::Slider swingSlider { "Insp_Swing" };
    juce::Label toneLabel { "Tone", "TONE" };
    std::array<juce::Label, Fennick::numToneValues> toneLabels;
    std::array<juce::Slider, Fennick::numToneValues> toneKnobs;
};

} // namespace Lumenstation
