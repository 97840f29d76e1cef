#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation::Brisel
{

/** The content of the colour selector: a 16 x 8 grid of the 128 seven-bit colour codes (3 bits
    red, 2 green, 2 blue) and a Confirm button that delivers the selected code. */
class BriselColorOptions : public juce::Component
{
public:
    static constexpr int cellSize = 24, cellPitch = 26, gridOrigin = 20;

    BriselColorOptions (juce::DialogWindow* dialog, std::function<void (int)> onResult, int initialCode);

    /** The opaque colour of a code 0-127. */
    static juce::Colour colourOfCode (int code);
    /** The code of the cell under a point, -1 in a gap or outside the grid. */
    static int codeAt (juce::Point<int> point);

    int getSelectedCode() const noexcept { return selectedCode; }
    /** Delivers the selected code and closes the dialog. */
    void confirm();

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

    juce::TextButton confirmButton { "Confirm" };

private:
    juce::DialogWindow* dialog;
    std::function<void (int)> onResult;
    int selectedCode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselColorOptions)
};

} // namespace Lumenstation::Brisel
