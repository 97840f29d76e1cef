#pragma once

#include "SeqUiFamily.h"
#include "devices/versioned/sequencer/SequencerState.h"
#include "widgets/PianoGrid.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
class SeqPage;

/** The strip above one sequence's grid: its length (a rotary slider, 0 to 64 steps), swing and
    gate (combo boxes), Import and Export of the sequence as a file, on the Merrow a Sync button
    that reads the sequence back from the device, and a help text listing the grid's gestures.

    A change the user makes is stored in the sequence and sent at once. Values from the device or
    a file are shown with the show... operations, which notify nobody: nothing is sent back and no
    one-shot guard is left waiting to swallow the user's next change. */
class SeqTabBarComponent : public juce::Component,
                           private juce::Slider::Listener,
                           private juce::ComboBox::Listener,
                           private juce::Button::Listener
{
public:
    SeqTabBarComponent (SeqPage& page, finchwork::widgets::PianoGrid& grid, int seqIndex);
    ~SeqTabBarComponent() override;

    /** Shows a sequence's length, swing and gate (item ids as the sequencer state holds them) and
        gives the grid that many steps. */
    void showProperties (const Sequence& sequence);
    /** Shows a length and gives the grid that many steps. */
    void showLength (int steps);
    /** Selects the swing or gate item of that id; 0 (no item) shows none, and an id the box
        does not have leaves it as it was. */
    void showSwing (int itemId);
    void showGate (int itemId);

    juce::Slider& getLengthSlider() noexcept      { return lengthSlider; }
    juce::ComboBox& getSwingComboBox() noexcept   { return swingComboBox; }
    juce::ComboBox& getGateComboBox() noexcept    { return gateComboBox; }
    juce::TextButton& getImportButton() noexcept  { return importButton; }
    juce::TextButton& getExportButton() noexcept  { return exportButton; }
    /** Null on the Halvo. */
    juce::TextButton* getSyncButton() noexcept    { return syncButton.get(); }
    int getSeqIndex() const noexcept              { return seqIndex; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    SeqPage& page;
    finchwork::widgets::PianoGrid& grid;
    const int seqIndex;

    juce::Label lengthLabel, swingLabel, gateLabel;
    juce::Slider lengthSlider;
    juce::ComboBox swingComboBox, gateComboBox;
    juce::TextButton importButton, exportButton;
    std::unique_ptr<juce::TextButton> syncButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqTabBarComponent)
};

} // namespace Lumenstation
