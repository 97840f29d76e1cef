#pragma once

#include "FennickSequencerGrid.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>

namespace Lumenstation
{
namespace Fennick
{

/** The note values the value lane can show, in the order of its kind selector. */
namespace LaneKinds
{
enum Kind { velocity, gateLength, gateStart, timeShift, randPitch, randGate, type };
constexpr int count = 7;
/** The selector's name of kind k, or an empty text outside 0..6. */
juce::String nameOf (int k);
/** The bar scale of kind k: the largest lane value. */
int maximumOf (int k) noexcept;
/** The lane value of a note: the byte, except gate start (its index + 1, 0 for none). */
int valueOf (const NoteData&, int k) noexcept;
/** Stores a lane value into a note, limited to what the byte may hold (a type is never 0). */
void store (NoteData&, int k, int value) noexcept;
/** The value's text: the number, a gate length in steps with two decimals, a shift with "%",
    "ON"/"OFF" or the note type. */
juce::String labelOf (const NoteData&, int k);
/** Applies a typed value; returns false for kinds that take no typed value. */
bool applyText (NoteData&, int k, const juce::String& text);
} // namespace LaneKinds

/** The value lane under the note grid: one bar per note showing the chosen note value. Dragging
    sets the picked note's value, or moves every selected note's value by the same amount when the
    picked note is selected with others; a double click opens an inline editor for a typed value. */
class SequencerLane : public juce::Component
{
public:
    SequencerLane();

    std::function<void (NoteData*)> onNoteClicked;
    std::function<void()> onChange;

    void setPattern (PatternData*);
    void setNumSteps (int n)                    { numSteps = n; repaint(); }
    int getNumSteps() const noexcept            { return numSteps; }
    void setKind (int k)                        { kind = juce::jlimit (0, LaneKinds::count - 1, k); repaint(); }
    int getKind() const noexcept                { return kind; }
    void setStepWidth (float w)                 { stepWidth = w; repaint(); }
    float getStepWidth() const noexcept         { return stepWidth; }
    void setSelection (NoteSelection*);
    void setAccentColour (juce::Colour c)       { accent = c; repaint(); }
    juce::Colour getAccentColour() const noexcept { return accent; }

    /** The note the lane edits at x: the focused note, else the first selected one, else the
        highest one on that step; null when there is none. */
    NoteData* noteAtX (float x) const;
    NoteData* getEditedNote() const noexcept    { return editedNote; }
    bool isGroupEdit() const noexcept           { return groupEdit; }
    void beginValueEdit();
    void setValueFromY (float y);
    void openValueEditor (NoteData*);
    void commitValueEditor();
    juce::TextEditor& getValueEditor() noexcept { return valueEditor; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    int slotOf (const NoteData* n) const noexcept { return pattern != nullptr && n != nullptr ? (int) (n - pattern->notes) : -1; }
    void cancelValueEditor();

    PatternData* pattern = nullptr;
    NoteSelection ownSelection;
    NoteSelection* selection = &ownSelection;
    NoteData* editedNote = nullptr;
    float stepWidth = 80.0f;
    int numSteps = 0;
    int kind = LaneKinds::velocity;
    juce::Colour accent { 0xffffb608 };
    bool groupEdit = false;
    int editedIndex = -1;
    std::array<int, numNoteSlots> startValues {};
    juce::TextEditor valueEditor;
    NoteData* textEditedNote = nullptr;
};

} // namespace Fennick
} // namespace Lumenstation
