/*
 * Builds the pattern editor's frame, its scrolling note view and the toolbar that edits a melodic
 * pattern's settings. Edits go straight into the pattern the caller handed over, which is held by
 * plain pointer and must outlive its use here. The track editor creates a new Sequencer for each
 * pattern it is given and sizes it to the content area. Inside the Sequencer, the grid's scroll
 * bars drive the other views, and grid and lane share one selection.
 */
#include "FennickPatternEditors.h"
#include "FennickSequencerStyle.h"

namespace Lumenstation
{

FennickPatternEditorBase::FennickPatternEditorBase (const juce::String& sliderName, const juce::String& placeholder)
    : lengthSlider (sliderName), placeholderText (placeholder)
{
    lengthSlider.setRange (1, 64, 1);
    lengthSlider.setValue (64, juce::dontSendNotification);
    Fennick::SequencerStyle::stepSlider (lengthSlider, 22);
    lengthSlider.addListener (this);
    toolbar.addAndMakeVisible (lengthSlider);
    toolbarControls.push_back (&lengthSlider);
    attachToolbarLabel (lengthLabel, lengthSlider);

    // Passing false leaves ownership with this class; the toolbar is a member and must not be
    // deleted by the viewport.
    toolbarViewport.setViewedComponent (&toolbar, false);
    toolbarViewport.setScrollBarsShown (false, true);
    addAndMakeVisible (toolbarViewport);
}

void FennickPatternEditorBase::attachToolbarLabel (juce::Label& label, juce::Component& control)
{
    // The label becomes a child of the toolbar, like its control, so both scroll together.
    Fennick::SequencerStyle::attachLabel (label, control);
    toolbar.addAndMakeVisible (label);
}

void FennickPatternEditorBase::resized()
{
    auto area = getLocalBounds().reduced (8);
    toolbarViewport.setBounds (area.removeFromTop (40));

    // Space for the horizontal scroll bar is set aside so that it does not cover the controls.
    // With an 8 px bar the row is 32 px high and the 24 px controls sit at y = 4.
    const int rowHeight = juce::jmax (24, toolbarViewport.getHeight() - toolbarViewport.getScrollBarThickness());
    const int y = rowHeight > 24 ? (rowHeight - 24) / 2 : 0;
    // Each control gets a 168 px slot: 60 px free on the left, 96 px for the control and 12 px
    // after it. The second one therefore starts at x = 228.
    for (size_t i = 0; i < toolbarControls.size(); ++i)
        toolbarControls[i]->setBounds (60 + 168 * (int) i, y, 96, 24);
    // The toolbar is never narrower than its slots, so seven controls need 1176 px and a smaller
    // panel scrolls instead of squeezing them.
    toolbar.setSize (juce::jmax (168 * (int) toolbarControls.size(), area.getWidth()), rowHeight);

    area.removeFromTop (8);
    contentArea = area;
    layoutContent();
}

void FennickPatternEditorBase::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff2a2828));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (juce::Colour (0xff3d3b3c));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6.0f, 1.0f);

    if (! hasContent() && ! contentArea.isEmpty())
    {
        g.setColour (juce::Colour (0xff222020));
        g.fillRect (contentArea);
        g.setColour (juce::Colour (0xff3d3b3c));
        g.drawRect (contentArea, 1);
        g.setColour (juce::Colour (0xff9a9898));
        g.drawText (placeholderText, contentArea, juce::Justification::centred);
    }
}

//==============================================================================
namespace Fennick
{
Sequencer::Sequencer (PatternData* p) : pattern (p)
{
    // Grid and lane receive the same selection object, so a note picked in one is picked in the
    // other.
    selection.clear();
    grid.setSelection (&selection);
    lane.setSelection (&selection);
    grid.setPattern (pattern);
    lane.setPattern (pattern);
    ruler.setPattern (pattern);
    grid.onZoomHorizontally = [this] (float f) { zoomHorizontally (f); };
    grid.onZoomVertically = [this] (float f) { zoomVertically (f); };

    // All four views lose their scroll bars here, and only the grid gets its own back below. The
    // contents are members, hence the false that keeps the viewports from deleting them.
    for (auto [view, content] : { std::pair<juce::Viewport*, juce::Component*> { &rulerViewport, &ruler }, { &pianoViewport, &piano },
                                  { &gridViewport, &grid }, { &laneViewport, &lane } })
    {
        content->setVisible (true);
        view->setViewedComponent (content, false);
        view->setScrollBarsShown (false, false);
        addAndMakeVisible (*view);
    }
    gridViewport.setScrollBarsShown (true, true);
    gridViewport.setScrollBarThickness (scrollBarThickness);
    gridViewport.getVerticalScrollBar().addListener (this);
    gridViewport.getHorizontalScrollBar().addListener (this);

    // Combo box ids must not be 0, so the id is the kind plus one, while the item index equals the
    // kind itself.
    for (int k = 0; k < LaneKinds::count; ++k)
        laneKindBox.addItem (LaneKinds::nameOf (k), k + 1);
    laneKindBox.setSelectedItemIndex (0, juce::dontSendNotification);
    laneKindBox.onChange = [this] { lane.setKind (laneKindBox.getSelectedItemIndex()); };
    addAndMakeVisible (laneKindBox);

    // Grid and lane draw the same notes, so an edit in one repaints the other. Repainting raises
    // no change callback, so the two cannot trigger each other endlessly.
    grid.onChange = [this] { lane.repaint(); };
    lane.onChange = [this] { grid.repaint(); };
    lane.onNoteClicked = [this] (NoteData* note)
    {
        grid.selectNote (note);
        lane.repaint();
    };
}

void Sequencer::setPattern (PatternData* p)
{
    pattern = p;
    // The selection belongs to the old pattern and must not carry over. The step count is left
    // alone; a caller that needs another one sets it separately.
    selection.clear();
    grid.setPattern (p);
    ruler.setPattern (p);
    lane.setPattern (p);
}

void Sequencer::setAccentColour (juce::Colour c)
{
    grid.setAccentColour (c);
    lane.setAccentColour (c);
    ruler.setAccentColour (c);
}

void Sequencer::setNumSteps (int n)
{
    numSteps = n;
    grid.setNumSteps (n);
    ruler.setNumSteps (n);
    lane.setNumSteps (n);
    // Comes last because the lane copies the grid's width, which has to reflect the new step count
    // first.
    matchLaneSize();
}

void Sequencer::matchLaneSize()
{
    lane.setSize (grid.getWidth(), juce::jmax (1, laneViewport.getHeight()));
}

void Sequencer::setKeyWidth (float w)
{
    piano.setKeyWidth (w);
}

void Sequencer::setRowHeight (float h)
{
    // Keys and grid rows need the same height, or the keys would no longer line up with the notes
    // beside them.
    piano.setRowHeight (h);
    grid.setRowHeight (h);
}

void Sequencer::setStepWidth (float w)
{
    ruler.setStepWidth (w);
    grid.setStepWidth (w);
    lane.setStepWidth (w);
    matchLaneSize();
}

void Sequencer::zoomHorizontally (float factor)
{
    // The current width is cut to whole pixels before scaling: 62.5 with a factor of 1.25 gives 62
    // * 1.25 = 77.5. The result stays within 20..200 px per step.
    setStepWidth (juce::jlimit (20.0f, 200.0f, (float) (int) grid.getStepWidth() * factor));
    setNumSteps (numSteps);
}

void Sequencer::zoomVertically (float factor)
{
    setRowHeight (juce::jlimit (8.0f, 40.0f, (float) (int) grid.getRowHeight() * factor));
    setNumSteps (numSteps);
}

void Sequencer::resized()
{
    auto area = getLocalBounds();
    const int keyWidth = (int) piano.getKeyWidth();
    // Ruler and lane leave out the width of the grid's vertical scroll bar, so they show the same
    // span of steps as the grid. At 800 px with 96 px keys that is 692 px, next to a grid viewport
    // of 704 px.
    const int rightOfKeys = juce::jmax (0, area.getWidth() - keyWidth - scrollBarThickness);

    const auto rulerRow = area.removeFromTop (juce::jmin (area.getHeight(), (int) SequencerIndex::height));
    rulerViewport.setBounds (rulerRow.getX() + keyWidth, rulerRow.getY(), rightOfKeys, rulerRow.getHeight());

    // Below 300 px there is no room for the value lane.
    const bool showLane = getHeight() >= 300;
    laneViewport.setVisible (showLane);
    laneKindBox.setVisible (showLane);
    if (showLane)
    {
        const auto strip = area.removeFromBottom (juce::jmin (92, area.getHeight()));
        laneKindBox.setBounds (strip.getX() + 4, strip.getY() + 4, juce::jmax (0, juce::jmin (strip.getWidth(), keyWidth) - 8),
                               juce::jmin (24, juce::jmax (0, strip.getHeight() - 8)));
        laneViewport.setBounds (strip.getX() + keyWidth, strip.getY(), rightOfKeys, strip.getHeight());
    }

    pianoViewport.setBounds (area.removeFromLeft (juce::jmin (keyWidth, area.getWidth())));
    gridViewport.setBounds (area);
    // The lane's height comes from its viewport, so it is matched only after the viewport has its
    // bounds.
    if (showLane)
        matchLaneSize();
}

void Sequencer::scrollBarMoved (juce::ScrollBar* bar, double start)
{
    // The hidden views follow along one axis each: the piano vertically, the ruler and lane
    // horizontally.
    if (bar == &gridViewport.getVerticalScrollBar())
    {
        scrollY = (int) start;
        pianoViewport.setViewPosition (0, scrollY);
    }
    else if (bar == &gridViewport.getHorizontalScrollBar())
    {
        scrollX = (int) start;
        rulerViewport.setViewPosition (scrollX, 0);
        laneViewport.setViewPosition (scrollX, 0);
    }
}
} // namespace Fennick

FennickTrackEditor::FennickTrackEditor() : FennickPatternEditorBase ("Length_Slider", "Sequencer Edit Area")
{
    const std::pair<juce::ComboBox*, const char*> lists[] {
        { &playModeBox, "<-,->,<->,WALK,RAND" }, { &styleBox, "UP,DN,UP+DN,ORDER,RAND,POLY,CUSTOM" }, { &octaveBox, "-1,0,1,2" },
        { &scaleBox, "MAJOR,MINOR,DORIAN,PHRYG,LYDIAN,MIXO,LOCRIAN,CHROM,CUST" }, { &rootBox, "C,#C,D,#D,E,F,#F,G,#G,A,#A,B" },
    };
    for (auto [box, items] : lists)
    {
        box->addItemList (juce::StringArray::fromTokens (items, ",", "\""), 1);
        box->setSelectedItemIndex (0, juce::dontSendNotification);
    }
    playModeBox.setSelectedItemIndex (1, juce::dontSendNotification);
    // The ids are the stored time division values themselves, so timeDivision needs no conversion.
    // The triplet ids are the straight ones plus 16, for example 4 for 1/16 and 20 for 1/16T.
    for (auto [text, id] : { std::pair { "1/4", 1 }, { "1/8", 2 }, { "1/16", 4 }, { "1/32", 8 },
                             { "1/4T", 17 }, { "1/8T", 18 }, { "1/16T", 20 }, { "1/32T", 24 } })
        timeBox.addItem (text, id);
    timeBox.setSelectedId (4, juce::dontSendNotification);

    for (auto [box, label] : { std::pair { &playModeBox, &playModeLabel }, { &styleBox, &styleLabel }, { &octaveBox, &octaveLabel },
                               { &scaleBox, &scaleLabel }, { &rootBox, &rootLabel }, { &timeBox, &timeLabel } })
    {
        box->addListener (this);
        toolbar.addAndMakeVisible (*box);
        toolbarControls.push_back (box);
        attachToolbarLabel (*label, *box);
    }
}

juce::ComboBox* FennickTrackEditor::getBox (const juce::String& name)
{
    // Matches the component name, such as "Scale_ComboBox", not the label text.
    for (auto* box : { &playModeBox, &styleBox, &octaveBox, &scaleBox, &rootBox, &timeBox })
        if (box->getName() == name)
            return box;
    return nullptr;
}

void FennickTrackEditor::updateControls()
{
    if (pattern == nullptr)
        return;
    // Nothing here sends a notification; otherwise showing a pattern would call the listeners and
    // write the shown values back into it. A length above 64 appears as 64 on the slider while the
    // byte keeps its value.
    lengthSlider.setValue (pattern->length, juce::dontSendNotification);
    playModeBox.setSelectedItemIndex (pattern->playMode, juce::dontSendNotification);
    styleBox.setSelectedItemIndex (pattern->style, juce::dontSendNotification);
    octaveBox.setSelectedItemIndex (pattern->octave, juce::dontSendNotification);
    scaleBox.setSelectedItemIndex (pattern->scale, juce::dontSendNotification);
    rootBox.setSelectedId (pattern->scaleRoot + 1, juce::dontSendNotification);
    timeBox.setSelectedId (pattern->timeDivision, juce::dontSendNotification);
}

void FennickTrackEditor::setTrackColour (juce::Colour c)
{
    // Remembered as well as applied, since each setPattern call builds a new Sequencer that needs
    // the colour again.
    trackColour = c;
    if (sequencer != nullptr)
        sequencer->setAccentColour (c);
}

void FennickTrackEditor::layoutContent()
{
    if (sequencer != nullptr)
        sequencer->setBounds (contentArea);
}

void FennickTrackEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (pattern == nullptr)
        return;
    // With nothing selected the index is -1; jmax turns that into 0 before the cast, which would
    // otherwise store 255.
    const auto index = (Fennick::Byte) juce::jmax (0, box->getSelectedItemIndex());
    if (box == &playModeBox)      pattern->playMode = index;
    else if (box == &styleBox)    pattern->style = index;
    else if (box == &octaveBox)   pattern->octave = index;
    else if (box == &scaleBox)    pattern->scale = index;
    else if (box == &rootBox)     pattern->scaleRoot = (Fennick::Byte) juce::jmax (0, rootBox.getSelectedId() - 1);
    else if (box == &timeBox)     pattern->timeDivision = (Fennick::Byte) timeBox.getSelectedId();
}

namespace
{
// The slider's range of 1..64 keeps the value within a byte.
template <typename Pattern>
void storeLength (const juce::Slider& slider, Pattern* pattern)
{
    if (pattern != nullptr)
        pattern->length = (Fennick::Byte) (int) slider.getValue();
}
} // namespace

void FennickTrackEditor::setPattern (Fennick::PatternData* p)
{
    pattern = p;
    updateControls();
    if (pattern == nullptr)
    {
        sequencer.reset();
        return;
    }
    // The old view is destroyed by this assignment, so pointers obtained from getSequencer() must
    // not be kept across a setPattern call.
    sequencer = std::make_unique<Fennick::Sequencer> (pattern);
    sequencer->setKeyWidth (96.0f);
    sequencer->setAccentColour (trackColour);
    // Stored lengths are any byte; the view shows 1..64 steps and leaves the byte as it is.
    sequencer->setNumSteps (Fennick::usableSteps (pattern->length));
    addAndMakeVisible (*sequencer);
    // Before the first layout there is no area to fill; resized then places the view through
    // layoutContent.
    if (contentArea.getWidth() > 0 && contentArea.getHeight() > 0)
        sequencer->setBounds (contentArea);
    repaint();
}

void FennickTrackEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &lengthSlider || pattern == nullptr)
        return;
    storeLength (lengthSlider, pattern);
    if (sequencer != nullptr)
        sequencer->setNumSteps (Fennick::usableSteps (pattern->length));
}

} // namespace Lumenstation
