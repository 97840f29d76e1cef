#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation
{

/** A one-line number field with up and down arrows in the square at its right end; clicks,
    the wheel and typing change the value within [minimum, maximum]. */
class BriselNumberSpinner : public juce::Component, private juce::TextEditor::Listener
{
public:
    BriselNumberSpinner();
    ~BriselNumberSpinner() override;

    std::function<void (int)> onValueChanged;

    /** Clamps, stores and shows the value; calls onValueChanged when notify is true. */
    void setValue (int newValue, bool notify);
    int getValue() const noexcept { return value; }
    /** Reads the typed text, clamps it, shows the result and reports it. */
    void commitText();

    juce::TextEditor& getEditor() noexcept { return editor; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    int minimum = 0, maximum = 127, step = 1, value = 0;
    bool upHovered = false, downHovered = false, upPressed = false, downPressed = false;

private:
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void updateHover (juce::Point<int> p);
    int parsedText() const;

    juce::TextEditor editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselNumberSpinner)
};

} // namespace Lumenstation
