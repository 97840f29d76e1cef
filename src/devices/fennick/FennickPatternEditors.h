#pragma once

#include "FennickSequencerData.h"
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

/** The editor of one melodic pattern. */
class FennickTrackEditor : public FennickPatternEditorBase
{
public:
    FennickTrackEditor();

    void setPattern (Fennick::PatternData*);
    Fennick::PatternData* getPattern() const noexcept    { return pattern; }
    void setTrackColour (juce::Colour c)                 { trackColour = c; repaint(); }
    juce::Colour getTrackColour() const noexcept         { return trackColour; }

protected:
    void layoutContent() override {}
    bool hasContent() const override                     { return false; }
    void sliderValueChanged (juce::Slider*) override;

private:
    Fennick::PatternData* pattern = nullptr;
    juce::Colour trackColour { 0xffffb608 };
};

/** The editor of one drum pattern. */
class FennickDrumEditor : public FennickPatternEditorBase
{
public:
    FennickDrumEditor();

    void setPattern (Fennick::DrumPatternData*);
    Fennick::DrumPatternData* getPattern() const noexcept { return pattern; }

protected:
    void layoutContent() override {}
    bool hasContent() const override                     { return false; }
    void sliderValueChanged (juce::Slider*) override;

private:
    Fennick::DrumPatternData* pattern = nullptr;
};

} // namespace Lumenstation
