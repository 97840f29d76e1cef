#pragma once

#include "widgets/MidiGridItem.h"
#include "widgets/MidiGridListener.h"
#include "widgets/MidiGridSelectedItems.h"
#include "widgets/PianoGridHeader.h"
#include "widgets/PianoGridIndicator.h"

namespace finchwork::widgets
{

/** A horizontal grid of steps whose items sit at positions measured in
    position units (stepResolution units make one step).

    The grid draws its step lines, keeps a header strip with step numbers and a
    position indicator, and selects its items with a rubber-band lasso. It owns
    its items.
*/
class MidiGrid : public juce::Component,
                 public juce::LassoSource<MidiGridItem*>
{
public:
    /** Colour ids of the grid; the look-and-feel sets them. */
    enum ColourIds
    {
        backgroundMarkColourId = 0x99002002, // written black by every grid; drawn by nothing
        gridLineColourId       = 0x99002005, // grid lines, with a darker and a brighter shade
        stepNumberColourId     = 0x9900200C  // bar and step numbers drawn on the grid
    };

    MidiGrid();
    ~MidiGrid() override;

    //==============================================================================
    void setStepResolution (int unitsPerStep) noexcept  { stepResolution = unitsPerStep; }
    int getStepResolution() const noexcept              { return stepResolution; }
    void setSnapDivisions (int cellsPerStep) noexcept   { snapDivisions = cellsPerStep; }
    int getSnapDivisions() const noexcept               { return snapDivisions; }
    void setNumSteps (int steps);
    int getNumSteps() const noexcept                    { return numSteps; }
    void setStepWidth (int pixelsPerStep);
    int getStepWidth() const noexcept                   { return stepWidth; }
    int getLeftMargin() const noexcept                  { return leftMargin; }
    void setShowSubdivisions (bool shouldShow) noexcept { showSubdivisions = shouldShow; }

    /** Width stepWidth x numSteps + leftMargin; the height is kept. */
    void updateSize();

    void setHeaderVisible (bool shouldBeVisible);
    void setIndicatorVisible (bool shouldBeVisible);
    void setHeaderOffset (int pixels);
    PianoGridHeader& getHeader() noexcept               { return *header; }
    PianoGridIndicator& getIndicator() noexcept         { return *indicator; }

    //==============================================================================
    /** Places the position line at a position from 0 to 1 along the steps. */
    void setIndicatorPosition (float position);
    float getIndicatorPosition() const noexcept         { return indicatorPosition; }

    /** A header click at a position from 0 to 1: the grid listener decides
        whether the indicator moves there. */
    void headerClicked (float position);
    void sendGridLength();
    void setGridListener (MidiGridListener* newListener) noexcept { gridListener = newListener; }

    //==============================================================================
    /** Adds an item to the selection (or nothing when null), first deselecting
        every other item when asked. */
    void selectItem (MidiGridItem* item, bool deselectOthers);
    void stopDraggingSelection();
    MidiGridSelectedItems& getSelectedItems() noexcept  { return selectedItems; }

    void findLassoItemsInArea (juce::Array<MidiGridItem*>& results, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<MidiGridItem*>& getLassoSelection() override;

    //==============================================================================
    int getNumItems() const noexcept                    { return items.size(); }
    MidiGridItem* getItem (int index) const noexcept    { return items[index]; }
    int indexOfItem (const MidiGridItem* item) const noexcept { return items.indexOf (item); }

    /** The most recently added note on that row whose span holds the position
        (its end taken as the whole part of start + length), or null. */
    MidiGridItem* getItemAt (int row, float position) const;
    int getItemIndexAt (int row, float position) const;
    int countItemsStartingAt (float position) const;

    /** Appends the indices of the items that start exactly at the position,
        highest index first. */
    void getItemIndicesStartingAt (float position, juce::Array<int>& indices) const;
    void getItemIndicesStartingAt (float position, std::vector<int>& indices) const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    void drawGridLines (juce::Graphics& g, int top);
    void placeIndicator();

    std::unique_ptr<PianoGridHeader> header;
    juce::OwnedArray<MidiGridItem> items;
    int stepResolution = 4;
    int snapDivisions = 1;
    int numSteps = 1;
    int stepWidth = 12;
    bool showSubdivisions = false;
    int leftMargin = 0;
    std::unique_ptr<PianoGridIndicator> indicator;
    MidiGridSelectedItems selectedItems;
    std::unique_ptr<juce::LassoComponent<MidiGridItem*>> lasso;
    MidiGridListener* gridListener = nullptr;

private:
    float indicatorPosition = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiGrid)
};

} // namespace finchwork::widgets
