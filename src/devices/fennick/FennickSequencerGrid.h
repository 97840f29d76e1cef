#pragma once

#include "FennickSequencerData.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>

namespace Lumenstation
{
namespace Fennick
{

/** Which note slots are selected, and the focused one (-1 for none). */
struct NoteSelection
{
    std::array<bool, numNoteSlots> selected {};
    int focus = -1;

    void clear() noexcept                   { selected.fill (false); focus = -1; }
    bool isSelected (int i) const noexcept  { return juce::isPositiveAndBelow (i, numNoteSlots) && selected[(size_t) i]; }
    bool mark (int i, bool on = true) noexcept
    {
        if (! juce::isPositiveAndBelow (i, numNoteSlots))
            return false;
        selected[(size_t) i] = on;
        return true;
    }
    void setFocus (int i) noexcept          { focus = mark (i) ? i : -1; }
    bool any() const noexcept               { for (auto s : selected) if (s) return true; return false; }
    /** The lowest selected slot, or -1. */
    int lowest() const noexcept             { for (int i = 0; i < numNoteSlots; ++i) if (selected[(size_t) i]) return i; return -1; }
    /** Keeps the focus when it is still selected, else moves it to the lowest selected slot. */
    void keepFocusValid() noexcept          { if (! isSelected (focus)) focus = lowest(); }
};

/** Whether pitch class (pitch - root) belongs to a scale (0..8 as stored in a pattern); the
    difference is taken modulo 12 without going negative. */
bool isInScale (int scale, int root, int pitch) noexcept;

/** The piano-roll grid of one melodic pattern: 128 pitch rows (row 0 at the bottom) by the
    pattern's steps. Adds, deletes, selects, moves and lengthens notes in the pattern's slots,
    keeping at most maxNotesPerStep notes per step, one note per step and pitch, and dense
    order numbers per step. */
class SequencerGrid : public juce::Component
{
public:
    explicit SequencerGrid (int perStep = Fennick::maxNotesPerStep, int steps = Fennick::maxSteps);

    std::function<void()> onChange;
    /** Ctrl + wheel and Alt + wheel: the factor to zoom by. */
    std::function<void (float)> onZoomHorizontally, onZoomVertically;

    void setPattern (PatternData*);
    void setNumSteps (int n);
    int getNumSteps() const noexcept             { return numSteps; }
    void setSelection (NoteSelection*);
    NoteSelection& getSelection() noexcept       { return *selection; }
    void setStepWidth (float w) noexcept         { stepWidth = w; }
    void setRowHeight (float h) noexcept         { rowHeight = h; }
    float getStepWidth() const noexcept          { return stepWidth; }
    float getRowHeight() const noexcept          { return rowHeight; }
    void setAccentColour (juce::Colour c)        { accent = c; repaint(); }

    NoteData* noteAtPixel (float x, float y) const;
    NoteData* findNote (int step, int pitch) const;
    int countNotesAt (int step) const;
    juce::Rectangle<float> noteBounds (const NoteData&) const;
    void addNote (int step, int pitch);
    void renumberStep (int step);
    void deleteSelected();
    void deleteNoteAt (int step, int pitch);
    void clearNotes();
    void selectNote (NoteData*);
    void selectAll();
    void moveSelectedBy (int dx, int dy);
    void beginMove();
    bool applyMove (int dx, int dy);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;

private:
    int slotOf (const NoteData* n) const noexcept { return pattern != nullptr && n != nullptr ? (int) (n - pattern->notes) : -1; }
    void notify()                                 { if (onChange) onChange(); }

    float stepWidth = 80.0f, rowHeight = 18.0f;
    const int maxPerStep, stepLimit;
    static constexpr int rows = 128;
    int numSteps = 0;
    PatternData* pattern = nullptr;
    NoteSelection ownSelection;
    NoteSelection* selection = &ownSelection;
    int dragMode = 0;
    NoteData* dragNote = nullptr;
    bool lassoActive = false;
    int modifierMode = 0;
    juce::Point<int> lassoStart, lassoEnd;
    NoteSelection selectionBeforeLasso;
    bool pendingClick = false;
    int clickStep = -1, clickRow = 0;
    std::array<std::pair<Byte, Byte>, numNoteSlots> moveOrigin {};
    int moveMinStep = 0, moveMinPitch = 0, moveMaxStep = 0, moveMaxPitch = 0;
    int downStep = 0, downRow = 0;
    juce::Point<int> lastDelta;
    juce::Colour accent { 0xffffb608 };
};

} // namespace Fennick
} // namespace Lumenstation
