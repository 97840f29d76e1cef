#pragma once

#include "DeviceControl.h"
#include "OffsetGrid.h"
#include "devices/brisel/lightfx/engine/CopyOperation.h"

#include <memory>
#include <vector>

namespace Lumenstation
{
namespace Brisel
{

/** The panel of a Move: the offset on a grid, its coordinates, absolute and wrap switches and the
    grid mode. */
class MoveEditor : public DeviceEditor
{
public:
    explicit MoveEditor (Move* move);

    int preferredWidth() const override { return 200; }
    int preferredHeight() const override { return 236; }

    void updateOffsetLabel();
    void resized() override;

    Move& move;
    OffsetGrid grid;
    juce::Label offsetLabel;
    juce::ToggleButton absoluteToggle, wrapToggle;
    juce::ComboBox gridBox;
};

/** The panel shared by Flip and Rotate: the mode and the bypass switch. */
class GridMappingEditor : public DeviceEditor
{
public:
    GridMappingEditor (GridMapping* mapping, const juce::StringArray& modeNames);

    int preferredWidth() const override { return 160; }
    int preferredHeight() const override { return 56; }

    void resized() override;

    GridMapping& mapping;
    juce::ComboBox modeBox;
    juce::ToggleButton bypassToggle;
};

class FlipEditor : public GridMappingEditor
{
public:
    explicit FlipEditor (Flip* flip);
};

class RotateEditor : public GridMappingEditor
{
public:
    explicit RotateEditor (Rotate* rotate);
};

/** The body of one Copy offset row. A row's frame holds panels of operations only, so this one,
    without an operation of its own, carries the offset's grid and angle. */
class OffsetRowPanel : public DeviceEditor
{
public:
    static constexpr int width = 150, height = 186;

    OffsetRowPanel (CopyOffset* offset, int* angle, bool angleEnabled);

    int preferredWidth() const override { return width; }
    int preferredHeight() const override { return height; }
    void resized() override { gridAngle.setBounds (getLocalBounds()); }

    OffsetGridAngle gridAngle;
};

/** The panel of a Copy: mode, grid and timing on the left, then one framed row per offset of
    the path, each with its grid and arc angle, between two plus buttons that add offsets at
    either end. Its width grows with the rows. */
class CopyEditor : public DeviceEditor
{
public:
    explicit CopyEditor (Copy* copy);
    ~CopyEditor() override;

    int preferredWidth() const override { return prefWidth; }
    int preferredHeight() const override { return prefHeight; }

    /** Inserts a centred, relative offset with angle 0 at index (limited to 0..count). */
    void insertOffset (int index);
    /** Removes the offset, its angle and its row state at index; an index outside the lists
        changes nothing. Either way the rows are rebuilt. */
    void removeOffset (int index);
    /** Builds all offset rows afresh, keeping each row's collapsed state. */
    void rebuildOffsetRows();
    /** The grid and angle of row index, or null. */
    OffsetGridAngle* offsetGridAt (int index) const;

    void resized() override;
    void paint (juce::Graphics&) override;

    Copy& copy;
    juce::ComboBox modeBox, gridBox;
    juce::ToggleButton wrapToggle, bilateralToggle, reverseToggle, infiniteToggle;
    juce::Slider rateSlider, gateSlider, pinchSlider;
    juce::Label rateLabel, gateLabel, pinchLabel;
    std::vector<std::unique_ptr<DeviceControl>> offsetRows;
    std::vector<bool> rowCollapsed;
    PlusButton addFirstButton, addLastButton;
    int prefWidth = 200, prefHeight = 200;
    int separatorX = 0;
};

} // namespace Brisel
} // namespace Lumenstation
