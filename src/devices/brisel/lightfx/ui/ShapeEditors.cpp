/*
 * Builds the panels that edit move, flip, rotate and copy operations. Toggles and choice boxes are
 * filled from the operation without notification and then write each user change straight into its
 * fields through captured references, so the operation must outlive its panel. The copy panel also
 * keeps one framed row per offset, and these rows hold pointers into the operation's offset and
 * angle lists. Inserting, removing or changing the mode therefore ends in rebuildOffsetRows, which
 * finishes with resized to place the rows and announce a changed preferred size.
 */
#include "ShapeEditors.h"
#include "EditorControls.h"

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    constexpr juce::uint32 copyPanelFace = 0xFF2A2A2A;
    constexpr juce::uint32 copySeparator = 0xFF555555;

    /** A grey toggle that writes its state into flag on every click, then runs after. */
    void setUpToggle (juce::Component& parent, juce::ToggleButton& toggle, const juce::String& text, bool& flag,
                      std::function<void()> after = {})
    {
        toggle.setButtonText (text);
        toggle.setColour (juce::ToggleButton::textColourId, juce::Colour (editorLabelGrey));
        toggle.setToggleState (flag, juce::dontSendNotification);
        // The toggle and flag are captured by reference and must stay alive as long as clicks can
        // arrive; after is copied. The flag is written first, so after already sees the new state.
        toggle.onClick = [&toggle, &flag, after]
        {
            flag = toggle.getToggleState();
            if (after)
                after();
        };
        parent.addAndMakeVisible (toggle);
    }

    /** A combo box of choices with ids 1.. showing choice selected; a user's pick passes its
        index (id - 1) to onChoice. */
    void setUpChoiceBox (juce::Component& parent, juce::ComboBox& box, const juce::StringArray& names, int selected,
                         std::function<void (int)> onChoice)
    {
        styleEditorComboBox (box);
        box.addItemList (names, 1);
        // JUCE reserves id 0 for "nothing selected", so ids run one ahead of the choices: choice 2
        // has id 3.
        box.setSelectedId (selected + 1, juce::dontSendNotification);
        box.onChange = [&box, onChoice] { onChoice (box.getSelectedId() - 1); };
        parent.addAndMakeVisible (box);
    }

    /** "Full" or "Square" for a shape operation's grid mode. */
    void setUpGridBox (juce::Component& parent, juce::ComboBox& box, int& grid)
    {
        // A stored value other than gridSquare shows as "Full" and is not rewritten until the user
        // picks something.
        setUpChoiceBox (parent, box, { "Full", "Square" }, grid == gridSquare ? 1 : 0,
                        [&grid] (int choice) { grid = choice == 1 ? gridSquare : gridFull; });
    }
}

//==============================================================================
MoveEditor::MoveEditor (Move* m) : DeviceEditor (m), move (*m), grid (&m->offset)
{
    grid.onChange = [this] { updateOffsetLabel(); };
    addAndMakeVisible (grid);

    styleEditorLabel (offsetLabel, {}, 12.0f);
    offsetLabel.setJustificationType (juce::Justification::centred);
    updateOffsetLabel();
    addAndMakeVisible (offsetLabel);

    // This click does not pass through grid.onChange, so the grid and the label, whose prefix
    // changes between "Offset" and "Target", are refreshed here.
    setUpToggle (*this, absoluteToggle, "Absolute", move.offset.abs, [this]
    {
        grid.repaint();
        updateOffsetLabel();
    });
    setUpGridBox (*this, gridBox, move.grid);
    setUpToggle (*this, wrapToggle, "Wrap", move.wrap);
}

void MoveEditor::updateOffsetLabel()
{
    offsetLabel.setText ((move.offset.abs ? "Target " : "Offset ") + offsetCoordinates (move.offset), juce::dontSendNotification);
}

void MoveEditor::resized()
{
    const auto b = getLocalBounds();
    const int w = b.getWidth();
    // 68 is what lies below the square: a gap of 4, the label's 20 and two rows of 22. At the
    // preferred 200 x 236 the side is 168, with 16 left free on either side.
    const int side = std::max (1, std::min (b.getHeight() - 68, w));
    grid.setBounds (b.getX() + (w - side) / 2, b.getY(), side, side);

    int y = b.getY() + side + 4;
    offsetLabel.setBounds (b.getX(), y, w, 20);
    y += 20;
    absoluteToggle.setBounds (b.getX() + 4, y, std::max (0, w - 8), 22);
    y += 22;

    // The grid box gets three fifths of the last row. With a width of 200 the split is at 120, the
    // box is 116 wide and the wrap toggle takes 72 from x = 124.
    const int split = std::min (w, w * 3 / 5);
    gridBox.setBounds (b.getX() + 2, y + 1, std::max (0, split - 4), 20);
    const int wrapX = b.getX() + split + 4;
    wrapToggle.setBounds (wrapX, y, std::max (0, b.getRight() - 4 - wrapX), 22);
}

//==============================================================================
GridMappingEditor::GridMappingEditor (GridMapping* m, const juce::StringArray& modeNames)
    : DeviceEditor (m), mapping (*m)
{
    // The list position is stored as the mode, so the order of modeNames has to follow the
    // operation's mode numbers.
    setUpChoiceBox (*this, modeBox, modeNames, mapping.mode, [this] (int mode) { mapping.mode = mode; });
    setUpToggle (*this, bypassToggle, "Bypass", mapping.bypass);
}

void GridMappingEditor::resized()
{
    auto area = getLocalBounds();
    // The two rows and the gap use 54 of the preferred 56 pixels; in a lower panel each part
    // shrinks to what is left.
    modeBox.setBounds (area.removeFromTop (std::min (area.getHeight(), 24)));
    area.removeFromTop (std::min (area.getHeight(), 6));
    bypassToggle.setBounds (area.removeFromTop (std::min (area.getHeight(), 24)));
}

FlipEditor::FlipEditor (Flip* flip)
    : GridMappingEditor (flip, { "Horizontal", "Vertical", "Diagonal +", "Diagonal -" }) {}

// The position is stored, not the angle: picking "180" writes 1.
RotateEditor::RotateEditor (Rotate* rotate)
    : GridMappingEditor (rotate, { "90", "180", "270" }) {}

//==============================================================================
OffsetRowPanel::OffsetRowPanel (CopyOffset* offset, int* angle, bool angleEnabled)
    : DeviceEditor (nullptr), gridAngle (offset, angle, angleEnabled)
{
    // gridAngle was given the raw offset and angle pointers, so this panel must be gone before the
    // lists they point into move their elements.
    addAndMakeVisible (gridAngle);
}

CopyEditor::CopyEditor (Copy* c) : DeviceEditor (c), copy (*c)
{
    setUpChoiceBox (*this, modeBox, { "Static", "Animate", "Interpolate", "Rand Single", "Rand Loop" }, copy.copyMode,
                    [this] (int mode)
                    {
                        copy.copyMode = mode;
                        rebuildOffsetRows(); // the angle sliders follow the mode
                    });
    setUpGridBox (*this, gridBox, copy.grid);

    setUpToggle (*this, wrapToggle, "Wrap", copy.wrap);
    setUpToggle (*this, bilateralToggle, "Bilateral", copy.bilateral);
    setUpToggle (*this, reverseToggle, "Reverse", copy.reverse);
    setUpToggle (*this, infiniteToggle, "Infinite", copy.infinite);

    styleEditorLabel (rateLabel, "Rate");
    styleEditorLabel (gateLabel, "Gate");
    styleEditorLabel (pinchLabel, "Pinch");

    setUpDivisionSlider (rateSlider, copy.time);
    setUpGateSlider (gateSlider, copy.gate);
    styleEditorSlider (pinchSlider, editorAccent);
    pinchSlider.setRange (-2.0, 2.0, 0.05);
    pinchSlider.setValue (copy.pinch, juce::dontSendNotification);
    pinchSlider.onValueChange = [this] { copy.pinch = pinchSlider.getValue(); };

    for (auto* c : std::initializer_list<juce::Component*> { &rateLabel, &gateLabel, &pinchLabel, &rateSlider, &gateSlider, &pinchSlider })
        addAndMakeVisible (c);

    addFirstButton.thickness = 1.5f;
    addLastButton.thickness = 1.5f;
    addFirstButton.onClick = [this] { insertOffset (0); };
    // The size is read at the click, not now, so the new offset goes to the end however many have
    // been added since.
    addLastButton.onClick = [this] { insertOffset ((int) copy.offsets.size()); };
    addAndMakeVisible (addFirstButton);
    // Starts hidden, because with no offsets both buttons would insert at 0; resized shows it once
    // a row exists.
    addChildComponent (addLastButton);

    // Comes last because it ends in resized, which places the controls set up above as well as the
    // rows.
    rebuildOffsetRows();
}

CopyEditor::~CopyEditor() = default;

void CopyEditor::insertOffset (int index)
{
    // Limited to the valid insert positions: with 3 offsets, index 9 becomes 3 and appends.
    const auto at = (size_t) juce::jlimit (0, (int) copy.offsets.size(), index);
    copy.offsets.insert (copy.offsets.begin() + (std::ptrdiff_t) at, CopyOffset (0, 0, false, 5, 5));
    // The angle and row state go in at the same position to stay paired with their offset. Each
    // position is limited to its own list's length, and rebuildOffsetRows fills in whatever a
    // shorter list lacks.
    copy.angles.insert (copy.angles.begin() + (std::ptrdiff_t) std::min (at, copy.angles.size()), 0);
    rowCollapsed.insert (rowCollapsed.begin() + (std::ptrdiff_t) std::min (at, rowCollapsed.size()), false);
    rebuildOffsetRows();
}

void CopyEditor::removeOffset (int index)
{
    // Checks the index against each list separately, since nothing here guarantees that their
    // lengths agree.
    const auto eraseAt = [index] (auto& list)
    {
        if (index >= 0 && (size_t) index < list.size())
            list.erase (list.begin() + index);
    };
    eraseAt (copy.offsets);
    eraseAt (copy.angles);
    eraseAt (rowCollapsed);
    rebuildOffsetRows();
}

void CopyEditor::rebuildOffsetRows()
{
    // The rows point into the offset and angle lists, so they go before the lists grow.
    offsetRows.clear();
    // Angles are padded but never cut: 3 offsets with 1 angle gain two zeros, while surplus angles
    // stay in the operation. The row states, which belong to this panel, are matched exactly.
    if (copy.angles.size() < copy.offsets.size())
        copy.angles.resize (copy.offsets.size(), 0);
    rowCollapsed.resize (copy.offsets.size(), false);

    // The flag is handed to each row when it is built, which is why a mode change needs a rebuild.
    const bool anglesInUse = copy.copyMode == Copy::interpolate;
    for (size_t i = 0; i < copy.offsets.size(); ++i)
    {
        auto row = std::make_unique<DeviceControl> ("Offset " + juce::String ((int) i + 1));
        row->setEditor (std::make_unique<OffsetRowPanel> (&copy.offsets[i], &copy.angles[i], anglesInUse),
                        OffsetRowPanel::width, OffsetRowPanel::height);
        // Restored before onCollapsedChanged is set, so this cannot trigger a layout while the
        // rows are still being built.
        row->setCollapsed (rowCollapsed[i]);
        // The captured index stays right because an insertion or removal made through this panel
        // replaces the rows with newly numbered ones.
        row->onClose = [this, i] { removeOffset ((int) i); };
        row->onCollapsedChanged = [this, i] (bool collapsed)
        {
            rowCollapsed[i] = collapsed;
            resized();
        };
        addAndMakeVisible (*row);
        offsetRows.push_back (std::move (row));
    }
    resized();
}

OffsetGridAngle* CopyEditor::offsetGridAt (int index) const
{
    if (index < 0 || (size_t) index >= offsetRows.size())
        return nullptr;
    auto* panel = dynamic_cast<OffsetRowPanel*> (offsetRows[(size_t) index]->editor.get());
    return panel != nullptr ? &panel->gridAngle : nullptr;
}

void CopyEditor::resized()
{
    modeBox.setBounds (6, 4, 178, 22);
    gridBox.setBounds (6, 30, 80, 22);
    wrapToggle.setBounds (92, 30, 92, 22);

    juce::Label* labels[] { &rateLabel, &gateLabel, &pinchLabel };
    juce::Slider* sliders[] { &rateSlider, &gateSlider, &pinchSlider };
    // The rows start at 56, 80 and 104, so the last ends at 126, just above the toggles.
    for (int i = 0; i < 3; ++i)
    {
        labels[i]->setBounds (6, 56 + 24 * i, 46, 22);
        sliders[i]->setBounds (54, 56 + 24 * i, 130, 22);
    }
    bilateralToggle.setBounds (6, 128, 178, 20);
    reverseToggle.setBounds (6, 150, 178, 20);
    infiniteToggle.setBounds (6, 172, 178, 20);
    separatorX = 194;

    int width = 254, height = 200;
    addLastButton.setVisible (! offsetRows.empty());
    if (offsetRows.empty())
    {
        addFirstButton.setBounds (214, 85, 24, 24);
    }
    else
    {
        int rowH = 40;
        // The tallest row sets the common height, at least 40, and lower rows are centred against
        // it. If it is 200, a row 100 high sits at y = 54 and the plus buttons at y = 92.
        for (auto& row : offsetRows)
            rowH = std::max (rowH, row->preferredHeight());

        const int buttonY = (rowH - 24) / 2 + 4;
        addFirstButton.setBounds (198, buttonY, 24, 24);
        int x = 230;
        for (auto& row : offsetRows)
        {
            const int w = row->preferredWidth(), h = row->preferredHeight();
            row->setBounds (x, (rowH - h) / 2 + 4, w, h);
            x += w + 8;
        }
        addLastButton.setBounds (x, buttonY, 24, 24);
        // Room for the 24 pixel button and a margin of 8. A single row 150 wide puts the button at
        // 388 and makes the panel 420 wide.
        width = x + 32;
        // The floor of 194 keeps the left column visible when all rows are low, as its last toggle
        // ends at 192.
        height = std::max (rowH + 4, 194) + 6;
    }

    // The size depends on the rows and not on the panel's bounds, and it is stored before the
    // callback. If the owner answers by resizing the panel, the nested call finds the same numbers
    // and stops.
    if (width != prefWidth || height != prefHeight)
    {
        prefWidth = width;
        prefHeight = height;
        if (onSizeChanged)
            onSizeChanged();
    }
    repaint();
}

void CopyEditor::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (copyPanelFace));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    g.setColour (juce::Colour (copySeparator));
    g.drawLine ((float) separatorX, 4.0f, (float) separatorX, (float) std::max (prefHeight - 4, 40), 1.0f);
}

} // namespace Brisel
} // namespace Lumenstation
