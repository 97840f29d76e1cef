#pragma once

#include "KelpinSequences.h"
#include "widgets/PianoGridListener.h"
#include "widgets/PianoRollComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

namespace Lumenstation
{

class AppEnvironment;
class Device;
class KelpinDeviceSeqV010100;

/** The strip above a sequence's grid: its length, swing and gate, import and export of sequence
    files, and a help text that lists the grid's mouse gestures.

    A control the user changes stores the property in the sequences and sends its message at
    once; a value shown from the device or a file (show) is set without notification, so it is
    never sent back. */
class KelpinSeqTabBarComponentV010100 : public juce::Component,
                             private juce::Slider::Listener,
                             private juce::ComboBox::Listener,
                             private juce::Button::Listener
{
public:
    KelpinSeqTabBarComponentV010100 (KelpinDeviceSeqV010100& page, finchwork::widgets::PianoGrid& grid, int seq);
    ~KelpinSeqTabBarComponentV010100() override;

    /** Shows the sequence's length, swing and gate and gives the grid its number of steps. */
    void show (const KelpinSequences::Sequence& sequence);

    juce::Slider& getLengthSlider() noexcept   { return lengthSlider; }
    juce::Slider& getSwingSlider() noexcept    { return swingSlider; }
    juce::ComboBox& getGateComboBox() noexcept { return gateComboBox; }
    juce::Button& getImportButton() noexcept   { return importButton; }
    juce::Button& getExportButton() noexcept   { return exportButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    KelpinDeviceSeqV010100& page;
    finchwork::widgets::PianoGrid& grid;
    const int seq;
    juce::Label lengthLabel, swingLabel, gateLabel;
    juce::Slider lengthSlider, swingSlider;
    juce::ComboBox gateComboBox;
    juce::TextButton importButton, exportButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelpinSeqTabBarComponentV010100)
};

/** One sequence on a piano-roll grid of 128 rows by its length in steps. Every edit on the grid
    is stored in the sequences and sent to the device at once. At most eight notes start on one
    step and a sequence holds at most 512 notes; a move onto a full step is refused too. */
class KelpinSeqGridV010100 : public juce::Component,
                           public finchwork::widgets::PianoGridListener,
                           private juce::KeyListener
{
public:
    KelpinSeqGridV010100 (KelpinDeviceSeqV010100& page, int seq);
    ~KelpinSeqGridV010100() override;

    finchwork::widgets::PianoGrid& getPianoGrid() noexcept { return pianoRoll.getGrid(); }
    KelpinSeqTabBarComponentV010100& getTabBar() noexcept             { return *tabBar; }

    /** Shows the sequence as the sequences hold it, without sending anything. */
    void show();
    /** Scrolls the grid sideways so that the step (kept within the sequence) is in view. */
    void scrollToStep (int step);

    void paint (juce::Graphics&) override;
    void resized() override;

    bool noteAction (int kind, int value, finchwork::widgets::PianoGridNote* note) override;
    bool noteAdded (int row, float start, float length, float level, float stepValue, int state) override;
    bool noteRemoved (int row, float start, float length, int state) override;
    bool noteMoved (int oldRow, float oldStart, int newRow, float newStart, float length, float level,
                    int state, int stepValue) override;
    bool noteLengthChanged (int, float, float, int) override { return false; }
    bool gridCleared() override { return true; }
    bool canAddNote (finchwork::widgets::PianoGridNote* note) override;

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

private:
    /** Sends a note's four messages: add, attribute, velocity and its step's ratchet. */
    void sendNote (int row, int step, int state, float level, int stepValue);
    void sendAttribute (const finchwork::widgets::PianoGridNote& note);
    KelpinSequences::Note* modelNote (int row, float start);
    bool tie (finchwork::widgets::PianoGridNote& note, bool extend);

    KelpinDeviceSeqV010100& page;
    const int seq;
    finchwork::widgets::PianoRollComponent pianoRoll;
    std::unique_ptr<KelpinSeqTabBarComponentV010100> tabBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelpinSeqGridV010100)
};

/** The Kelpin's "Sequences" page: eight tabs "1" to "8", each a sequence's tab bar over its
    grid. The notes and properties live in the implementation's KelpinSequences; the page shows
    them (show) and stores and sends what the user changes. */
class KelpinDeviceSeqV010100 : public juce::Component
{
public:
    /** updateSequence writes one sequence to the device (after an import). */
    KelpinDeviceSeqV010100 (AppEnvironment* sender, Device* device, KelpinSequences& sequences,
                        std::function<void (int)> updateSequence);
    ~KelpinDeviceSeqV010100() override;

    KelpinSeqGridV010100& getGrid (int seq);
    juce::TabbedComponent& getTabs() noexcept { return tabs; }
    KelpinSequences& getSequences() noexcept  { return sequences; }
    AppEnvironment* getSender() const noexcept { return sender; }

    /** Shows one sequence again from the sequences (after the device or a file changed it). */
    void showSequence (int seq);
    void showAll();
    void scrollToStep (int seq, int step);

    /** Sends one message with an empty description and marks the settings changed. */
    void send (const juce::MidiMessage& message);

    /** "*" followed by the project file extension and "seq". */
    juce::String getFilePattern() const;
    /** Writes a sequence into a sequence file, replacing the file only after a complete write;
        returns an error text, empty on success. */
    juce::String exportSequence (int seq, const juce::File& file);
    /** Reads a sequence file into a sequence and writes that sequence to the device; a file that
        is no sequence file is refused with an error text and changes nothing. */
    juce::String importSequence (int seq, const juce::File& file);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Firmware 1.0.0: no ratchets, at most 64 notes per sequence, narrower grids, gate changes
        set the length of the notes, sequence files end in ".seq" and an import is not sent. */
    bool isFirstGeneration() const noexcept { return firstGeneration; }
    /** A class name of the page's generation for log lines: base + "V010000" or "V010100". */
    juce::String className (const char* base) const { return juce::String (base) + (firstGeneration ? "V010000" : "V010100"); }
    int getMaxNotesPerSequence() const noexcept { return firstGeneration ? 64 : KelpinSequences::maxNotesPerSequence; }

protected:
    KelpinDeviceSeqV010100 (AppEnvironment* sender, Device* device, KelpinSequences& sequences,
                        std::function<void (int)> updateSequence, bool firstGeneration);

private:
    const bool firstGeneration;
    AppEnvironment* sender;
    Device* device;
    KelpinSequences& sequences;
    std::function<void (int)> updateSequence;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelpinDeviceSeqV010100)
};

/** The sequence page of firmware 1.0.0 ("Seq"): the 1.1.0 page with the differences that
    isFirstGeneration names. */
class KelpinDeviceSeqV010000 : public KelpinDeviceSeqV010100
{
public:
    KelpinDeviceSeqV010000 (AppEnvironment* sender, Device* device, KelpinSequences& sequences)
        : KelpinDeviceSeqV010100 (sender, device, sequences, nullptr, true) {}
};

} // namespace Lumenstation
