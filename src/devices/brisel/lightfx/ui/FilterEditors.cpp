/*
 * Builds the panels of three filter operations, which edit the operation's own data in place with
 * no copy or apply step. The grid, the sliders and the macro panel keep addresses inside the
 * operation, so it must outlive its panel. Each resized() carves rows off a shrinking rectangle,
 * and the order of the cuts decides the layout. In the macro panel that leaves valueArea, which
 * both drawing and mouse hits divide into the same 10 x 10 cells.
 */
#include "FilterEditors.h"

#include "EditorControls.h"
#include "devices/brisel/lightfx/engine/LightProject.h"

#include <algorithm>
#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    /** "None" at the right edge of the row and "All" 4 px left of it, both inset 1 px at top
        and bottom; the row keeps what is left of them. */
    void layoutAllNoneButtons (juce::Rectangle<int>& row, juce::Button& all, juce::Button& none)
    {
        // The cuts run from right to left, so "None" must go first. In a row 216 px wide it gets
        // 170..216, the gap 166..170 and "All" 126..166.
        none.setBounds (row.removeFromRight (std::min (row.getWidth(), 46)).reduced (0, 1));
        row.removeFromRight (std::min (row.getWidth(), 4));
        all.setBounds (row.removeFromRight (std::min (row.getWidth(), 40)).reduced (0, 1));
    }

    /** A slider of whole numbers in min..max bound to an integer parameter. */
    void setUpIntSlider (juce::Slider& slider, int& value, int min, int max, juce::uint32 trackColour)
    {
        styleEditorSlider (slider, trackColour, 44, 16);
        slider.setRange (min, max, 1.0);
        slider.setNumDecimalPlacesToDisplay (0);
        // The value is loaded without a notification; one outside min..max is limited on the
        // slider but stays unchanged in the operation until the slider changes.
        slider.setValue (value, juce::dontSendNotification);
        slider.onValueChange = [&slider, &value] { value = (int) slider.getValue(); };
    }
}

//==============================================================================
KeyFilterEditor::KeyFilterEditor (KeyFilter* op) : DeviceEditor (op)
{
    // The grid gets a pointer to the operation's own flags, so each click and both buttons change
    // the filter directly.
    keyGrid.keys = op->filter.data();
    allButton.onClick = [this] { keyGrid.setAll (true); };
    noneButton.onClick = [this] { keyGrid.setAll (false); };
    addAndMakeVisible (keyGrid);
    addAndMakeVisible (allButton);
    addAndMakeVisible (noneButton);
}

void KeyFilterEditor::resized()
{
    auto area = getLocalBounds();
    auto row = area.removeFromTop (std::min (area.getHeight(), 22));
    layoutAllNoneButtons (row, allButton, noneButton);
    area.removeFromTop (std::min (area.getHeight(), 4));
    // At the preferred 216 x 132 this leaves 106 px of height, enough for the grid's picture of
    // 200 x 103.
    keyGrid.setBounds (area);
}

//==============================================================================
LayerFilterEditor::LayerFilterEditor (LayerFilter* op) : DeviceEditor (op)
{
    styleEditorLabel (targetLabel, "Target");
    styleEditorLabel (rangeLabel, "Range");
    setUpIntSlider (targetSlider, op->target, -100, 100, 0xFFFFB608);
    setUpIntSlider (rangeSlider, op->range, 0, 200, 0xFF1AA3FF);
    for (juce::Component* c : { (juce::Component*) &targetLabel, (juce::Component*) &targetSlider,
                                (juce::Component*) &rangeLabel, (juce::Component*) &rangeSlider })
        addAndMakeVisible (c);
}

void LayerFilterEditor::resized()
{
    // The preferred height of 52 is two rows of 24 and one gap of 4; the second gap then finds
    // nothing left to take.
    auto area = getLocalBounds();
    layoutLabelledControl (area, targetLabel, targetSlider, 48, 4);
    layoutLabelledControl (area, rangeLabel, rangeSlider, 48, 4);
}

//==============================================================================
MacroFilterEditor::MacroFilterEditor (MacroFilter* op) : DeviceEditor (op), filter (*op)
{
    styleEditorLabel (macroLabel, "Macro");
    // The item ids equal the macro numbers, so a selected id can be stored as it is; ids start at
    // 1 because a combo box uses 0 for no selection.
    for (int id = 1; id <= 4; ++id)
        macroBox.addItem (juce::String (id), id);
    styleEditorComboBox (macroBox);
    // The limit affects only what the box shows: a stored macro outside 1..4 is kept until the
    // user picks another.
    macroBox.setSelectedId (juce::jlimit (1, 4, filter.macro), juce::dontSendNotification);
    // The repaint is needed because the outlined value depends on which macro is chosen.
    macroBox.onChange = [this]
    {
        filter.macro = macroBox.getSelectedId();
        repaint();
    };

    auto setAllValues = [this] (bool on)
    {
        filter.filter.fill (on);
        repaint();
    };
    allButton.onClick = [setAllValues] { setAllValues (true); };
    noneButton.onClick = [setAllValues] { setAllValues (false); };

    for (juce::Component* c : { (juce::Component*) &macroLabel, (juce::Component*) &macroBox,
                                (juce::Component*) &allButton, (juce::Component*) &noneButton })
        addAndMakeVisible (c);
}

void MacroFilterEditor::resized()
{
    auto area = getLocalBounds();
    auto row = area.removeFromTop (std::min (area.getHeight(), 24));
    macroLabel.setBounds (row.removeFromLeft (std::min (row.getWidth(), 42)));
    macroBox.setBounds (row.removeFromLeft (std::min (row.getWidth(), 50)));
    layoutAllNoneButtons (row, allButton, noneButton);
    area.removeFromTop (std::min (area.getHeight(), 4));
    // At the preferred 230 x 178 the grid gets 230 x 150, so a cell is 23 x 15 px.
    valueArea = area;
}

juce::Rectangle<float> MacroFilterEditor::wholeCell (int i) const
{
    // Cells run row by row: cell 37 is column 7, row 3, which with 23 x 15 px cells starts 161 px
    // right of and 45 px below the grid's corner.
    const float cw = (float) valueArea.getWidth() / 10.0f, ch = (float) valueArea.getHeight() / 10.0f;
    return { (float) valueArea.getX() + (float) (i % 10) * cw, (float) valueArea.getY() + (float) (i / 10) * ch, cw, ch };
}

juce::Rectangle<float> MacroFilterEditor::valueCell (int i) const
{
    return wholeCell (i).reduced (1.0f);
}

void MacroFilterEditor::paint (juce::Graphics& g)
{
    // Numbers shrink with the rows and are left out once the grid is 30 px high or less, where the
    // height reaches 0.
    const float fontHeight = std::min ((float) valueArea.getHeight() / 10.0f - 3.0f, 11.0f);

    for (int i = 0; i < 100; ++i)
    {
        const bool on = filter.filter[(size_t) i];
        g.setColour (juce::Colour (on ? 0xFF34C759 : 0xFF2C2C2C));
        g.fillRect (valueCell (i));
        if (on && fontHeight > 0.0f)
        {
            g.setColour (juce::Colour (0xFF0D3D18));
            g.setFont (fontHeight);
            g.drawText (juce::String (i + 1), wholeCell (i).toNearestInt(), juce::Justification::centred, false);
        }
    }

    // The value the chosen macro holds now; only an operation in a project has macro values.
    if (device->params != nullptr)
    {
        // Limiting the macro to 1..4 keeps the index in 0..3 even when the stored number is
        // outside that range. A current value of 0 has no cell, so nothing is outlined.
        const int current = device->params->macros[(size_t) (juce::jlimit (1, 4, filter.macro) - 1)];
        if (current >= 1 && current <= 100)
        {
            g.setColour (juce::Colours::white);
            g.drawRect (valueCell (current - 1), 1.5f);
        }
    }
}

void MacroFilterEditor::setMacroFromMouse (juce::Point<int> p, int* slot)
{
    if (! valueArea.contains (p))
        return;
    // This inverts the arithmetic of wholeCell(), so both must change together: 170 px across and
    // 50 px down with 23 x 15 px cells gives column 7, row 3, cell 37. The 1 px borders around the
    // drawn cells count as hits too.
    const double cw = valueArea.getWidth() / 10.0, ch = valueArea.getHeight() / 10.0;
    const int i = (int) ((p.x - valueArea.getX()) / cw) + 10 * (int) ((p.y - valueArea.getY()) / ch);
    if (i < 0 || i > 99)
        return;
    // The slot remembers only the latest cell, so dragging from 5 to 6 and back inverts 5 again.
    // Leaving the grid returns earlier and keeps the slot, so coming back into the same cell
    // changes nothing.
    if (slot != nullptr)
    {
        if (*slot == i)
            return;
        *slot = i;
    }
    filter.filter[(size_t) i] = ! filter.filter[(size_t) i];
    repaint();
}

void MacroFilterEditor::mouseDown (const juce::MouseEvent& e)
{
    // A fresh slot never matches, so the press always switches its cell and the slot records it.
    lastCell = -1;
    setMacroFromMouse (e.getPosition(), &lastCell);
}

void MacroFilterEditor::mouseDrag (const juce::MouseEvent& e)
{
    // Sharing the slot with mouseDown() keeps the first small movement inside the pressed cell
    // from undoing the press.
    setMacroFromMouse (e.getPosition(), &lastCell);
}

} // namespace Brisel
} // namespace Lumenstation
