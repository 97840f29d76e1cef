#pragma once

#include "DeviceControl.h"
#include "devices/brisel/lightfx/engine/ContainerOperations.h"
#include "devices/brisel/lightfx/engine/RoutingOperations.h"
#include "devices/brisel/lightfx/engine/TimedOperations.h"

#include <array>

namespace Lumenstation
{
namespace Brisel
{

/** Track colour of the panels' sliders for counts and numbers. */
constexpr juce::uint32 countTrackColour = 0xFFFFB608;

/** The panel of a Delay: its length as a note division and its gate. */
class DelayEditor : public DeviceEditor
{
public:
    explicit DelayEditor (Delay* d);

    int preferredWidth() const override { return 220; }
    int preferredHeight() const override { return 52; }
    void resized() override;

    Delay* const delay;
    juce::Label durationLabel;
    juce::Slider durationSlider;
    juce::Label gateLabel;
    juce::Slider gateSlider;
};

/** The panel of a Loop: interval, gate, number of repeats and repeating while held. The repeats
    row is usable only while the Loop does not repeat while held. */
class LoopEditor : public DeviceEditor
{
public:
    explicit LoopEditor (Loop* l);

    int preferredWidth() const override { return 220; }
    int preferredHeight() const override { return 102; }
    void resized() override;
    /** Enables the repeats slider and shows its label fully only while "hold" is off. */
    void updateRepeatsRow();

    Loop* const loop;
    juce::Label rateLabel;
    juce::Slider rateSlider;
    juce::Label gateLabel;
    juce::Slider gateSlider;
    juce::Label repeatsLabel;
    juce::Slider repeatsSlider;
    juce::ToggleButton holdToggle;
};

/** The panel of a Hold: length, gate, mode and reacting on the release. An infinite hold has no
    length, so its length and gate rows are disabled; a minimum hold always ends on the release,
    so its release toggle is disabled. */
class HoldEditor : public DeviceEditor
{
public:
    explicit HoldEditor (Hold* h);

    int preferredWidth() const override { return 220; }
    int preferredHeight() const override { return 104; }
    void resized() override;
    /** Enables and dims the rows to suit the current mode. */
    void updateControls();

    Hold* const hold;
    juce::Label durationLabel;
    juce::Slider durationSlider;
    juce::Label gateLabel;
    juce::Slider gateSlider;
    juce::Label modeLabel;
    juce::ComboBox modeBox;
    juce::ToggleButton releaseToggle;
};

/** The panel of a Refresh: one toggle per macro it refreshes. */
class RefreshEditor : public DeviceEditor
{
public:
    explicit RefreshEditor (Refresh* r);

    int preferredWidth() const override { return 150; }
    int preferredHeight() const override { return 88; }
    void resized() override;

    Refresh* const refresh;
    std::array<juce::ToggleButton, 4> macroToggles;
};

/** The panel of a Clear: what it clears. */
class ClearEditor : public DeviceEditor
{
public:
    explicit ClearEditor (Clear* c);

    int preferredWidth() const override { return 180; }
    int preferredHeight() const override { return 26; }
    void resized() override;

    Clear* const clear;
    juce::Label modeLabel;
    juce::ComboBox modeBox;
};

/** The panel of an Output: the number of the output its signals are sent to. */
class OutputEditor : public DeviceEditor
{
public:
    explicit OutputEditor (Output* o);

    int preferredWidth() const override { return 190; }
    int preferredHeight() const override { return 26; }
    void resized() override;

    Output* const output;
    juce::Label trackLabel;
    juce::Slider targetSlider;
};

} // namespace Brisel
} // namespace Lumenstation
