/*
 * Draws one value of each note as a bar at its step and edits it by dragging or typing. The
 * LaneKinds functions translate between note fields, lane values and text, so the lane itself
 * works the same way for each kind. A press picks a note and beginValueEdit records the starting
 * values, which setValueFromY needs during the drag; a double click opens the text editor, whose
 * result goes through applyText. When the edited note belongs to a selection of several, both ways
 * of editing change the whole selection.
 */
#include "FennickValueLane.h"

namespace Lumenstation
{
namespace Fennick
{

namespace LaneKinds
{
juce::String nameOf (int k)
{
    static const char* const names[] { "Velocity", "Gate Len", "Gate Start", "Time Shift", "Rand Pitch", "Rand Gate", "Type" };
    return juce::isPositiveAndBelow (k, count) ? names[k] : "";
}

int maximumOf (int k) noexcept
{
    // Gate start has 13 positions: 0 for none and 1 to 12 for the stored values 0 to 11. An
    // unknown kind gets 1, so dividing by the maximum stays possible.
    static constexpr int maxima[] { 127, 127, 12, 100, 100, 1, 3 };
    return juce::isPositiveAndBelow (k, count) ? maxima[k] : 1;
}

int valueOf (const NoteData& n, int k) noexcept
{
    switch (k)
    {
        case velocity:   return n.velocity;
        case gateLength: return n.gateLength;
        // Shifted by one to make room for none at the bottom of the lane: a stored 0 becomes 1 and
        // 11 becomes 12. The store function reverses this.
        case gateStart:  return n.gateStart == gateStartNone ? 0 : n.gateStart + 1;
        case timeShift:  return n.timeShift;
        case randPitch:  return n.randPitch;
        case randGate:   return n.randGate;
        case type:       return n.type;
        default:         return 0;
    }
}

void store (NoteData& n, int k, int v) noexcept
{
    switch (k)
    {
        case velocity:   n.velocity = (Byte) juce::jlimit (0, 255, v); break;
        case gateLength: n.gateLength = (Byte) juce::jlimit (0, 127, v); break;
        // Lane value 0 stores none, and 5 stores 4.
        case gateStart:  n.gateStart = v <= 0 ? gateStartNone : (Byte) juce::jlimit (0, 11, v - 1); break;
        case timeShift:  n.timeShift = (Byte) juce::jlimit (0, 255, v); break;
        case randPitch:  n.randPitch = (Byte) juce::jlimit (0, 255, v); break;
        case randGate:   n.randGate = (Byte) juce::jlimit (0, 255, v); break;
        // Types start at 1, so dragging to the very bottom of the lane still gives a valid type.
        case type:       n.type = (Byte) juce::jlimit (1, 3, v); break;
        default:         break;
    }
}

juce::String labelOf (const NoteData& n, int k)
{
    switch (k)
    {
        case gateLength: return juce::String (GateLengthTable::lengthOf (n.gateLength), 2);
        case gateStart:  return juce::String (n.gateStart == gateStartNone ? 0.0f : GateLengthTable::lengthOf (juce::jmin (11, (int) n.gateStart)), 2);
        // The stored value 50 is the centre: 50 reads "0%" and 30 reads "-20%".
        case timeShift:  return juce::String (n.timeShift - 50) + "%";
        case randGate:   return n.randGate != 0 ? "ON" : "OFF";
        case type:
        {
            static const char* const types[] { "Note", "Rest", "Tie" };
            // The limits keep the array access in range even if the note holds a type outside 1 to
            // 3.
            return types[juce::jlimit (1, 3, (int) n.type) - 1];
        }
        default:         return juce::String (valueOf (n, k));
    }
}

bool applyText (NoteData& n, int k, const juce::String& text)
{
    // Text without a number reads as 0, so an empty entry sets velocity to 0, gate start to none
    // and time shift to its centre.
    switch (k)
    {
        case velocity:   n.velocity = (Byte) juce::jlimit (0, 127, text.getIntValue()); return true;
        case gateLength: n.gateLength = (Byte) GateLengthTable::nearestIndex (text.getFloatValue()); return true;
        case gateStart:
        {
            const auto steps = text.getFloatValue();
            n.gateStart = steps <= 0.0f ? gateStartNone : (Byte) GateLengthTable::nearestIndex (steps, 12);
            return true;
        }
        // Reverses the label: "-20" is stored as 30, and entries beyond -50 or 50 stop at 0 or
        // 100.
        case timeShift:  n.timeShift = (Byte) juce::jlimit (0, 100, text.getIntValue() + 50); return true;
        case randPitch:  n.randPitch = (Byte) juce::jlimit (0, 100, text.getIntValue()); return true;
        // The on/off switch and the type cannot be typed; the note is left alone.
        default:         return false;
    }
}
} // namespace LaneKinds

//==============================================================================
SequencerLane::SequencerLane()
{
    valueEditor.setJustification (juce::Justification::centred);
    valueEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff111111));
    valueEditor.setColour (juce::TextEditor::outlineColourId, accent);
    // Return and loss of focus both commit. One may trigger the other, which is harmless because
    // commitValueEditor acts only while a note is being edited.
    valueEditor.onReturnKey = [this] { commitValueEditor(); };
    valueEditor.onFocusLost = [this] { commitValueEditor(); };
    valueEditor.onEscapeKey = [this] { cancelValueEditor(); };
    addChildComponent (valueEditor);
}

void SequencerLane::setPattern (PatternData* p)
{
    pattern = p;
    // These pointers lead into the previous pattern. They are cleared before the editor is hidden,
    // so the loss of focus finds no note to write to.
    editedNote = nullptr;
    textEditedNote = nullptr;
    groupEdit = false;
    valueEditor.setVisible (false);
    repaint();
}

void SequencerLane::setSelection (NoteSelection* s)
{
    // Null falls back to the lane's own selection, so the other methods can use the pointer
    // without checking it.
    selection = s != nullptr ? s : &ownSelection;
    repaint();
}

NoteData* SequencerLane::noteAtX (float x) const
{
    // A negative position must stop here, as the cast would round a small one to step 0.
    if (pattern == nullptr || x < 0.0f || stepWidth <= 0.0f)
        return nullptr;
    const int step = (int) (x / stepWidth);
    if (! juce::isPositiveAndBelow (step, numSteps))
        return nullptr;

    auto onStep = [&] (int i) { return juce::isPositiveAndBelow (i, numNoteSlots) && pattern->notes[i].inUse() && pattern->notes[i].step == step; };
    // Several notes can share a step. The focused note wins if it is selected, then the first
    // selected slot, and last the highest pitch; at equal pitch the lower slot is taken.
    if (selection->isSelected (selection->focus) && onStep (selection->focus))
        return &pattern->notes[selection->focus];
    for (int i = 0; i < numNoteSlots; ++i)
        if (selection->isSelected (i) && onStep (i))
            return &pattern->notes[i];
    NoteData* highest = nullptr;
    for (int i = 0; i < numNoteSlots; ++i)
        if (onStep (i) && (highest == nullptr || pattern->notes[i].pitch > highest->pitch))
            highest = &pattern->notes[i];
    return highest;
}

void SequencerLane::beginValueEdit()
{
    editedIndex = slotOf (editedNote);
    int selected = 0;
    for (auto s : selection->selected)
        selected += s ? 1 : 0;
    // Dragging a note outside the selection changes that note alone, even when others are
    // selected.
    groupEdit = selection->isSelected (editedIndex) && selected > 1;
    // Drags work from this copy rather than from the current values, so repeated mouse moves do
    // not add up.
    for (int i = 0; i < numNoteSlots; ++i)
        startValues[(size_t) i] = pattern != nullptr ? LaneKinds::valueOf (pattern->notes[i], kind) : 0;
}

void SequencerLane::setValueFromY (float y)
{
    if (editedNote == nullptr || pattern == nullptr)
        return;
    const int maximum = LaneKinds::maximumOf (kind);
    // Avoids dividing by zero while the lane has no height.
    const float height = getHeight() < 2 ? 1.0f : (float) getHeight();
    // The top of the lane is the maximum and the bottom is 0; positions outside stop at the ends.
    // In a velocity lane 100 high, y = 25 gives 0.75 * 127 = 95.25, stored as 95.
    const int v = juce::roundToInt (juce::jlimit (0.0f, 1.0f, 1.0f - y / height) * (float) maximum);

    if (! groupEdit)
        LaneKinds::store (*editedNote, kind, v);
    else
        for (int i = 0; i < numNoteSlots; ++i)
            if (selection->isSelected (i) && pattern->notes[i].inUse())
            {
                // Switches and types take the same value; other values keep their differences.
                const bool same = kind == LaneKinds::randGate || kind == LaneKinds::type;
                // The note's distance from the edited one at the start. If they began at 100 and
                // 80, dragging to 90 gives 110. Dragging to 120 stops at 127, and going back to 90
                // gives 110 again.
                const int start = startValues[(size_t) i] - startValues[(size_t) editedIndex];
                LaneKinds::store (pattern->notes[i], kind, same ? v : juce::jlimit (0, maximum, v + start));
            }
    repaint();
    if (onChange)
        onChange();
}

void SequencerLane::mouseDown (const juce::MouseEvent& e)
{
    // A press only picks the note; its value changes with the first drag. A press that hits
    // nothing leaves null here, which makes later drags do nothing.
    editedNote = noteAtX (e.position.x);
    if (editedNote != nullptr && onNoteClicked)
        onNoteClicked (editedNote);
    // Must follow the callback, which may change the selection that decides whether this is a
    // group edit.
    beginValueEdit();
}

void SequencerLane::mouseDrag (const juce::MouseEvent& e)
{
    if (editedNote != nullptr)
        setValueFromY (e.position.y);
}

void SequencerLane::mouseDoubleClick (const juce::MouseEvent& e)
{
    auto* note = noteAtX (e.position.x);
    if (note == nullptr)
        return;
    editedNote = note;
    if (onNoteClicked)
        onNoteClicked (note);
    beginValueEdit();
    // applyText refuses these two kinds, so an editor would have no effect.
    if (kind != LaneKinds::randGate && kind != LaneKinds::type)
        openValueEditor (note);
}

void SequencerLane::openValueEditor (NoteData* note)
{
    if (note == nullptr)
        return;
    textEditedNote = note;
    valueEditor.setColour (juce::TextEditor::outlineColourId, accent);
    // The decimal point is allowed only for gate lengths and starts, the minus sign only for time
    // shifts.
    const char* allowed = kind == LaneKinds::gateLength || kind == LaneKinds::gateStart ? "0123456789."
                        : kind == LaneKinds::timeShift ? "-0123456789" : "0123456789";
    valueEditor.setInputRestrictions (6, allowed);
    // At least 44 wide, so the text stays readable when the steps are narrower; it may then cover
    // the next steps.
    valueEditor.setBounds (juce::roundToInt (note->step * stepWidth) + 2, 2, juce::jmax (44, (int) stepWidth - 4), 20);
    // The percent sign is not among the allowed characters, so it is removed from the label first.
    valueEditor.setText (LaneKinds::labelOf (*note, kind).trimCharactersAtEnd ("%"), juce::dontSendNotification);
    valueEditor.setVisible (true);
    // A component can take the keyboard focus only while it is on screen.
    if (valueEditor.isShowing())
        valueEditor.grabKeyboardFocus();
    valueEditor.selectAll();
}

void SequencerLane::commitValueEditor()
{
    if (textEditedNote == nullptr)
        return;
    auto* note = textEditedNote;
    // Cleared first: hiding the editor loses its focus, which commits again.
    textEditedNote = nullptr;
    const auto text = valueEditor.getText();
    LaneKinds::applyText (*note, kind, text);
    // The whole group gets the same typed value, unlike a drag, which keeps the differences. The
    // edited note is left out because it has already been set.
    if (groupEdit && pattern != nullptr)
        for (int i = 0; i < numNoteSlots; ++i)
            if (selection->isSelected (i) && pattern->notes[i].inUse() && &pattern->notes[i] != note)
                LaneKinds::applyText (pattern->notes[i], kind, text);
    valueEditor.setVisible (false);
    repaint();
    if (onChange)
        onChange();
}

void SequencerLane::cancelValueEditor()
{
    // Cleared before hiding, so that the loss of focus does not commit the text being discarded.
    textEditedNote = nullptr;
    valueEditor.setVisible (false);
}

void SequencerLane::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth(), height = (float) getHeight();
    g.fillAll (juce::Colour (0xff232121));
    const juce::Colour line (0xff505050);
    // Includes numSteps itself to draw the closing line. Every 16th line is brightest, every 4th
    // is plain and the others are faint.
    for (int s = 0; s <= numSteps; ++s)
    {
        g.setColour (s % 16 == 0 ? line.brighter (0.3f) : s % 4 == 0 ? line : line.withAlpha (0.3f));
        g.drawVerticalLine (juce::roundToInt (s * stepWidth), 0.0f, height);
    }
    g.setColour (juce::Colour (0xff4a4848));
    g.drawHorizontalLine (getHeight() - 1, 0.0f, width);

    if (pattern == nullptr)
        return;
    const float usable = height - 4.0f;
    const float maximum = (float) juce::jmax (1, LaneKinds::maximumOf (kind));
    // Selected notes are drawn in a second pass, so they lie on top where several notes share a
    // step.
    for (bool selectedPass : { false, true })
        for (int i = 0; i < numNoteSlots; ++i)
        {
            const auto& n = pattern->notes[i];
            if (! n.inUse() || n.step >= numSteps || selection->isSelected (i) != selectedPass)
                continue;
            // In a lane 104 high the usable part is 100, so gate start value 6 of 12 gives a bar
            // of 50 whose top is at 104 - 1 - 50 = 53.
            const float bar = juce::jlimit (0.0f, 1.0f, (float) LaneKinds::valueOf (n, kind) / maximum) * usable;
            const juce::Rectangle<float> r (n.step * stepWidth + 2.0f, height - 1.0f - bar, juce::jmax (stepWidth - 4.0f, 2.0f), bar);
            g.setColour (selectedPass ? accent : accent.withAlpha (0.4f));
            g.fillRect (r);
            g.setColour (selectedPass ? juce::Colours::white.withAlpha (0.85f) : accent.withAlpha (0.6f));
            // The cap is 2 high whatever the bar's height, so a note with value 0 can still be
            // seen.
            g.fillRect (r.withHeight (2.0f));
        }

    const int focus = selection->focus;
    // The focused note's value is written at the top of its step, where the editor opens, so it is
    // left out while the editor is visible.
    if (juce::isPositiveAndBelow (focus, numNoteSlots) && ! valueEditor.isVisible())
    {
        const auto& n = pattern->notes[focus];
        if (n.inUse() && n.step < numSteps)
        {
            const juce::Rectangle<float> box (n.step * stepWidth + 1.0f, 1.0f, juce::jmax (stepWidth - 2.0f, 30.0f), 15.0f);
            g.setColour (juce::Colour (0xff111111).withAlpha (0.85f));
            g.fillRect (box);
            g.setColour (juce::Colours::white);
            g.setFont (11.0f);
            g.drawText (LaneKinds::labelOf (n, kind), box, juce::Justification::centred, false);
        }
    }
}

} // namespace Fennick
} // namespace Lumenstation
