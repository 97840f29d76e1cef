/*
 * Shows a grid of steps with its header, a position indicator and a lasso for selecting items. The
 * step count and step width determine the component's width, and each size change lays out the
 * header and indicator again. Clicks reported by the header go to the listener, which decides
 * whether the indicator moves. The selection is one set of plain pointers into items, shared by
 * the mouse handling, the lasso and selectItem, so an item must leave the selection before it is
 * deleted.
 */
#include "widgets/MidiGrid.h"
#include "widgets/PianoGridNote.h"

namespace finchwork::widgets
{

MidiGrid::MidiGrid()
{
    getLookAndFeel().setColour (backgroundMarkColourId, juce::Colour (0xff000000));

    // The children must exist before the first size change, because resized uses the header and
    // the indicator without a null check.
    header = std::make_unique<PianoGridHeader> (*this);
    addAndMakeVisible (*header);
    indicator = std::make_unique<PianoGridIndicator> (*this);
    addAndMakeVisible (*indicator);
    lasso = std::make_unique<juce::LassoComponent<MidiGridItem*>>();
    addAndMakeVisible (*lasso);

    setIndicatorPosition (0.0f);
}

MidiGrid::~MidiGrid()
{
    header.reset();
    indicator.reset();
    lasso.reset();
    // The set holds plain pointers, so it is emptied before clear (true) deletes the items they
    // point to.
    selectedItems.deselectAll();
    items.clear (true);
}

//==============================================================================
void MidiGrid::setNumSteps (int steps)
{
    numSteps = steps;
    updateSize();
}

void MidiGrid::setStepWidth (int pixelsPerStep)
{
    stepWidth = pixelsPerStep;

    // Keep the header's numbering aligned with the steps unless it sizes itself.
    if (! header->isAutoWidth())
        header->setStepPixels (pixelsPerStep);

    updateSize();
}

void MidiGrid::updateSize()
{
    // With 16 steps of 40 pixels the width is 640 plus leftMargin. The height is left as it is.
    setSize (stepWidth * numSteps + leftMargin, getHeight());
}

void MidiGrid::setHeaderVisible (bool shouldBeVisible)     { header->setVisible (shouldBeVisible); }
void MidiGrid::setIndicatorVisible (bool shouldBeVisible)  { indicator->setVisible (shouldBeVisible); }
void MidiGrid::setHeaderOffset (int pixels)                { header->setOffset (pixels); }

//==============================================================================
void MidiGrid::setIndicatorPosition (float position)
{
    // The position is a share of the step area, 0 at its left edge and 1 at its right. The false
    // below brings the indicator forward without taking the keyboard focus.
    indicatorPosition = position;
    placeIndicator();
    indicator->toFront (false);
}

// The indicator keeps its position as a share of the step area, so laying the
// grid out again never shifts it.
void MidiGrid::placeIndicator()
{
    // With a step area 640 pixels wide, position 0.25 puts the indicator at leftMargin + 160.
    const auto x = leftMargin + juce::roundToInt ((float) (getWidth() - leftMargin) * indicatorPosition);
    indicator->setBounds (x, 0, 2, getHeight());
}

// The indicator moves only when the listener accepts the position; without a listener a click
// changes nothing.
void MidiGrid::headerClicked (float position)
{
    if (gridListener != nullptr && gridListener->positionClicked (position))
        setIndicatorPosition (position);
}

// The setters above don't send this, so whoever changes the length has to call it when the
// listener should know.
void MidiGrid::sendGridLength()
{
    if (gridListener != nullptr)
        gridListener->gridLengthChanged (numSteps, stepResolution);
}

//==============================================================================
void MidiGrid::selectItem (MidiGridItem* item, bool deselectOthers)
{
    // A null item together with deselectOthers simply clears the selection, which is how mouseDown
    // uses it.
    if (deselectOthers)
        selectedItems.deselectAll();

    if (item != nullptr)
        selectedItems.addToSelection (item);
}

void MidiGrid::stopDraggingSelection()
{
    for (auto* item : selectedItems)
    {
        item->setDragging (false);
        item->repaint();
    }
}

// Besides filling results this updates the selection itself: an item that the area no longer
// covers is deselected, so shrinking the lasso lets go of it.
void MidiGrid::findLassoItemsInArea (juce::Array<MidiGridItem*>& results, const juce::Rectangle<int>& area)
{
    // An item is caught by its top-left corner; the area's right and bottom
    // edges are outside it.
    for (auto* item : items)
    {
        if (area.contains (item->getPosition()))
        {
            results.addIfNotAlreadyThere (item);
            selectedItems.addToSelection (item);
        }
        else if (selectedItems.isSelected (item))
        {
            selectedItems.deselect (item);
        }
    }
}

juce::SelectedItemSet<MidiGridItem*>& MidiGrid::getLassoSelection()
{
    // The lasso gets the grid's own set by reference, so what it selects is the grid's selection
    // without any copying back.
    return selectedItems;
}

//==============================================================================
int MidiGrid::getItemIndexAt (int row, float position) const
{
    // Searches from the end, so where notes overlap the one later in the list is found. Items that
    // are not notes are passed over.
    for (int i = items.size(); --i >= 0;)
    {
        if (auto* note = dynamic_cast<PianoGridNote*> (items.getUnchecked (i)))
        {
            const auto end = (float) (int) (note->getStart() + note->getLength());

            if (note->getRow() == row && note->getStart() <= position && position <= end)
                return i;
        }
    }

    return -1;
}

MidiGridItem* MidiGrid::getItemAt (int row, float position) const
{
    // When nothing is found the index is -1, and the array's bounds-checked operator turns that
    // into null.
    return items[getItemIndexAt (row, position)];
}

int MidiGrid::countItemsStartingAt (float position) const
{
    int count = 0;

    // The start is compared exactly, without tolerance, so the position must be the very value an
    // item holds.
    for (auto* item : items)
        if (item->getStart() == position)
            ++count;

    return count;
}

void MidiGrid::getItemIndicesStartingAt (float position, juce::Array<int>& indices) const
{
    // Indices are added highest first, for example 4 and then 1, so a caller can remove items in
    // that order without shifting the ones still to come. Existing entries in the array are kept.
    for (int i = items.size(); --i >= 0;)
        if (items.getUnchecked (i)->getStart() == position)
            indices.add (i);
}

void MidiGrid::getItemIndicesStartingAt (float position, std::vector<int>& indices) const
{
    juce::Array<int> found;
    getItemIndicesStartingAt (position, found);
    indices.insert (indices.end(), found.begin(), found.end());
}

//==============================================================================
static bool isLassoGesture (const juce::MouseEvent& e)
{
    return e.mods.isLeftButtonDown() && ! e.mods.isCtrlDown();
}

void MidiGrid::mouseDown (const juce::MouseEvent& e)
{
    // Any button clears the selection, even when no lasso follows. It happens before beginLasso so
    // that the new lasso starts from an empty selection.
    selectItem (nullptr, true);

    if (isLassoGesture (e))
        lasso->beginLasso (e, this);
}

void MidiGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (isLassoGesture (e))
        lasso->dragLasso (e);
}

void MidiGrid::mouseUp (const juce::MouseEvent& e)
{
    if (isLassoGesture (e))
        lasso->endLasso();
}

void MidiGrid::paint (juce::Graphics& g)
{
    drawGridLines (g, 0);
}

void MidiGrid::resized()
{
    header->setBounds (leftMargin, 0, getWidth(), PianoGridHeader::height);
    placeIndicator();
    repaint();
}

//==============================================================================
void MidiGrid::drawGridLines (juce::Graphics& g, int top)
{
    int linesPerStep = 1;

    // Wider steps get more subdivisions. With subdivisions off, or steps narrower than 20 pixels,
    // there is one line per step.
    if (showSubdivisions && stepWidth >= 20)
    {
        if (stepWidth < 80)        linesPerStep = stepResolution;
        else if (stepWidth < 200)  linesPerStep = 2 * stepResolution;
        else if (stepWidth < 440)  linesPerStep = 4 * stepResolution;
        else if (stepWidth < 920)  linesPerStep = 8 * stepResolution;
        else if (stepWidth < 1050) linesPerStep = 16 * stepResolution;
    }

    // The lower limits of 1 here and below keep a step resolution of 0 from causing a division by
    // zero.
    linesPerStep = juce::jmax (1, linesPerStep);
    const auto major = juce::jmax (1, linesPerStep / juce::jmax (1, stepResolution));
    const auto spacing = (float) stepWidth / (float) linesPerStep;

    const auto base = findColour (gridLineColourId);
    const auto darker = base.darker (1.0f);
    const auto brighter = base.brighter (1.0f);
    const auto numberColour = findColour (stepNumberColourId);
    const auto bottom = (float) getHeight();
    float s = 0.0f;

    for (int i = 0; numSteps > 0 && i < numSteps && ! (s > (float) getWidth()); ++i)
    {
        for (int j = 0; j < linesPerStep; ++j)
        {
            if (! header->isVisible())
            {
                g.setColour (numberColour);
                g.drawFittedText (juce::String (i + 1),
                                  { leftMargin + (int) s + (int) (spacing / 2), getHeight() - 24, 40, 22 },
                                  juce::Justification::centredLeft, 1, 0.0f);
            }

            g.setColour (j == 0 ? darker : (j % major == 0 ? base : brighter));
            g.drawVerticalLine (leftMargin + (int) s, (float) top, bottom);
            s += spacing;
        }
    }

    // After a full loop s stands at the end of the last step, so this line closes the grid on the
    // right.
    g.setColour (base);
    g.drawVerticalLine ((int) s + leftMargin, (float) top, bottom);
}

} // namespace finchwork::widgets
