#pragma once

#include "DeviceControl.h"
#include "KeyGrid.h"
#include "devices/brisel/lightfx/engine/FilterOperations.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
namespace Brisel
{

/** The Key Filter's panel: a key grid on the operation's pad flags with "All" and "None". */
class KeyFilterEditor : public DeviceEditor
{
public:
    explicit KeyFilterEditor (KeyFilter* op);

    int preferredWidth() const override { return 216; }
    int preferredHeight() const override { return 132; }
    void resized() override;

    KeyGrid keyGrid;
    juce::TextButton allButton { "All" }, noneButton { "None" };
};

/** The Layer Filter's panel: the target layer (-100..100) and the range around it (0..200). */
class LayerFilterEditor : public DeviceEditor
{
public:
    explicit LayerFilterEditor (LayerFilter* op);

    int preferredWidth() const override { return 220; }
    int preferredHeight() const override { return 52; }
    void resized() override;

    juce::Label targetLabel, rangeLabel;
    juce::Slider targetSlider, rangeSlider;
};

/** The Macro Filter's panel: the macro to test and a 10 x 10 grid of its values 1..100, on which
    a press or a drag switches values. The value the chosen macro has now is outlined. */
class MacroFilterEditor : public DeviceEditor
{
public:
    explicit MacroFilterEditor (MacroFilter* op);

    int preferredWidth() const override { return 230; }
    int preferredHeight() const override { return 178; }
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    /** Inverts the value under p, if p lies on the value grid. With a slot, a value whose cell the
        slot already holds is left alone, else the slot takes that cell: so a drag inverts each
        cell once as the pointer enters it. */
    void setMacroFromMouse (juce::Point<int> p, int* slot = nullptr);

    /** The value cell i (0..99, value i + 1) as drawn, inset by 1 within its share of the grid. */
    juce::Rectangle<float> valueCell (int i) const;

    juce::Label macroLabel;
    juce::ComboBox macroBox;
    juce::TextButton allButton { "All" }, noneButton { "None" };
    juce::Rectangle<int> valueArea;
    int lastCell = -1;

private:
    /** Cell i's full share of the value grid. */
    juce::Rectangle<float> wholeCell (int i) const;

    MacroFilter& filter;
};

} // namespace Brisel
} // namespace Lumenstation
