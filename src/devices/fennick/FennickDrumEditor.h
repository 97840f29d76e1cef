#pragma once

#include "FennickDrumGrid.h"
#include "FennickDrumMenu.h"
#include "FennickDrumStrips.h"
#include "FennickPatternEditors.h"

namespace Lumenstation
{
namespace Fennick
{
/** The ten drum voices; a voice's index is its row and its lane in a drum pattern. */
const juce::StringArray& drumVoiceNames();

/** The drum view: the voice list, the step ruler, the grid and the automation lane in four
    viewports that follow the grid's scroll bars, plus the step menu. */
class DrumSequencer : public juce::Component,
                      private juce::ScrollBar::Listener
{
public:
    DrumSequencer (const juce::StringArray& voiceNames, DrumPatternData*);
    ~DrumSequencer() override;

    void setPattern (DrumPatternData*);
    void refresh();
    void setKeyboardWidth (int w);
    void setRowHeight (int h);
    void setStepWidth (int w);
    /** The flag byte of a voice's step, or null without a pattern or outside the pattern. */
    Byte* getStepFlags (int voice, int step) const noexcept;
    void showStepMenu (int x, int y, int step, int voice);
    void hideStepMenu()                                 { menu.setVisible (false); }
    bool isStepMenuVisible() const noexcept             { return menu.isVisible(); }

    DrumPatternData* getPattern() const noexcept        { return pattern; }
    DrumGrid& getGrid() noexcept                        { return grid; }
    DrumIndex& getIndex() noexcept                      { return index; }
    DrumKeyboard& getKeyboard() noexcept                { return keyboard; }
    DrumCVLane& getCVLane() noexcept                    { return cvLane; }
    DrumMenu& getMenu() noexcept                        { return menu; }
    juce::Viewport& getGridViewport() noexcept          { return gridViewport; }
    juce::Viewport& getRulerViewport() noexcept         { return rulerViewport; }
    juce::Viewport& getKeyboardViewport() noexcept      { return keyboardViewport; }
    juce::Viewport& getCVViewport() noexcept            { return cvViewport; }
    bool isCVShown() const noexcept                     { return showCV; }
    int getCVTop() const noexcept                       { return cvTop; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void scrollBarMoved (juce::ScrollBar*, double newStart) override;
    void buildStepMenu();
    void addFlagItem (const juce::String& name, Byte mask);

    DrumPatternData* pattern;
    juce::StringArray voiceNames;
    int keyboardWidth = 160;
    DrumIndex index;
    DrumKeyboard keyboard;
    DrumGrid grid;
    DrumCVLane cvLane;
    DrumMenu menu;
    juce::Viewport rulerViewport, keyboardViewport, gridViewport, cvViewport;
    int scrollX = 0, scrollY = 0;
    bool showCV = true;
    int cvTop = 0;
};
} // namespace Fennick

/** The editor of one drum pattern: its pattern-wide settings in the toolbar and the drum view
    below. Every edit changes the pattern in memory at once. */
class FennickDrumEditor : public FennickPatternEditorBase
{
public:
    FennickDrumEditor();

    void setPattern (Fennick::DrumPatternData*);
    Fennick::DrumPatternData* getPattern() const noexcept  { return pattern; }
    Fennick::DrumSequencer* getDrumView() const noexcept   { return drumView.get(); }
    juce::ComboBox& getStepBox() noexcept                  { return stepBox; }
    juce::ComboBox& getPolyBox() noexcept                  { return polyBox; }
    juce::Slider& getProbabilitySlider() noexcept          { return probabilitySlider; }
    juce::Slider& getFlamSlider() noexcept                 { return flamSlider; }

protected:
    void layoutContent() override;
    bool hasContent() const override                       { return drumView != nullptr; }
    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    void updateControls();

    Fennick::DrumPatternData* pattern = nullptr;
    juce::Label stepLabel { "StepSize", "Step" };
    juce::ComboBox stepBox { "StepSize_ComboBox" };
    juce::Label probabilityLabel { "Probability", "Prob" };
    juce::Slider probabilitySlider { "Probability_Slider" };
    juce::Label flamLabel { "Flam", "Flam" };
    juce::Slider flamSlider { "Flam_Slider" };
    juce::Label polyLabel { "Polymeter", "Poly" };
    juce::ComboBox polyBox { "Polymeter_ComboBox" };
    std::unique_ptr<Fennick::DrumSequencer> drumView;
    juce::StringArray voiceNames { Fennick::drumVoiceNames() };
};

} // namespace Lumenstation
