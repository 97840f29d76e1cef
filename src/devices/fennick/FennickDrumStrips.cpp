/*
 * Draws and edits three views of one drum pattern: a step ruler, a voice list and a lane of
 * automation values. They hold plain pointers to the pattern, read it when painting or refreshing,
 * and write input straight back into it; with a null pattern, input stores nothing. The ruler and
 * the lane find a step by dividing the mouse x by the step width, so both need the same step count
 * and width to line up. The voice list finds its row from a number kept in each control's
 * component ID.
 */
#include "FennickDrumStrips.h"
#include "FennickDrumEditor.h"
#include "FennickSequencerStyle.h"

namespace Lumenstation
{
namespace Fennick
{
namespace
{
// Flags are packed eight to a byte, lowest bit first: i = 10 reads byte 1 with mask 4. Nothing
// here checks i, so callers must keep it inside the array.
bool bitOf (const Byte* bytes, int i) noexcept        { return (bytes[i / 8] & (1 << (i % 8))) != 0; }
void setBit (Byte* bytes, int i, bool on) noexcept
{
    // The operators below work on int, so the mask and the result are cast back to a byte. The
    // other seven flags in that byte keep their values.
    const auto mask = (Byte) (1 << (i % 8));
    bytes[i / 8] = (Byte) (on ? bytes[i / 8] | mask : bytes[i / 8] & ~mask);
}
} // namespace

//==============================================================================
DrumIndex::DrumIndex (DrumSequencer* o) : owner (o) {}

void DrumIndex::setNumSteps (int n)
{
    // The clamp keeps the paint loop below maxSteps, the same limit isRandomStep() checks. 16
    // steps of 40 pixels give a ruler 640 pixels wide.
    numSteps = juce::jlimit (0, maxSteps, n);
    setSize ((int) ((float) numSteps * stepWidth), (int) height);
    repaint();
}

void DrumIndex::setStepWidth (float w)
{
    stepWidth = w;
    // Passes the unchanged count through setNumSteps() again, because the component's width is the
    // step count times the step width.
    setNumSteps (numSteps);
}

juce::Rectangle<float> DrumIndex::randBoxBounds (int s) const noexcept
{
    // Centres a 13-pixel box in the lower half of the ruler. With a height and step width of 40,
    // step 2 gets x = 86 and y = 20 + (20 - 13) / 2 = 23.5.
    return { (float) s * stepWidth + 6.0f, height / 2.0f + (height / 2.0f - 13.0f) / 2.0f, 13.0f, 13.0f };
}

bool DrumIndex::isRandomStep (int s) const noexcept
{
    // A null pattern or an out-of-range step counts as not random, so paint() can run before a
    // pattern is set.
    return pattern != nullptr && juce::isPositiveAndBelow (s, maxSteps) && bitOf (pattern->randomStep, s);
}

void DrumIndex::toggleRandomStep (int s)
{
    // The limit is maxSteps, not numSteps, so a caller can toggle a step beyond the visible end;
    // mouseUp() checks against numSteps itself.
    if (pattern == nullptr || ! juce::isPositiveAndBelow (s, maxSteps))
        return;
    setBit (pattern->randomStep, s, ! bitOf (pattern->randomStep, s));
    repaint();
}

void DrumIndex::paint (juce::Graphics& g)
{
    g.setFont (11.0f);
    for (int s = 0; s < numSteps; ++s)
    {
        const float x = (float) s * stepWidth;
        g.setColour (juce::Colour (0xff555555));
        g.fillRect (x + 1.0f, 1.0f, stepWidth - 2.0f, height - 2.0f);
        g.setColour (s == hoverStep ? accentColour : juce::Colour (0xff808080));
        g.drawText (juce::String (s + 1), juce::Rectangle<float> (x, 0.0f, stepWidth, height * 0.5f - 2.0f), juce::Justification::centred, true);

        const bool on = isRandomStep (s);
        const auto r = randBoxBounds (s);
        g.setColour (on ? accentColour : juce::Colour (0xff7d7b7c));
        g.drawRoundedRectangle (r, 3.0f, 1.0f);
        if (on)
            g.fillRoundedRectangle (r.getX() + 2.0f, r.getY() + 2.0f, 9.0f, 9.0f, 2.0f);
        g.setColour (on ? accentColour : juce::Colour (0xff808080));
        // The text starts 3 pixels right of the box and ends 2 pixels before the next step. For
        // step 0 at width 40 it starts at 22 and is 40 - 19 - 5 = 16 wide.
        g.drawText ("RAND", juce::Rectangle<float> (r.getX() + 16.0f, r.getY() - 1.0f, (float) (s + 1) * stepWidth - (r.getX() + 13.0f) - 5.0f, 15.0f),
                    juce::Justification::centredLeft, true);
    }
}

void DrumIndex::mouseMove (const juce::MouseEvent& e)
{
    hoverStep = (int) (e.position.x / stepWidth);
    repaint();
}

void DrumIndex::mouseExit (const juce::MouseEvent&)
{
    // -1 equals no step index, so paint() highlights no number.
    hoverStep = -1;
    repaint();
}

void DrumIndex::mouseUp (const juce::MouseEvent& e)
{
    // While the step menu is open, a release on the ruler only closes it; the return keeps the
    // same click from toggling a box as well.
    if (owner != nullptr && owner->isStepMenuVisible())
    {
        owner->hideStepMenu();
        return;
    }
    // A release slightly left of the ruler, such as x = -5, also truncates to step 0, but the box
    // test below rejects it because the box starts 6 pixels in.
    const int s = (int) (e.position.x / stepWidth);
    if (! juce::isPositiveAndBelow (s, numSteps))
        return;
    const auto r = randBoxBounds (s);
    if (e.position.x >= r.getX() && e.position.x < r.getX() + 13.0f && e.position.y >= r.getY() && e.position.y < r.getY() + 13.0f)
        toggleRandomStep (s);
}

//==============================================================================
DrumKeyboard::DrumKeyboard (DrumSequencer* o, const juce::StringArray* voiceNames)
    : names (voiceNames), voiceCount (juce::jlimit (0, numDrumVoices, voiceNames != nullptr ? voiceNames->size() : 0)), owner (o)
{
    // voiceCount is 0 for a null name list, so neither this loop nor paint() dereferences names in
    // that case. Names beyond numDrumVoices get no row.
    for (int v = 0; v < voiceCount; ++v)
    {
        // The voice number becomes the ID of each control in the row, and the listener callbacks
        // parse it back to find the voice.
        const juce::String id (v);
        auto setUpToggle = [this, &id] (juce::TextButton& b, juce::uint32 onColour)
        {
            b.setComponentID (id);
            b.setClickingTogglesState (true);
            b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
            b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
            b.addListener (this);
            addAndMakeVisible (b);
        };
        // add() makes the array the owner and returns the same pointer, so the button lives as
        // long as the array keeps it.
        setUpToggle (*muteButtons.add (new juce::TextButton ("M")), 0xffffa500);
        setUpToggle (*soloButtons.add (new juce::TextButton ("S")), 0xffffff00);

        auto* random = randomButtons.add (new RandButton ("Rand" + id));
        random->setComponentID (id);
        random->addListener (this);
        addAndMakeVisible (random);

        auto* poly = polySliders.add (new juce::Slider ("PolyLen" + id));
        poly->setComponentID (id);
        poly->setSliderStyle (juce::Slider::IncDecButtons);
        poly->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 40, 22);
        poly->setRange (1, 64, 1);
        poly->setValue (64, juce::dontSendNotification);
        poly->addListener (this);
        // Added hidden, because updatePolyVisibility() shows the lengths only for a pattern with
        // polymeter on.
        addChildComponent (poly);
    }
    // Must come after the loop: setSize() can call resized(), which uses all four controls of each
    // voice.
    updateSize();
}

void DrumKeyboard::updateSize()
{
    setSize ((int) width, (int) ((float) voiceCount * rowHeight) + 12);
}

void DrumKeyboard::setPattern (DrumPatternData* p)
{
    pattern = p;
    updateFromPattern();
}

void DrumKeyboard::updateFromPattern()
{
    if (pattern == nullptr)
        return;
    // The states are set without notification; otherwise loading a pattern would come back through
    // buttonClicked() and write to the pattern being read.
    for (int v = 0; v < voiceCount; ++v)
    {
        muteButtons[v]->setToggleState (bitOf (pattern->mute, v), juce::dontSendNotification);
        soloButtons[v]->setToggleState (bitOf (pattern->solo, v), juce::dontSendNotification);
        randomButtons[v]->setToggleState (pattern->randomTrack[v] != 0, juce::dontSendNotification);
    }
    updatePolyLengths();
}

void DrumKeyboard::updatePolyLengths()
{
    if (pattern == nullptr)
        return;
    // The slider limits what it shows to 1..64. A stored length of 0 appears as 1, while the
    // pattern keeps 0 until the user changes the slider.
    for (int v = 0; v < voiceCount; ++v)
        polySliders[v]->setValue (pattern->polyLength[v], juce::dontSendNotification);
    updatePolyVisibility();
}

void DrumKeyboard::updatePolyVisibility()
{
    const bool shown = pattern != nullptr && pattern->polymeter != 0;
    for (auto* slider : polySliders)
        slider->setVisible (shown);
}

// resized() is called directly because setSize() skips it when the whole-pixel size stays the
// same, as when the width goes from 160 to 160.4.
void DrumKeyboard::setWidth (float w)      { width = w; updateSize(); resized(); }
void DrumKeyboard::setRowHeight (float h)  { rowHeight = h; updateSize(); resized(); }

void DrumKeyboard::buttonClicked (juce::Button* b)
{
    if (pattern == nullptr)
        return;
    const int v = b->getComponentID().getIntValue();
    // Comparing the text rejects an ID that is not a plain number: "abc" parses as 0 but does not
    // equal "0".
    if (! juce::isPositiveAndBelow (v, voiceCount) || b->getComponentID() != juce::String (v))
        return;
    // JUCE flips the toggle before it calls the listener, so this is the new state.
    const bool on = b->getToggleState();
    if (b == muteButtons[v])
        setBit (pattern->mute, v, on);
    else if (b == soloButtons[v])
        setBit (pattern->solo, v, on);
    else if (b == randomButtons[v])
        pattern->randomTrack[v] = on ? 1 : 0;
}

void DrumKeyboard::sliderValueChanged (juce::Slider* slider)
{
    if (pattern == nullptr)
        return;
    const int v = slider->getComponentID().getIntValue();
    if (! juce::isPositiveAndBelow (v, voiceCount) || slider != polySliders[v])
        return;
    // The slider range of 1..64 fits a byte. The length is stored before the refresh, so anything
    // the refresh reads from the pattern is already current.
    pattern->polyLength[v] = (Byte) (int) slider->getValue();
    if (owner != nullptr)
        owner->refresh();
}

void DrumKeyboard::paint (juce::Graphics& g)
{
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    // resized() truncates the row height in the same way, which keeps names and buttons aligned:
    // at 56.5 both use rows of 56 pixels.
    const int r = (int) rowHeight;
    for (int v = 0; v < voiceCount; ++v)
    {
        const int y = v * r;
        g.setColour (juce::Colours::white);
        g.fillRect (0, y, (int) width, r);
        g.setColour (juce::Colour (0xff505050));
        g.drawLine (0.0f, (float) y, width, (float) y);
        g.setColour (juce::Colours::black);
        // The name takes the right half of the row's upper half, clear of the M and S buttons. At
        // width 160 it spans x = 80 to 154.
        g.drawText ((*names)[v], (int) width / 2, y + 3, (int) width / 2 - 6, r / 2 - 4, juce::Justification::centredRight, true);
    }
}

void DrumKeyboard::resized()
{
    // Each half row holds one line of controls, at most 20 pixels high. A row of 56 gives half =
    // 28 and c = 20; a row of 40 gives half = 20 and c = 16.
    const int r = (int) rowHeight, half = r / 2, c = half >= 24 ? 20 : half - 4;
    for (int v = 0; v < voiceCount; ++v)
    {
        const int y = v * r;
        muteButtons[v]->setBounds (4, y + 3, 24, c);
        soloButtons[v]->setBounds (30, y + 3, 24, c);
        randomButtons[v]->setBounds (4, y + half + 2, 74, c);
        polySliders[v]->setBounds (82, y + half + 2, (int) width - 86, c);
    }
}

//==============================================================================
DrumCVLane::DrumCVLane()
{
    numberField.setJustification (juce::Justification::centred);
    // Three digits still allow 999, so commitEdit() clamps the number. Return and focus loss store
    // it, while Escape drops it.
    numberField.setInputRestrictions (3, "0123456789");
    numberField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff111111));
    numberField.setColour (juce::TextEditor::outlineColourId, accentColour);
    numberField.onReturnKey = [this] { commitEdit(); };
    numberField.onFocusLost = [this] { commitEdit(); };
    numberField.onEscapeKey = [this] { cancelEdit(); };
    addChildComponent (numberField);
}

void DrumCVLane::setPattern (DrumPatternData* p)
{
    // An edit left open would later store its number in the new pattern, so it is dropped before
    // the pointer changes.
    cancelEdit();
    pattern = p;
    dragStep = -1;
    repaint();
}

void DrumCVLane::setNumSteps (int n)
{
    cancelEdit();
    numSteps = juce::jlimit (0, maxSteps, n);
    dragStep = -1;
    // Keeps the selection on a step that exists: going from 16 steps to 8 moves selected step 12
    // to 7. With no steps it rests at 0, which paint() then skips.
    if (selectedStep >= numSteps)
        selectedStep = juce::jmax (0, numSteps - 1);
    updateSize();
    repaint();
}

void DrumCVLane::setStepWidth (float w)  { stepWidth = w; updateSize(); repaint(); }
void DrumCVLane::setHeight (float h)     { height = h; updateSize(); repaint(); }

void DrumCVLane::updateSize()
{
    setSize ((int) ((float) numSteps * stepWidth), (int) height);
}

int DrumCVLane::stepAt (float x) const noexcept
{
    if (pattern == nullptr || stepWidth <= 0.0f)
        return -1;
    const int s = (int) (x / stepWidth);
    // The sign test is needed because x = -5 at width 40 truncates to 0 and would pass for the
    // first step. x = 85 gives step 2.
    return x >= 0.0f && juce::isPositiveAndBelow (s, numSteps) ? s : -1;
}

void DrumCVLane::setValueFromY (int s, float y)
{
    if (pattern == nullptr || ! juce::isPositiveAndBelow (s, numSteps))
        return;
    // The top edge means 255 and the bottom means 0; a drag beyond either edge stays at that
    // limit. At height 52, y = 13 gives 0.75 * 255 = 191.25, stored as 191. jmax avoids a division
    // by zero in a lane without height.
    const float v = juce::jlimit (0.0f, 1.0f, 1.0f - y / (float) juce::jmax (1, getHeight()));
    pattern->autoCV[s] = (Byte) juce::roundToInt (v * 255.0f);
    repaint();
}

void DrumCVLane::beginEdit (int s)
{
    if (pattern == nullptr || ! juce::isPositiveAndBelow (s, numSteps))
        return;
    editingStep = s;
    numberField.setColour (juce::TextEditor::outlineColourId, accentColour);
    // The field is at least 44 pixels wide, so at a step width of 40 it reaches into the next
    // step.
    numberField.setBounds (juce::roundToInt ((float) s * stepWidth) + 2, 2, juce::jmax (44, (int) stepWidth - 4), 20);
    numberField.setText (juce::String (pattern->autoCV[s]), juce::dontSendNotification);
    numberField.setVisible (true);
    // JUCE expects a component to be on screen before it takes the keyboard focus.
    if (numberField.isShowing())
        numberField.grabKeyboardFocus();
    numberField.selectAll();
}

void DrumCVLane::commitEdit()
{
    if (editingStep == -1)
        return;
    // An empty field parses as 0 and stores 0; 999 is stored as 255.
    if (pattern != nullptr && editingStep < numSteps)
        pattern->autoCV[editingStep] = (Byte) juce::jlimit (0, 255, numberField.getText().getIntValue());
    cancelEdit();
}

void DrumCVLane::cancelEdit()
{
    // Cleared before hiding: hiding the focused field reports a focus loss, which must not store.
    editingStep = -1;
    numberField.setVisible (false);
    repaint();
}

void DrumCVLane::mouseDown (const juce::MouseEvent& e)
{
    // The press fixes the step for the whole drag, so moving sideways keeps changing the same one.
    // It stores no value itself, and a press outside the steps leaves -1, which makes mouseDrag()
    // do nothing.
    dragStep = stepAt (e.position.x);
    if (dragStep >= 0)
    {
        selectedStep = dragStep;
        repaint();
    }
}

void DrumCVLane::mouseDrag (const juce::MouseEvent& e)
{
    if (dragStep >= 0)
        setValueFromY (dragStep, e.position.y);
}

void DrumCVLane::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int s = stepAt (e.position.x);
    if (s >= 0)
    {
        selectedStep = s;
        beginEdit (s);
    }
}

void DrumCVLane::drawBar (juce::Graphics& g, int s, juce::Colour body, juce::Colour cap)
{
    const float h = (float) getHeight();
    const float share = juce::jlimit (0.0f, 1.0f, (float) pattern->autoCV[s] / 255.0f);
    // Leaves 3 pixels free above a full bar and 1 below. At height 52, 255 gives a bar of 48
    // pixels from y = 3 to 51. A value of 0 has no body, but its cap still marks the step.
    const float b = share * (h - 4.0f);
    const float x = (float) s * stepWidth + 2.0f, w = juce::jmax (2.0f, stepWidth - 4.0f);
    g.setColour (body);
    g.fillRect (x, h - 1.0f - b, w, b);
    g.setColour (cap);
    g.fillRect (x, h - 1.0f - b, w, 2.0f);
}

void DrumCVLane::paint (juce::Graphics& g)
{
    const int h = getHeight(), w = getWidth();
    g.fillAll (juce::Colour (0xff1a1a1a));
    const juce::Colour line (0xff505050);
    if (numSteps > 0)
        for (int s = 0; s <= numSteps; ++s)
        {
            g.setColour (s % 16 == 0 ? line.brighter (0.3f) : s % 4 == 0 ? line : line.withAlpha (0.3f));
            // The loop includes s = numSteps to close the last step. That line would fall just
            // outside the lane, so it is pulled in: 16 steps of 40 pixels put it at 639 instead of
            // 640.
            g.drawVerticalLine (juce::jmin (juce::jmax (0, w - 1), (int) ((float) s * stepWidth)), 0.0f, (float) h);
        }
    g.setColour (juce::Colour (0xff4a4848));
    g.drawHorizontalLine (h - 1, 0.0f, (float) w);
    // drawBar() reads the pattern without a check, so painting must stop here when there is none.
    if (pattern == nullptr)
        return;

    for (int s = 0; s < numSteps; ++s)
        if (s != selectedStep)
            drawBar (g, s, accentColour.withAlpha (0.4f), accentColour.withAlpha (0.6f));
    if (juce::isPositiveAndBelow (selectedStep, numSteps))
    {
        drawBar (g, selectedStep, accentColour, juce::Colours::white.withAlpha (0.85f));
        // The tag and the number field share the top of the step, so the tag is left out while the
        // field is open.
        if (! numberField.isVisible())
        {
            const juce::Rectangle<float> tag ((float) selectedStep * stepWidth + 1.0f, 1.0f, juce::jmax (30.0f, stepWidth - 2.0f), 15.0f);
            g.setColour (juce::Colour (0xff111111).withAlpha (0.85f));
            g.fillRect (tag);
            g.setColour (juce::Colours::white);
            g.setFont (11.0f);
            g.drawText (juce::String (pattern->autoCV[selectedStep]), tag, juce::Justification::centred, false);
        }
    }
}
} // namespace Fennick
} // namespace Lumenstation
