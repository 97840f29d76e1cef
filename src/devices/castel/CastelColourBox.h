#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

namespace Lumenstation::Castel
{

/** The sixteen pad colours in item order (item i is sent as i + 1). */
const juce::StringArray& castelColourNames();
juce::Colour castelColour (int index);

/** A combo box of the sixteen pad colours that shows the chosen colour as a swatch and opens a
    4 x 4 grid of colour cells instead of a list. */
class CastelColourBox : public juce::ComboBox
{
public:
    explicit CastelColourBox (const juce::String& name);

    void paintOverChildren (juce::Graphics&) override;
    void showPopup() override;
};

/** The cells of the colour popup: 24-pixel squares 28 pixels apart around the centre. A release
    on a cell chooses it and closes the menu; a release elsewhere chooses nothing. */
class CastelColourGrid : public juce::PopupMenu::CustomComponent
{
public:
    CastelColourGrid (int current, std::shared_ptr<int> chosenColour);

    static juce::Rectangle<int> cellBounds (juce::Rectangle<int> area, int cell);
    /** The cell under a point, -1 for none. */
    int getCellAt (juce::Point<int> position) const;

    void getIdealSize (int& width, int& height) override { width = 120; height = 120; }
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int getHovered() const noexcept { return hovered; }

private:
    void hover (juce::Point<int> position);

    const int current;
    int hovered = -1;
    std::shared_ptr<int> chosenColour;
};

} // namespace Lumenstation::Castel
