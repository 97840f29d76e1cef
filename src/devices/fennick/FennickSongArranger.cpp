/*
 * Shows one song of a project as a grid of cells and edits the selected step through combo boxes.
 * Each cell points straight at a SongStep inside the project, and the boxes write to the same
 * steps, so an edit needs only a repaint. A click on a cell goes through selectNode, which loads
 * the step into the boxes; a change in a box comes back through comboBoxChanged. Code that sets
 * the boxes suppresses notifications, so loading a step does not write to it. Changing the song
 * must be followed by bindCells, or the cells go on showing the previous song.
 */
#include "FennickSongArranger.h"
#include "FennickPatternMatrix.h"
#include "FennickSequencerStyle.h"

namespace Lumenstation
{

using namespace Fennick;

std::pair<juce::String, juce::String> FennickSongNodeCell::textsOf (const SongStep* n)
{
    // Pattern 0 means empty, whatever the repeat says. A repeat of 0 or 1 leaves the small text
    // blank, so pattern 3 played once reads just "P3".
    if (n == nullptr || n->pattern == 0)
        return { "-", {} };
    return { "P" + juce::String (n->pattern), n->repeat > 1 ? "x" + juce::String (n->repeat) : juce::String() };
}

void FennickSongNodeCell::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void FennickSongNodeCell::paint (juce::Graphics& g)
{
    // The inset of 1 pixel keeps the outline, at most 1.6 thick and centred on this edge, inside
    // the cell.
    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    const bool filled = node != nullptr && node->pattern != 0;
    g.setColour (filled ? trackColour.withAlpha (0.22f) : juce::Colour (0xff2a2828));
    g.fillRoundedRectangle (r, 3.0f);

    const auto [big, small] = textsOf (node);
    if (filled)
    {
        g.setColour (trackColour);
        g.setFont (juce::Font (15.0f, juce::Font::bold));
        g.drawText (big, getLocalBounds(), juce::Justification::centred);
        if (small.isNotEmpty())
        {
            g.setColour (juce::Colour (0xffd3d3d3));
            g.setFont (juce::Font (10.0f));
            g.drawText (small, getLocalBounds().reduced (3), juce::Justification::bottomRight);
        }
    }
    else
    {
        g.setColour (juce::Colour (0xff555353));
        g.setFont (juce::Font (13.0f));
        g.drawText (big, getLocalBounds(), juce::Justification::centred);
    }

    g.setColour (isSelected ? juce::Colours::white.withAlpha (0.85f) : juce::Colour (0xff4a4848));
    g.drawRoundedRectangle (r, 3.0f, isSelected ? 1.6f : 1.0f);
}

//==============================================================================
FennickSongArranger::FennickSongArranger()
{
    juce::StringArray numbers;
    for (int i = 1; i <= 16; ++i)
        numbers.add (juce::String (i));
    // Item ids start at 1 because a combo box keeps id 0 for no selection. The code works with
    // item indices instead: song index 0 is shown as "1".
    songBox.addItemList (numbers, 1);
    // With "Empty" at index 0, the item index equals the pattern number: index 3 is pattern 3.
    patternBox.addItem ("Empty", 1);
    patternBox.addItemList (numbers, 2);
    repeatBox.addItemList (juce::StringArray::fromTokens ("1,2,3,4,5", ",", ""), 1);

    for (auto [box, label] : { std::pair { &songBox, &songLabel }, { &patternBox, &patternLabel }, { &repeatBox, &repeatLabel } })
    {
        box->setSelectedItemIndex (0, juce::dontSendNotification);
        box->addListener (this);
        addAndMakeVisible (*box);
        SequencerStyle::attachLabel (*label, *box);
        // Has to follow attachLabel, which sets the caption to grey.
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (*label);
    }

    for (int r = 0; r < numSongRows; ++r)
    {
        auto& label = rowLabels[(size_t) r];
        label.setText (r == drumTrackNumber ? juce::String ("Drum") : "Track " + juce::String (r + 1), juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setColour (juce::Label::textColourId, juce::Colour (0xffe8e6e6));
        addAndMakeVisible (label);
        for (int s = 0; s < numSongSteps; ++s)
        {
            auto cell = std::make_unique<FennickSongNodeCell>();
            cell->setTrackColour (trackColour (r));
            // The row and step are copied into the callback, so each cell reports its own
            // position.
            cell->onClick = [this, r, s] { selectNode (r, s); };
            addAndMakeVisible (*cell);
            // Cells are stored row by row, as getCell expects: with 16 steps, row 2, step 5 is at
            // 2 * 16 + 5 = 37.
            cells[(size_t) (r * numSongSteps + s)] = std::move (cell);
        }
    }
    for (int i = 0; i < numSongSteps; ++i)
    {
        SequencerStyle::columnLabel (columnLabels[(size_t) i], i);
        addAndMakeVisible (columnLabels[(size_t) i]);
    }
}

void FennickSongArranger::setProject (ProjectData* p)
{
    project = p;
    if (project == nullptr)
        return;
    songBox.setSelectedItemIndex (getCurrentSong(), juce::dontSendNotification);
    bindCells();
    // A new project starts with the first step of the first row selected, so the boxes and the
    // highlight agree.
    selectedRow = selectedStep = 0;
    refreshCombos();
    updateSelection();
}

void FennickSongArranger::selectNode (int row, int step)
{
    // A position outside the grid leaves the selection as it was.
    if (! juce::isPositiveAndBelow (row, numSongRows) || ! juce::isPositiveAndBelow (step, numSongSteps))
        return;
    selectedRow = row;
    selectedStep = step;
    refreshCombos();
    updateSelection();
}

SongStep* FennickSongArranger::getNode (int row, int step) const noexcept
{
    if (project == nullptr || ! juce::isPositiveAndBelow (row, numSongRows) || ! juce::isPositiveAndBelow (step, numSongSteps))
        return nullptr;
    // The table is indexed by row, then song, then step. The pointer leads into the project, so
    // writing through it changes the project at once.
    return &project->songs[row][getCurrentSong()][step];
}

int FennickSongArranger::getCurrentSong() const noexcept
{
    // An index beyond the last song is read as the last one, which keeps table accesses in range;
    // the stored value is not changed. Without a project the answer is 0.
    return project != nullptr ? juce::jlimit (0, numSongs - 1, (int) project->curSong) : 0;
}

void FennickSongArranger::bindCells()
{
    if (project == nullptr)
        return;
    for (int r = 0; r < numSongRows; ++r)
        for (int s = 0; s < numSongSteps; ++s)
            getCell (r, s).setNode (getNode (r, s));
}

void FennickSongArranger::refreshCombos()
{
    if (project == nullptr)
        return;
    songBox.setSelectedItemIndex (getCurrentSong(), juce::dontSendNotification);
    if (auto* node = getNode (selectedRow, selectedStep))
    {
        // The limits apply to the display only, so an out-of-range pattern stays in the step until
        // the user picks another.
        patternBox.setSelectedItemIndex (juce::jlimit (0, 16, (int) node->pattern), juce::dontSendNotification);
        // The index is one less than the repeat: 3 is at index 2. A stored 0 gives -1, which is
        // shown as a repeat of 1.
        repeatBox.setSelectedItemIndex (juce::jlimit (0, 4, node->repeat - 1), juce::dontSendNotification);
    }
}

void FennickSongArranger::updateSelection()
{
    for (int r = 0; r < numSongRows; ++r)
        for (int s = 0; s < numSongSteps; ++s)
            getCell (r, s).setSelected (r == selectedRow && s == selectedStep);
}

void FennickSongArranger::comboBoxChanged (juce::ComboBox* box)
{
    if (project == nullptr)
        return;
    if (box == &songBox)
    {
        // The selected index is -1 when nothing is chosen, and the lower limit turns that into the
        // first song.
        project->curSong = (Byte) juce::jmax (0, songBox.getSelectedItemIndex());
        bindCells();
        // The selected row and step stay the same, but they now refer to a step of another song,
        // so the boxes must be reloaded.
        refreshCombos();
        updateSelection();
        repaint();
        return;
    }
    auto* node = getNode (selectedRow, selectedStep);
    if (node == nullptr)
        return;
    if (box == &patternBox)
        node->pattern = (Byte) juce::jmax (0, patternBox.getSelectedItemIndex());
    else if (box == &repeatBox)
        node->repeat = (Byte) (juce::jmax (0, repeatBox.getSelectedItemIndex()) + 1);
    getCell (selectedRow, selectedStep).repaint();
}

void FennickSongArranger::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff222020));
}

void FennickSongArranger::resized()
{
    auto area = getLocalBounds().reduced (6);
    auto top = area.removeFromTop (34);
    const auto place = [&top] (int labelSlot, juce::ComboBox& box, int width, int gap)
    {
        // Leaves room for the caption, which its attachment places to the left of the box.
        top.removeFromLeft (labelSlot);
        auto slot = top.removeFromLeft (width);
        // The box is 24 high and centred in the row. Taking position and width back from the slot
        // shortens the box when the row has run out of space.
        box.setBounds (slot.withSizeKeepingCentre (width, 24).withX (slot.getX()).withWidth (slot.getWidth()));
        top.removeFromLeft (gap);
    };
    place (44, songBox, 56, 30);
    place (56, patternBox, 96, 20);
    place (52, repeatBox, 56, 0);

    area.removeFromTop (6);
    auto labelRow = area.removeFromTop (18);
    // The 108 pixels are 102 to the left of the columns and 6 to the right. A width of 908 gives
    // columns of 800 / 16 = 50; the minimum of 16 keeps them at least 1 wide.
    const float cw = (float) juce::jmax (16, getWidth() - 108) / (float) numSongSteps;
    // Rounds each column edge rather than a width, so errors do not add up and neighbours meet. At
    // 45.3125 per column the edges are 102, 147 and 193, giving widths of 45 and 46.
    const auto colX = [cw] (int i) { return 102 + juce::roundToInt (i * cw); };
    for (int i = 0; i < numSongSteps; ++i)
        columnLabels[(size_t) i].setBounds (colX (i), labelRow.getY(), colX (i + 1) - colX (i), labelRow.getHeight());

    const float rh = juce::jmax (1.0f, (float) area.getHeight() / (float) numSongRows);
    for (int r = 0; r < numSongRows; ++r)
    {
        // Rows use the same edge rounding: the span is the distance to the next row's rounded top.
        const int y = area.getY() + juce::roundToInt (r * rh), span = area.getY() + juce::roundToInt ((r + 1) * rh) - y;
        rowLabels[(size_t) r].setBounds (6, y, 96, span);
        // Starts 1 pixel inside the column and is 2 narrower, which leaves a gap around each cell.
        // The limits stop sizes from going negative in a very small view.
        for (int s = 0; s < numSongSteps; ++s)
            getCell (r, s).setBounds (103 + juce::roundToInt (s * cw), y + 1, juce::jmax (0, colX (s + 1) - colX (s) - 2), juce::jmax (0, span - 2));
    }
}

} // namespace Lumenstation
