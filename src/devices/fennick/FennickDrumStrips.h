/*
 * Three components work on one drum pattern through a pointer that none of them owns, so the
 * pattern must outlive them or be replaced through setPattern(). Step counts, widths and heights
 * come in through setters, which also resize the component. The ruler and the voice list also keep
 * a pointer to the DrumSequencer: the ruler uses it to close the step menu, the voice list to
 * refresh after a length change. Both accept null there.
 */
#pragma once

#include "FennickRandButton.h"
#include "FennickSequencerData.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
namespace Fennick
{
// A forward declaration is enough because this header only uses pointers to the class; the calls
// are in the .cpp.
class DrumSequencer;

/** The step ruler over the drum grid: step numbers and one "RAND" box per step that switches
    the step's random flag on release. */
class DrumIndex : public juce::Component
{
public:
    explicit DrumIndex (DrumSequencer* owner);

    // Only swaps the pointer; the new flags appear at the next repaint.
    void setPattern (DrumPatternData* p)           { pattern = p; }
    void setNumSteps (int n);
    void setStepWidth (float w);
    int getNumSteps() const noexcept               { return numSteps; }
    float getStepWidth() const noexcept            { return stepWidth; }
    float getRulerHeight() const noexcept          { return height; }
    // -1 when the mouse is off the ruler. It is not limited to numSteps, so check it before using
    // it as an index.
    int getHoverStep() const noexcept              { return hoverStep; }
    juce::Rectangle<float> randBoxBounds (int s) const noexcept;
    bool isRandomStep (int s) const noexcept;
    void toggleRandomStep (int s);

    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    const juce::Colour accentColour { 0xffffb608 };

private:
    float height = 40.0f, stepWidth = 40.0f;
    // Kept in 0..maxSteps by setNumSteps().
    int numSteps = 0;
    int hoverStep = -1;
    DrumPatternData* pattern = nullptr;
    DrumSequencer* owner;
};

/** The voice list left of the drum grid: per voice its name, mute "M", solo "S", a random
    toggle and, while polymeter is on, the voice's own length. */
class DrumKeyboard : public juce::Component,
                     private juce::Button::Listener,
                     private juce::Slider::Listener
{
public:
    DrumKeyboard (DrumSequencer* owner, const juce::StringArray* names);

    void setPattern (DrumPatternData*);
    // Call this after the pattern's mute, solo, random or length values change elsewhere, since
    // the controls hold their own copies.
    void updateFromPattern();
    void updatePolyLengths();
    void updatePolyVisibility();
    void setWidth (float w);
    void setRowHeight (float h);
    float getRowHeight() const noexcept            { return rowHeight; }

    // These four getters dereference the array entry directly, so v must be in 0..voiceCount - 1.
    juce::TextButton& getMuteButton (int v)        { return *muteButtons[v]; }
    juce::TextButton& getSoloButton (int v)        { return *soloButtons[v]; }
    RandButton& getRandomButton (int v)            { return *randomButtons[v]; }
    juce::Slider& getPolySlider (int v)            { return *polySliders[v]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void updateSize();

    float width = 160.0f, rowHeight = 56.0f;
    // Not copied: paint() reads the names through this pointer, so the list must outlive the
    // component.
    const juce::StringArray* names;
    // Fixed at construction, so names added to the list later get no row.
    const int voiceCount;
    DrumPatternData* pattern = nullptr;
    juce::OwnedArray<juce::TextButton> muteButtons, soloButtons;
    juce::OwnedArray<RandButton> randomButtons;
    juce::OwnedArray<juce::Slider> polySliders;
    DrumSequencer* owner;
};

/** The per-step automation values ("AUTO CV", 0..255) under the drum grid: dragging sets a
    step from the mouse height, a double click opens a number field. */
class DrumCVLane : public juce::Component
{
public:
    DrumCVLane();

    void setPattern (DrumPatternData*);
    void setNumSteps (int n);
    void setStepWidth (float w);
    void setHeight (float h);
    void updateSize();
    // Returns -1 for a position outside the steps, and also when no pattern is set.
    int stepAt (float x) const noexcept;
    void setValueFromY (int s, float y);
    void beginEdit (int s);
    void commitEdit();
    void cancelEdit();

    int getNumSteps() const noexcept               { return numSteps; }
    int getSelectedStep() const noexcept           { return selectedStep; }
    int getEditingStep() const noexcept            { return editingStep; }
    float getStepWidth() const noexcept            { return stepWidth; }
    float getLaneHeight() const noexcept           { return height; }
    juce::TextEditor& getNumberField() noexcept    { return numberField; }

    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    const juce::Colour accentColour { 0xffffb608 };

private:
    // Needs a non-null pattern and a valid step; paint() checks both first.
    void drawBar (juce::Graphics&, int s, juce::Colour body, juce::Colour cap);

    DrumPatternData* pattern = nullptr;
    float stepWidth = 40.0f, height = 52.0f;
    // For dragStep and editingStep, -1 means that no drag or edit is active. selectedStep is 0
    // even when there are no steps.
    int numSteps = 0, selectedStep = 0, dragStep = -1, editingStep = -1;
    juce::TextEditor numberField;
};
} // namespace Fennick
} // namespace Lumenstation
