#pragma once

#include "FennickSequencerGrid.h"
#include "FennickStepRuler.h"
#include "FennickValueLane.h"
#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace Lumenstation
{

/** The frame both pattern editors share: a rounded panel, a horizontally scrolling toolbar whose
    first control is the pattern length, and a content area below for the editing view (a
    placeholder text is painted while there is none). */
class FennickPatternEditorBase : public juce::Component,
                                 protected juce::Slider::Listener,
                                 protected juce::ComboBox::Listener
{
public:
    FennickPatternEditorBase (const juce::String& sliderName, const juce::String& placeholderText);

    juce::Rectangle<int> getContentArea() const noexcept { return contentArea; }
    juce::Slider& getLengthSlider() noexcept             { return lengthSlider; }
    juce::Component& getToolbar() noexcept               { return toolbar; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** Places the content view in the content area. */
    virtual void layoutContent() = 0;
    virtual bool hasContent() const = 0;
    void attachToolbarLabel (juce::Label& label, juce::Component& control);
    void comboBoxChanged (juce::ComboBox*) override {}

    juce::Rectangle<int> contentArea;
    juce::Label lengthLabel { "Length", "Length" };
    juce::Slider lengthSlider;
    juce::Component toolbar;
    std::vector<juce::Component*> toolbarControls;
    juce::Viewport toolbarViewport;
    juce::String placeholderText;
};

namespace Fennick
{
/** The note editor of one pattern: the step ruler on top, the piano keys on the left, the note
    grid in the middle and the value lane at the bottom with its kind selector. Only the grid's
    viewport scrolls; the other three follow it. Ctrl or Alt and the wheel zoom the grid. */
class Sequencer : public juce::Component, private juce::ScrollBar::Listener
{
public:
    explicit Sequencer (PatternData*);

    void setPattern (PatternData*);
    /** Shows n steps (the caller passes a usable count, 1..64). */
    void setNumSteps (int n);
    int getNumSteps() const noexcept            { return numSteps; }
    void zoomHorizontally (float factor);
    void zoomVertically (float factor);
    void setKeyWidth (float w);
    void setRowHeight (float h);
    void setStepWidth (float w);
    /** The accent colour of the grid, lane and ruler. */
    void setAccentColour (juce::Colour);

    SequencerGrid& getGrid() noexcept           { return grid; }
    SequencerLane& getLane() noexcept           { return lane; }
    SequencerIndex& getRuler() noexcept         { return ruler; }
    SequencerPiano& getPiano() noexcept         { return piano; }
    NoteSelection& getSelection() noexcept      { return selection; }
    juce::Viewport& getGridViewport() noexcept  { return gridViewport; }
    juce::Viewport& getRulerViewport() noexcept { return rulerViewport; }
    juce::Viewport& getPianoViewport() noexcept { return pianoViewport; }
    juce::Viewport& getLaneViewport() noexcept  { return laneViewport; }
    juce::ComboBox& getLaneKindBox() noexcept   { return laneKindBox; }
    juce::Point<int> getScrollPosition() const noexcept { return { scrollX, scrollY }; }

    void resized() override;
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

private:
    void matchLaneSize();

    static constexpr int scrollBarThickness = 12;
    PatternData* pattern;
    NoteSelection selection;
    SequencerIndex ruler;
    SequencerPiano piano;
    SequencerGrid grid;
    SequencerLane lane;
    juce::Viewport rulerViewport, pianoViewport, gridViewport, laneViewport;
    juce::ComboBox laneKindBox;
    int scrollX = 0, scrollY = 0;
    int numSteps = 0;
};
} // namespace Fennick

/** The editor of one melodic pattern: its settings in the toolbar and the note editor below. */
class FennickTrackEditor : public FennickPatternEditorBase
{
public:
    FennickTrackEditor();

    void setPattern (Fennick::PatternData*);
    Fennick::PatternData* getPattern() const noexcept    { return pattern; }
    void updateControls();
    void setTrackColour (juce::Colour);
    juce::Colour getTrackColour() const noexcept         { return trackColour; }
    Fennick::Sequencer* getSequencer() const noexcept    { return sequencer.get(); }
    juce::ComboBox* getBox (const juce::String& name);

protected:
    void layoutContent() override;
    bool hasContent() const override                     { return sequencer != nullptr; }
    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    Fennick::PatternData* pattern = nullptr;
    juce::Colour trackColour { 0xffffb608 };
    juce::Label playModeLabel { "PlayMode", "Play" }, styleLabel { "Style", "Style" }, octaveLabel { "Octave", "Octave" },
                scaleLabel { "Scale", "Scale" }, rootLabel { "Root", "Root" }, timeLabel { "TimeDiv", "Time" };
    juce::ComboBox playModeBox { "PlayMode_ComboBox" }, styleBox { "Style_ComboBox" }, octaveBox { "Octave_ComboBox" },
                   scaleBox { "Scale_ComboBox" }, rootBox { "ScaleRoot_ComboBox" }, timeBox { "TimeDiv_ComboBox" };
    std::unique_ptr<Fennick::Sequencer> sequencer;
};

} // namespace Lumenstation
