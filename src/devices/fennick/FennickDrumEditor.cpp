/*
 * Edits one drum pattern in place through a toolbar and a scrolling step view. FennickDrumEditor
 * passes the pattern pointer on to DrumSequencer, which it creates for the first pattern and
 * reuses for later ones. The sequencer keeps a ruler, a voice list, a step grid and a CV lane
 * aligned in four viewports, with the grid's scroll bars driving the others. Toolbar changes and
 * step menu entries write straight into the pattern's bytes, and refresh() must follow a change of
 * length or polymeter so that the views agree on their columns. A null pattern is allowed and
 * turns the editing methods into no-ops.
 */
#include "FennickDrumEditor.h"
#include "FennickSequencerStyle.h"

namespace Lumenstation
{
namespace Fennick
{
// A name's position is the voice number that indexes the pattern's arrays, so the order is part of
// the data layout. The list is built on the first call and shared from then on.
const juce::StringArray& drumVoiceNames()
{
    static const juce::StringArray names { "Bass", "Snare", "SideStick", "ClHat", "OpHat", "HighTom", "MidTom", "LowTom", "Ride", "Crash" };
    return names;
}

namespace
{
constexpr int rulerHeight = 40, scrollBarThickness = 12, laneHeight = 52;
}

DrumSequencer::DrumSequencer (const juce::StringArray& names, DrumPatternData* p)
    : pattern (p), voiceNames (names), index (this), keyboard (this, &voiceNames),
      grid (this, voiceNames.size(), maxSteps)
{
    grid.setPattern (pattern);
    index.setPattern (pattern);
    index.repaint();
    keyboard.setPattern (pattern);
    cvLane.setPattern (pattern);
    cvLane.setHeight ((float) laneHeight);

    // The false leaves ownership here: the views are members, and a viewport must not delete them.
    rulerViewport.setViewedComponent (&index, false);
    keyboardViewport.setViewedComponent (&keyboard, false);
    gridViewport.setViewedComponent (&grid, false);
    cvViewport.setViewedComponent (&cvLane, false);
    // These three have no scroll bars and cannot be scrolled without them either. They move when
    // scrollBarMoved() copies the grid's position, so they cannot drift away from the grid.
    for (auto* v : { &rulerViewport, &keyboardViewport, &cvViewport })
        v->setScrollBarsShown (false, false, false, false);
    gridViewport.setScrollBarsShown (true, true);
    gridViewport.setScrollBarThickness (scrollBarThickness);
    gridViewport.getVerticalScrollBar().addListener (this);
    gridViewport.getHorizontalScrollBar().addListener (this);
    for (auto* v : { &rulerViewport, &keyboardViewport, &gridViewport, &cvViewport })
        addAndMakeVisible (*v);

    buildStepMenu();
    // Added without being made visible; showStepMenu() brings it up.
    addChildComponent (menu);
    refresh();
}

DrumSequencer::~DrumSequencer()
{
    gridViewport.getVerticalScrollBar().removeListener (this);
    gridViewport.getHorizontalScrollBar().removeListener (this);
}

void DrumSequencer::setPattern (DrumPatternData* p)
{
    // The menu goes first because its entries look up the current pattern when they are used. Left
    // open, it would edit the same step of the new pattern.
    hideStepMenu();
    pattern = p;
    grid.setPattern (p);
    index.setPattern (p);
    index.repaint();
    keyboard.setPattern (p);
    cvLane.setPattern (p);
    refresh();
}

void DrumSequencer::refresh()
{
    if (pattern == nullptr)
        return;
    // The stored length may be any byte; the views show 1..64 steps and leave the byte alone.
    grid.setLength (usableSteps (pattern->length));
    keyboard.updatePolyLengths();
    // The count is read back from the grid rather than taken from the stored length, so the ruler
    // and the CV lane get exactly the columns that the grid has.
    const int n = grid.getColumns();
    index.setNumSteps (n);
    cvLane.setNumSteps (n);
    // A different number of columns can make the horizontal scroll bar appear or go, which changes
    // the heights.
    resized();
}

// Does not lay out by itself, unlike the two setters below; the new width reaches the viewports
// with the next resized().
void DrumSequencer::setKeyboardWidth (int w)
{
    keyboardWidth = w;
    keyboard.setWidth ((float) w);
}

void DrumSequencer::setRowHeight (int h)
{
    keyboard.setRowHeight ((float) h);
    grid.setRowHeight ((float) h);
    resized();
}

void DrumSequencer::setStepWidth (int w)
{
    index.setStepWidth ((float) w);
    grid.setCellWidth ((float) w);
    cvLane.setStepWidth ((float) w);
    resized();
}

// Gives the step's flag byte inside the pattern, so writing through the pointer edits the pattern.
// The result is null without a pattern or when the voice or step is out of range. The voice limit
// is the smaller of the name count and the array size, so a longer name list cannot index past the
// array.
Byte* DrumSequencer::getStepFlags (int voice, int step) const noexcept
{
    if (pattern == nullptr || ! juce::isPositiveAndBelow (voice, juce::jmin (voiceNames.size(), numDrumVoices))
        || ! juce::isPositiveAndBelow (step, maxSteps))
        return nullptr;
    return &pattern->active[voice][step];
}

// Places the ruler on top, the voice list and the grid below it, and the CV lane at the bottom if
// the height is at least 300.
void DrumSequencer::resized()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight(), kW = keyboardWidth;
    showCV = h >= 300;
    const int strip = juce::jmin (rulerHeight, h);
    // Leaves out the grid's vertical scroll bar, so the ruler and the CV lane end where the cells
    // end: 800 wide with a 160 list gives 628.
    const int sideWidth = juce::jmax (0, juce::jmax (0, w - kW) - scrollBarThickness);
    rulerViewport.setBounds (x + kW, y, sideWidth, strip);
    const int bodyTop = y + strip, r = h - strip;
    const int listWidth = juce::jmin (kW, w);
    cvViewport.setVisible (showCV);
    if (! showCV)
    {
        keyboardViewport.setBounds (x, bodyTop, listWidth, r);
        gridViewport.setBounds (x + listWidth, bodyTop, w - listWidth, r);
        // Without the lane, its top is parked at the bottom edge and the grid takes all the room
        // under the ruler.
        cvTop = b.getBottom();
        return;
    }
    // A grid wider than the visible cells gets a horizontal bar. Its 12 pixels are added to the
    // wanted height, or the bar would cover part of the last row.
    const int barRoom = grid.getWidth() > w - kW - scrollBarThickness ? scrollBarThickness : 0;
    // The grid gets the height it wants, but leaves 52 for the lane. With a grid 520 high plus the
    // bar, a view height of 400 leaves 360 under the ruler, so the grid gets 308 and the lane
    // starts at 348. At 700 the grid gets its full 532 and the lane moves up to sit directly below
    // it, at 572.
    const int g = juce::jmin (r, juce::jmax (0, juce::jmin (grid.getHeight() + barRoom, r - laneHeight)));
    keyboardViewport.setBounds (x, bodyTop, listWidth, g);
    gridViewport.setBounds (x + listWidth, bodyTop, w - listWidth, g);
    cvTop = bodyTop + g;
    cvViewport.setBounds (x + kW, cvTop, sideWidth, juce::jmin (laneHeight, r - g));
    cvLane.setHeight ((float) juce::jmax (1, cvViewport.getHeight()));
}

void DrumSequencer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2828));
    // Captions fill the column over the voice list, beside the ruler and the lane, which no
    // viewport covers.
    auto caption = [&g, this] (const juce::String& text, int top, int height)
    {
        g.setColour (juce::Colour (0xff353333));
        g.fillRect (0, top, keyboardWidth, height);
        g.setColour (juce::Colour (0xff808080));
        g.setFont (11.0f);
        g.drawText (text, 6, top, juce::jmax (0, keyboardWidth - 12), juce::jmax (0, height), juce::Justification::centredLeft, true);
    };
    caption ("STEP", 0, rulerHeight);
    if (showCV)
        caption ("AUTO CV", cvTop, laneHeight);
}

// Copies the grid's scroll position to the views that share its axis: the voice list vertically,
// the ruler and the CV lane horizontally. The position is also kept for showStepMenu().
void DrumSequencer::scrollBarMoved (juce::ScrollBar* bar, double newStart)
{
    const int p = (int) newStart;
    if (bar == &gridViewport.getVerticalScrollBar())
    {
        keyboardViewport.setViewPosition (0, p);
        scrollY = p;
    }
    else if (bar == &gridViewport.getHorizontalScrollBar())
    {
        rulerViewport.setViewPosition (p, 0);
        cvViewport.setViewPosition (p, 0);
        scrollX = p;
    }
}

void DrumSequencer::showStepMenu (int x, int y, int step, int voice)
{
    if (menu.getNumItems() == 0)
        return;
    const auto name = juce::isPositiveAndBelow (voice, voiceNames.size()) ? voiceNames[voice] : juce::String ("Drum");
    menu.getTitle().setText (name + "  -  Step " + juce::String (step + 1), juce::dontSendNotification);
    // Converts a point in the grid to this component by adding the list and ruler sizes and taking
    // off the scrolling: x = 520 scrolled by 208 with a 160 list gives 472. A menu that would
    // cross the bottom or right edge is moved back by its own height or width.
    int px = keyboardWidth + x - scrollX, py = rulerHeight + y - scrollY;
    if (py + menu.getHeight() > getHeight())
        py -= menu.getHeight();
    if (px + menu.getWidth() > getWidth())
        px -= menu.getWidth();
    menu.showAt (px, py, step, voice);
}

// Adds an OFF/ON entry for one bit of the step's flags. The first function loads the entry from
// the step and the second stores the choice, leaving the other bits as they are. The entry is
// enabled just for steps that are switched on.
void DrumSequencer::addFlagItem (const juce::String& name, Byte mask)
{
    menu.addItem (std::make_unique<DrumSpace::ComboBoxMenuItem> (name, 0, 0, "OFF,ON", 80.0f, 26.0f,
        [this, mask] (DrumSpace::MenuItem& e, juce::uint8 step, juce::uint8 voice)
        {
            const auto* flags = getStepFlags (voice, step);
            e.enabled = flags != nullptr && (*flags & DrumStep::on) != 0;
            e.value = flags != nullptr && (*flags & mask) != 0 ? 1 : 0;
        },
        [this, mask] (DrumSpace::MenuItem& e, juce::uint8 step, juce::uint8 voice)
        {
            if (auto* flags = getStepFlags (voice, step))
            {
                *flags = (Byte) ((int) e.value != 0 ? *flags | mask : *flags & ~mask);
                grid.repaint();
            }
        }));
}

void DrumSequencer::buildStepMenu()
{
    addFlagItem ("Accent", DrumStep::accent);
    addFlagItem ("Flam", DrumStep::flam);
    addFlagItem ("Prob", DrumStep::prob);
    addFlagItem ("Note Repeat", DrumStep::noteRepeat);

    // The flags hold the item's index, not the repeat count: 0 to 3 stand for 1, 2, 4 and 8. The
    // entry needs both the step and its note repeat to be on.
    menu.addItem (std::make_unique<DrumSpace::ComboBoxMenuItem> ("Repeat x", 0, 0, "1,2,4,8", 80.0f, 26.0f,
        [this] (DrumSpace::MenuItem& e, juce::uint8 step, juce::uint8 voice)
        {
            const auto* flags = getStepFlags (voice, step);
            e.enabled = flags != nullptr && (*flags & DrumStep::on) != 0 && (*flags & DrumStep::noteRepeat) != 0;
            e.value = flags != nullptr ? (*flags & DrumStep::repeatMask) >> DrumStep::repeatShift : 0;
        },
        [this] (DrumSpace::MenuItem& e, juce::uint8 step, juce::uint8 voice)
        {
            if (auto* flags = getStepFlags (voice, step))
            {
                *flags = (Byte) ((*flags & ~DrumStep::repeatMask) | (((int) e.value & 3) << DrumStep::repeatShift));
                grid.repaint();
            }
        }));

    menu.addItem (std::make_unique<DrumSpace::SliderMenuItem> ("Micro-timing", 0.0f, 0.0f, 0.0f, 23.0f, 1.0f, 80.0f, 26.0f,
        [this] (DrumSpace::MenuItem& e, juce::uint8 step, juce::uint8 voice)
        {
            if (pattern == nullptr)
                return;
            // Micro-timing has its own array, but the flag lookup also serves as the range check
            // for voice and step before that array is read.
            const auto* flags = getStepFlags (voice, step);
            e.enabled = flags != nullptr && (*flags & DrumStep::on) != 0;
            if (flags != nullptr)
                e.value = (int) pattern->quantization[voice][step];
        },
        [this] (DrumSpace::MenuItem& e, juce::uint8 step, juce::uint8 voice)
        {
            if (pattern == nullptr || getStepFlags (voice, step) == nullptr)
                return;
            // The value is limited again before it is stored, so the byte stays in range whatever
            // the entry delivers.
            pattern->quantization[voice][step] = (Byte) juce::jlimit (0, DrumStep::maxMicroTiming, (int) e.value);
            grid.repaint();
        }));
}
} // namespace Fennick

//==============================================================================
FennickDrumEditor::FennickDrumEditor() : FennickPatternEditorBase ("DrumLength_Slider", "Drum Edit Area")
{
    // The index in this list is the stored step size, so 1/16 is 4; reordering the items would
    // change the meaning of existing patterns.
    stepBox.addItemList (juce::StringArray::fromTokens ("1/4,1/4T,1/8,1/8T,1/16,1/16T,1/32,1/32T", ",", "\""), 1);
    polyBox.addItemList (juce::StringArray::fromTokens ("OFF,ON", ",", "\""), 1);
    for (auto* box : { &stepBox, &polyBox })
        box->setSelectedItemIndex (0, juce::dontSendNotification);
    // Ranges and starting values are set before the listeners are added, and without notification.
    probabilitySlider.setRange (0, 100, 1);
    probabilitySlider.setValue (100, juce::dontSendNotification);
    flamSlider.setRange (0, 8, 1);
    flamSlider.setValue (0, juce::dontSendNotification);
    for (auto* slider : { &probabilitySlider, &flamSlider })
    {
        Fennick::SequencerStyle::stepSlider (*slider, 22);
        slider->addListener (this);
    }
    stepBox.addListener (this);
    polyBox.addListener (this);

    const std::pair<juce::Component*, juce::Label*> controls[] {
        { &stepBox, &stepLabel }, { &probabilitySlider, &probabilityLabel }, { &flamSlider, &flamLabel }, { &polyBox, &polyLabel }
    };
    for (auto [control, label] : controls)
    {
        toolbar.addAndMakeVisible (*control);
        toolbarControls.push_back (control);
        attachToolbarLabel (*label, *control);
    }
}

// Shows the pattern in the toolbar without notifying, since a notification would write the clamped
// values back. A stored step size of 200 appears as the last item and stays 200 until the user
// picks another. Flam is limited by its slider's own range.
void FennickDrumEditor::updateControls()
{
    if (pattern == nullptr)
        return;
    // Stored bytes outside the controls' ranges are shown clamped and stay as they are.
    lengthSlider.setValue (Fennick::usableSteps (pattern->length), juce::dontSendNotification);
    stepBox.setSelectedItemIndex (juce::jlimit (0, 7, (int) pattern->stepSize), juce::dontSendNotification);
    probabilitySlider.setValue (juce::jlimit (0, 100, (int) pattern->probability), juce::dontSendNotification);
    flamSlider.setValue (pattern->flam, juce::dontSendNotification);
    polyBox.setSelectedItemIndex (pattern->polymeter != 0 ? 1 : 0, juce::dontSendNotification);
}

// Null removes the view. The first pattern creates it, and later ones are handed to the existing
// view, which keeps its sizes.
void FennickDrumEditor::setPattern (Fennick::DrumPatternData* p)
{
    pattern = p;
    updateControls();
    if (pattern == nullptr)
    {
        drumView.reset();
        repaint();
        return;
    }
    if (drumView != nullptr)
    {
        drumView->setPattern (pattern);
    }
    else
    {
        drumView = std::make_unique<Fennick::DrumSequencer> (voiceNames, pattern);
        // The width comes first because the two setters after it do the layout that puts it into
        // effect.
        drumView->setKeyboardWidth (160);
        drumView->setRowHeight (52);
        drumView->setStepWidth (52);
        addAndMakeVisible (*drumView);
    }
    // Before the first layout the content area is empty; layoutContent() then gives the view its
    // bounds later.
    if (contentArea.getWidth() > 0 && contentArea.getHeight() > 0)
        drumView->setBounds (contentArea);
    repaint();
}

void FennickDrumEditor::layoutContent()
{
    if (drumView != nullptr)
        drumView->setBounds (contentArea);
}

void FennickDrumEditor::sliderValueChanged (juce::Slider* slider)
{
    if (pattern == nullptr)
        return;
    const auto value = (Fennick::Byte) (int) slider->getValue();
    // Length changes the shape of the grid, so the view is refreshed. Probability and flam are
    // just stored.
    if (slider == &lengthSlider)
    {
        pattern->length = value;
        if (drumView != nullptr)
            drumView->refresh();
    }
    else if (slider == &probabilitySlider)
    {
        pattern->probability = value;
    }
    else if (slider == &flamSlider)
    {
        pattern->flam = value;
    }
}

void FennickDrumEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (pattern == nullptr)
        return;
    // A box with nothing selected reports -1, which would become 255 as a byte; it is stored as 0
    // instead.
    const auto index = (Fennick::Byte) juce::jmax (0, box->getSelectedItemIndex());
    if (box == &stepBox)
    {
        pattern->stepSize = index;
    }
    else if (box == &polyBox)
    {
        pattern->polymeter = index;
        // Switching polymeter on starts every voice at the pattern length, so the grid keeps its shape.
        if (pattern->polymeter != 0)
            std::fill (std::begin (pattern->polyLength), std::end (pattern->polyLength), pattern->length);
        // The refresh comes after the voice lengths are filled in, because it updates the views
        // from them.
        if (drumView != nullptr)
            drumView->refresh();
    }
}

} // namespace Lumenstation
