/*
 * Shows a choice of sixteen colours as a swatch in a combo box and offers them in a popup grid.
 * The box opens a menu holding one CastelColourGrid, and both share an integer: the grid writes
 * the released cell into it and closes the menu, then the menu's callback reads it and selects
 * that item. Item indexes, cell numbers and colour table positions are the same 0 to 15
 * throughout.
 */
#include "CastelColourBox.h"

namespace Lumenstation::Castel
{

namespace
{
    // Matched by position with castelColourNames(), so both lists must keep the same order and
    // length.
    const juce::uint32 colours[16] { 0xFFCD0000, 0xFFD7005F, 0xFFE90AB9, 0xFFCE96A5, 0xFFFE9372, 0xFFCD6A00,
                                     0xFFC3B632, 0xFFB9F53C, 0xFF63FF6E, 0xFF03D700, 0xFF92C97E, 0xFF08DFAF,
                                     0xFF2EC9D1, 0xFF0E78FF, 0xFF780EFF, 0xFFAA00FF };
}

const juce::StringArray& castelColourNames()
{
    static const juce::StringArray names = juce::StringArray::fromTokens (
        "Crimson Red,Deep Rose,Hot Magenta,Dusty Rose,Coral Pink,Burnt Orange,Golden Yellow,Lime Green,Spring Green,"
        "Emerald Green,Sage Green,Mint Green,Turquoise Cyan,Azure Blue,Deep Purple,Vivid Purple", ",", {});
    return names;
}

juce::Colour castelColour (int index)
{
    // An index outside 0 to 15, such as -1 for no selection, gives transparent black.
    return juce::isPositiveAndBelow (index, 16) ? juce::Colour (colours[index]) : juce::Colour();
}

//==============================================================================
CastelColourBox::CastelColourBox (const juce::String& name) : juce::ComboBox (name)
{
    // Hides the item's text, which would otherwise show around the swatch.
    setColour (juce::ComboBox::textColourId, juce::Colours::transparentBlack);
}

void CastelColourBox::paintOverChildren (juce::Graphics& g)
{
    // The first child is the combo box's text label, so the swatch leaves the arrow area free.
    auto area = getNumChildComponents() > 0 ? getChildComponent (0)->getBounds() : getLocalBounds();
    area = area.reduced (2).withWidth (juce::jmax (0, area.getWidth() - 4)).withHeight (juce::jmax (0, area.getHeight() - 4));
    const int item = getSelectedItemIndex();
    if (juce::isPositiveAndBelow (item, 16))
    {
        g.setColour (castelColour (item));
        g.fillRoundedRectangle (area.toFloat(), 3.0f);
    }
    else
    {
        g.setColour (juce::Colour (0xFF3D3B3C));
        // The half-pixel inset keeps the one-pixel outline inside the area.
        g.drawRoundedRectangle (area.toFloat().reduced (0.5f), 3.0f, 1.0f);
    }
}

void CastelColourBox::showPopup()
{
    // Shared because the callback reads it after the menu, and the grid with it, may be gone; -1
    // means nothing was chosen.
    auto chosen = std::make_shared<int> (-1);
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addCustomItem (1, std::make_unique<CastelColourGrid> (getSelectedItemIndex(), chosen), nullptr);

    // The box can be deleted while the menu is open, in which case the callback does nothing.
    juce::Component::SafePointer<CastelColourBox> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                        [self, chosen] (int)
                        {
                            if (self == nullptr)
                                return;
                            // Needed even though the menu has closed: it clears the combo box's
                            // record of an open popup, without which the next click wouldn't open
                            // one.
                            self->hidePopup();
                            if (*chosen >= 0)
                                self->setSelectedItemIndex (*chosen, juce::sendNotificationSync);
                        });
}

//==============================================================================
CastelColourGrid::CastelColourGrid (int c, std::shared_ptr<int> chosen)
    : juce::PopupMenu::CustomComponent (false), current (c), chosenColour (std::move (chosen))
{
    setSize (120, 120);
}

juce::Rectangle<int> CastelColourGrid::cellBounds (juce::Rectangle<int> area, int cell)
{
    const int cx = area.getX() + area.getWidth() / 2, cy = area.getY() + area.getHeight() / 2;
    // Cells lie row by row. In the 120-pixel grid the centre is 60, so cell 6 (column 2, row 1)
    // starts at x 62, y 34, and the outer margin is 6.
    return { cx + 28 * (cell % 4) - 54, cy + 28 * (cell / 4) - 54, 24, 24 };
}

int CastelColourGrid::getCellAt (juce::Point<int> position) const
{
    // The 4-pixel gaps between cells belong to no cell and give -1.
    for (int i = 0; i < 16; ++i)
        if (cellBounds (getLocalBounds(), i).contains (position))
            return i;
    return -1;
}

void CastelColourGrid::paint (juce::Graphics& g)
{
    for (int i = 0; i < 16; ++i)
    {
        const auto cell = cellBounds (getLocalBounds(), i);
        g.setColour (castelColour (i));
        g.fillRoundedRectangle (cell.toFloat(), 3.0f);

        const juce::Rectangle<float> frame ((float) cell.getX() + 1, (float) cell.getY() + 1, 22.0f, 22.0f);
        // The current colour keeps its stronger frame even under the mouse.
        if (i == current)
        {
            g.setColour (juce::Colours::white);
            g.drawRoundedRectangle (frame, 3.0f, 2.0f);
        }
        else if (i == hovered)
        {
            g.setColour (juce::Colours::white.withAlpha (0.6f));
            g.drawRoundedRectangle (frame, 3.0f, 1.0f);
        }
    }
}

void CastelColourGrid::hover (juce::Point<int> position)
{
    const int cell = getCellAt (position);
    if (cell != hovered)
    {
        hovered = cell;
        repaint();
    }
}

void CastelColourGrid::mouseMove (const juce::MouseEvent& e) { hover (e.getPosition()); }
// While a button is held JUCE sends drags instead of moves, so both update the highlight.
void CastelColourGrid::mouseDrag (const juce::MouseEvent& e) { hover (e.getPosition()); }

void CastelColourGrid::mouseExit (const juce::MouseEvent&)
{
    if (hovered != -1)
    {
        hovered = -1;
        repaint();
    }
}

void CastelColourGrid::mouseUp (const juce::MouseEvent& e)
{
    const int cell = getCellAt (e.getPosition());
    if (cell < 0)
        return;
    *chosenColour = cell;
    // Has to come after the cell is stored, since it ends the menu whose callback reads that
    // value.
    triggerMenuItem();
}

} // namespace Lumenstation::Castel
